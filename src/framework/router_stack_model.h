// One navigation stack (the root stack or a shell branch's stack) as a list model for the view:
// every entry stays alive, the last one is on top.
#pragma once

#include "router_location.h"

#include <QAbstractListModel>
#include <QList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tavoro::fw {

struct RouterEntry {
    enum class Kind { Page, Shell, Error };

    int key = 0; // unique per router; the view keeps a page alive while its key stays
    Kind kind = Kind::Page;
    QUrl source;
    QVariantMap properties;
    Location location;
    QVariant extra;
    QString pattern; // the route's full pattern; with the path it decides whether a page is reused
};

class RouterStackModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("stacks belong to the router")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { EntryKeyRole = Qt::UserRole + 1, KindRole, SourceRole, PagePropertiesRole, LocationRole, TopRole };

    explicit RouterStackModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<RouterEntry> &entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const RouterEntry *top() const { return m_entries.isEmpty() ? nullptr : &m_entries.last(); }

    // Replaces the stack. Rows whose key stays at the same place are kept (their properties are
    // updated in place); the rest are removed and inserted, so the view rebuilds only those.
    void setEntries(const QList<RouterEntry> &entries);
    void append(const RouterEntry &entry);
    void removeLast();
    void clear();

Q_SIGNALS:
    void countChanged();

private:
    QList<RouterEntry> m_entries;
};

} // namespace tavoro::fw
