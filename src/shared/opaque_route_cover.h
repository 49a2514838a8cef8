// Stops painting what lies below a dialog that covers the whole window: the window's other
// content and the popups stacked under it are made fully transparent (the renderer skips them;
// focus, popups' visibility and bindings on `visible` are left alone). They show again when the
// cover lifts.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

#include <vector>

namespace tavoro {

class OpaqueRouteCover : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // the dialog's own item (a popup's content item's parent); it and what stands above it stay
    Q_PROPERTY(QQuickItem *item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(bool covering READ covering WRITE setCovering NOTIFY coveringChanged)
    // leave the sibling right under the item (a modal popup's barrier) painted
    Q_PROPERTY(bool keepBarrier READ keepBarrier WRITE setKeepBarrier NOTIFY keepBarrierChanged)
    Q_PROPERTY(int hiddenCount READ hiddenCount NOTIFY hiddenCountChanged)

public:
    explicit OpaqueRouteCover(QObject *parent = nullptr) : QObject(parent) {}
    ~OpaqueRouteCover() override { uncover(false); }

    QQuickItem *item() const { return m_item; }
    void setItem(QQuickItem *item);
    bool covering() const { return m_covering; }
    void setCovering(bool covering);
    bool keepBarrier() const { return m_keepBarrier; }
    void setKeepBarrier(bool keep);
    int hiddenCount() const { return int(m_hidden.size()); }

Q_SIGNALS:
    void itemChanged();
    void coveringChanged();
    void keepBarrierChanged();
    void hiddenCountChanged();

private:
    void apply();
    void cover();
    void uncover(bool notify = true);

    QPointer<QQuickItem> m_item;
    bool m_covering{false};
    bool m_keepBarrier{true};
    struct Hidden {
        QPointer<QQuickItem> item;
        qreal opacity;
    };
    std::vector<Hidden> m_hidden;
};

} // namespace tavoro
