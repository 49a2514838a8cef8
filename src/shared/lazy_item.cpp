#include "lazy_item.h"

#include <QLoggingCategory>

namespace tavoro {
namespace {
Q_LOGGING_CATEGORY(lcLazy, "tavoro.shared.lazy")
} // namespace

LazyItem::LazyItem(QQuickItem *parent) : QQuickItem(parent) {}

LazyItem::~LazyItem()
{
    delete m_item.data();
}

void LazyItem::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    if (m_active)
        make();
    else
        drop();
    Q_EMIT activeChanged();
}

void LazyItem::setSourceComponent(QQmlComponent *component)
{
    if (m_component == component)
        return;
    drop();
    m_component = component;
    make();
    Q_EMIT sourceComponentChanged();
}

void LazyItem::componentComplete()
{
    QQuickItem::componentComplete();
    make();
}

void LazyItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (auto *item = qobject_cast<QQuickItem *>(m_item.data()); item && newGeometry.size() != oldGeometry.size())
        item->setSize(size());
}

void LazyItem::make()
{
    if (!m_active || !m_component || m_item || !isComponentComplete())
        return;
    QQmlContext *outer = m_component->creationContext();
    if (!outer)
        outer = qmlContext(this);
    if (!outer)
        return;
    QObject *object = m_component->beginCreate(outer);
    if (!object) {
        qCWarning(lcLazy) << "could not make" << m_component->url() << m_component->errorString();
        return;
    }
    // ours, not the script engine's: it goes when it is dropped or this item goes
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    object->setParent(this);
    if (auto *item = qobject_cast<QQuickItem *>(object)) {
        item->setParentItem(this);
        item->setSize(size());
    }
    m_item = object;
    m_component->completeCreate();
    Q_EMIT itemChanged();
}

void LazyItem::drop()
{
    if (!m_item)
        return;
    QObject *object = m_item.data();
    m_item = nullptr;
    // it may be inside one of its own handlers now (a menu row that was chosen)
    if (auto *item = qobject_cast<QQuickItem *>(object)) {
        item->setParentItem(nullptr);
        item->setVisible(false);
    }
    object->deleteLater();
    Q_EMIT itemChanged();
}

} // namespace tavoro
