#include "router_page_loader.h"

#include <QDebug>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>

namespace tavoro::fw {

RouterPageLoader::RouterPageLoader(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Focus inside the page stays inside; the view gives focus to the page on top.
    setFlag(ItemIsFocusScope);
}

RouterPageLoader::~RouterPageLoader()
{
    unload();
}

void RouterPageLoader::setSource(const QUrl &source)
{
    if (m_source == source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
    if (isComponentComplete())
        load();
}

void RouterPageLoader::setPageProperties(const QVariantMap &properties)
{
    if (m_properties == properties)
        return;
    const QVariantMap previous = m_properties;
    m_properties = properties;
    Q_EMIT pagePropertiesChanged();
    if (!m_item)
        return;
    // A value that went away cannot be put back to the page's own default: build it anew.
    for (auto it = previous.cbegin(); it != previous.cend(); ++it) {
        if (!m_properties.contains(it.key()) && m_item->metaObject()->indexOfProperty(it.key().toUtf8().constData()) >= 0) {
            load();
            return;
        }
    }
    // The same page with new values (e.g. another query): update it in place.
    const QVariantMap declared = declaredProperties(m_item);
    for (auto it = declared.cbegin(); it != declared.cend(); ++it) {
        if (previous.value(it.key()) != it.value())
            QQmlProperty::write(m_item, it.key(), it.value());
    }
}

void RouterPageLoader::setRouter(QObject *router)
{
    if (m_router == router)
        return;
    m_router = router;
    Q_EMIT routerChanged();
    if (m_item && m_item->metaObject()->indexOfProperty("router") >= 0)
        QQmlProperty::write(m_item, QStringLiteral("router"), QVariant::fromValue(router));
}

void RouterPageLoader::componentComplete()
{
    QQuickItem::componentComplete();
    load();
}

void RouterPageLoader::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (m_item)
        m_item->setSize(newGeometry.size());
}

QVariantMap RouterPageLoader::declaredProperties(QObject *object) const
{
    QVariantMap out;
    const QMetaObject *meta = object->metaObject();
    for (auto it = m_properties.cbegin(); it != m_properties.cend(); ++it) {
        if (meta->indexOfProperty(it.key().toUtf8().constData()) >= 0)
            out.insert(it.key(), it.value());
    }
    if (m_router && meta->indexOfProperty("router") >= 0)
        out.insert(QStringLiteral("router"), QVariant::fromValue(m_router.data()));
    return out;
}

void RouterPageLoader::load()
{
    unload();
    if (m_source.isEmpty())
        return;
    QQmlEngine *engine = qmlEngine(this);
    if (!engine) {
        m_error = QStringLiteral("no QML engine");
        Q_EMIT itemChanged();
        return;
    }
    m_component = new QQmlComponent(engine, m_source, QQmlComponent::PreferSynchronous, this);
    if (!m_component->isReady()) {
        m_error = m_component->errorString();
        qWarning().noquote() << "[ROUTER] page" << m_source.toString() << "did not load:" << m_error;
        Q_EMIT itemChanged();
        return;
    }
    QObject *object = m_component->beginCreate(qmlContext(this));
    if (!object) {
        m_error = m_component->errorString();
        qWarning().noquote() << "[ROUTER] page" << m_source.toString() << "did not load:" << m_error;
        Q_EMIT itemChanged();
        return;
    }
    m_component->setInitialProperties(object, declaredProperties(object));
    auto *item = qobject_cast<QQuickItem *>(object);
    if (item) {
        // In place and focused before its completion, as a Loader does: an item the page gives
        // the focus to in Component.onCompleted keeps it, and the first key goes there.
        QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
        item->setParent(this);
        item->setParentItem(this);
        item->setSize(size());
        item->setFocus(true);
    }
    m_component->completeCreate();
    if (m_component->isError() || !item) {
        m_error = item ? m_component->errorString() : QStringLiteral("the page is not an Item");
        qWarning().noquote() << "[ROUTER] page" << m_source.toString() << "did not load:" << m_error;
        if (item)
            item->setParentItem(nullptr);
        delete object;
        Q_EMIT itemChanged();
        return;
    }
    m_item = item;
    m_error.clear();
    Q_EMIT itemChanged();
}

void RouterPageLoader::unload()
{
    if (m_item) {
        QQuickItem *item = m_item;
        m_item = nullptr;
        // The page may be running one of its own handlers (it asked for this navigation).
        item->setVisible(false);
        item->setParentItem(nullptr);
        item->deleteLater();
    }
    delete m_component;
    m_component = nullptr;
}

} // namespace tavoro::fw
