#include "glass_backdrop.h"

#include <QQuickWindow>

namespace tavoro {

GlassBackdrop::GlassBackdrop(QObject *parent) : QObject(parent) {}

GlassBackdrop *GlassBackdrop::instance()
{
    static GlassBackdrop *backdrop = new GlassBackdrop;
    return backdrop;
}

GlassBackdrop *GlassBackdrop::create(QQmlEngine *, QJSEngine *)
{
    GlassBackdrop *backdrop = instance();
    QJSEngine::setObjectOwnership(backdrop, QJSEngine::CppOwnership);
    return backdrop;
}

void GlassBackdrop::setLayer(QQuickItem *layer)
{
    if (layer == m_layer)
        return;
    m_layer = layer;
    Q_EMIT layerChanged();
}

BackdropTracker::BackdropTracker(QQuickItem *parent) : QQuickItem(parent) {}

void BackdropTracker::setTarget(QQuickItem *target)
{
    if (target == m_target)
        return;
    m_target = target;
    Q_EMIT targetChanged();
    track();
}

void BackdropTracker::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change != ItemSceneChange)
        return;
    disconnect(m_frameConnection);
    if (data.window)
        m_frameConnection = connect(data.window, &QQuickWindow::afterAnimating, this, &BackdropTracker::track);
}

void BackdropTracker::track()
{
    if (!m_target || !window())
        return;
    const QRectF rect = mapRectToItem(m_target, boundingRect());
    if (rect == m_mappedRect)
        return;
    m_mappedRect = rect;
    Q_EMIT mappedRectChanged();
}

} // namespace tavoro
