// The main scrolling list of each shell branch (0 home, 1 live TV, 2 movies, 3 series), so that
// the shell can bring a branch back to its top.
#pragma once

#include "framework/cells.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

namespace tavoro {

class BranchScrollRegistry {
public:
    void registerList(int branch, QQuickItem *flickable);
    // Only when the stored list is that one: a disposed page never drops a newer page's entry.
    void unregisterList(int branch, QQuickItem *flickable);
    // Animates the branch's list to offset 0 over 320 ms; nothing when none is stored.
    void scrollToTop(int branch);
    QQuickItem *listOf(int branch) const { return m_lists.value(branch).data(); }

private:
    QHash<int, QPointer<QQuickItem>> m_lists;
};

inline const auto branchScrollRegistryProvider = fw::Provider<std::shared_ptr<BranchScrollRegistry>>(
    [](fw::Ref &) { return std::make_shared<BranchScrollRegistry>(); }, {.name = "branchScrollRegistryProvider"});

// The registry of the app's container for QML pages.
class BranchScroll : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit BranchScroll(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE void registerList(int branch, QQuickItem *flickable);
    Q_INVOKABLE void unregisterList(int branch, QQuickItem *flickable);
    Q_INVOKABLE void scrollToTop(int branch);
};

} // namespace tavoro
