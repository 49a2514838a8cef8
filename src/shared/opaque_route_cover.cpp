/*
 * Hides items by setting their opacity to 0 and remembers the old values in m_hidden. Setters
 * funnel into apply(), which covers or uncovers according to the current state. A non-empty
 * m_hidden means a cover is in place, and cover() then does nothing, so changing the item or the
 * barrier rule has to uncover first.
 */
#include "opaque_route_cover.h"

#include <QQuickWindow>

#include <algorithm>

namespace tavoro {

namespace {

// Children in the order they are painted: by z, ties in child order.
QList<QQuickItem *> paintOrder(QQuickItem *parent)
{
    QList<QQuickItem *> children = parent->childItems();
    std::stable_sort(children.begin(), children.end(), [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
    return children;
}

} // namespace

void OpaqueRouteCover::setItem(QQuickItem *item)
{
    if (item == m_item)
        return;
    uncover();
    m_item = item;
    apply();
    Q_EMIT itemChanged();
}

void OpaqueRouteCover::setCovering(bool covering)
{
    if (covering == m_covering)
        return;
    m_covering = covering;
    apply();
    Q_EMIT coveringChanged();
}

void OpaqueRouteCover::setKeepBarrier(bool keep)
{
    if (keep == m_keepBarrier)
        return;
    m_keepBarrier = keep;
    if (!m_hidden.empty()) {
        uncover();
        apply();
    }
    Q_EMIT keepBarrierChanged();
}

void OpaqueRouteCover::apply()
{
    if (m_covering && m_item && m_item->window())
        cover();
    else
        uncover();
}

void OpaqueRouteCover::cover()
{
    if (!m_hidden.empty())
        return;
    QQuickItem *top = m_item->window()->contentItem();
    // Opacity passes down to children, so the item's ancestors must stay opaque; at each level
    // only siblings painted before the path are hidden.
    for (QQuickItem *path = m_item; path && path != top && path->parentItem(); path = path->parentItem()) {
        const QList<QQuickItem *> siblings = paintOrder(path->parentItem());
        const qsizetype at = siblings.indexOf(path);
        for (qsizetype i = 0; i < at; ++i) {
            // With page, barrier, dialog in paint order, the page is hidden and the barrier kept.
            if (path == m_item && m_keepBarrier && i == at - 1)
                continue;
            QQuickItem *below = siblings[i];
            // Items already unseen are not recorded, so uncover() will not touch them.
            if (below->isVisible() && below->opacity() > 0) {
                m_hidden.push_back({below, below->opacity()});
                below->setOpacity(0);
            }
        }
    }
    if (!m_hidden.empty())
        Q_EMIT hiddenCountChanged();
}

void OpaqueRouteCover::uncover(bool notify)
{
    if (m_hidden.empty())
        return;
    for (const Hidden &below : m_hidden) {
        // an item whose opacity was changed since is left as it is now
        if (below.item && below.item->opacity() == 0)
            below.item->setOpacity(below.opacity);
    }
    // Cleared before the signal, so handlers read a count of 0. The destructor passes false and
    // emits nothing.
    m_hidden.clear();
    if (notify)
        Q_EMIT hiddenCountChanged();
}

} // namespace tavoro
