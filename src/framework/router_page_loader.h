// Creates one routed page from its QML component URL and hands it its properties. Unlike a
// Loader it sets only the properties the page declares, so a route can pass every path and
// query value without the page having to declare them all. The page fills the loader.
// New values for the same page are written into it; when a value it declares goes away, the
// page is created again so that property falls back to its default.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlComponent;

namespace tavoro::fw {

class RouterPageLoader : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QVariantMap pageProperties READ pageProperties WRITE setPageProperties NOTIFY pagePropertiesChanged)
    // Handed to the page as "router" when it declares one.
    Q_PROPERTY(QObject *router READ router WRITE setRouter NOTIFY routerChanged)
    Q_PROPERTY(QQuickItem *item READ item NOTIFY itemChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY itemChanged)

public:
    explicit RouterPageLoader(QQuickItem *parent = nullptr);
    ~RouterPageLoader() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    QVariantMap pageProperties() const { return m_properties; }
    void setPageProperties(const QVariantMap &properties);
    QObject *router() const { return m_router; }
    void setRouter(QObject *router);
    QQuickItem *item() const { return m_item; }
    QString errorString() const { return m_error; }

Q_SIGNALS:
    void sourceChanged();
    void pagePropertiesChanged();
    void routerChanged();
    void itemChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void load();
    void unload();
    QVariantMap declaredProperties(QObject *object) const;

    QUrl m_source;
    QVariantMap m_properties;
    QPointer<QObject> m_router;
    QQmlComponent *m_component = nullptr;
    QPointer<QQuickItem> m_item;
    QString m_error;
};

} // namespace tavoro::fw
