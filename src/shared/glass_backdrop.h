// What glass panes blur: the page's ambient layer, registered once by whoever draws it, and an
// item that follows where a pane sits over that layer, frame by frame, while it moves.
#pragma once

#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

namespace tavoro {

class GlassBackdrop : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QQuickItem *layer READ layer WRITE setLayer NOTIFY layerChanged)

public:
    static GlassBackdrop *instance();
    static GlassBackdrop *create(QQmlEngine *, QJSEngine *);

    QQuickItem *layer() const { return m_layer; }
    void setLayer(QQuickItem *layer);

Q_SIGNALS:
    void layerChanged();

private:
    explicit GlassBackdrop(QObject *parent = nullptr);
    QPointer<QQuickItem> m_layer;
};

// Publishes its own rectangle in the target's coordinates, checked before every frame, so a
// pane inside a scrolling list samples the part of the backdrop that is behind it.
class BackdropTracker : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QRectF mappedRect READ mappedRect NOTIFY mappedRectChanged)

public:
    explicit BackdropTracker(QQuickItem *parent = nullptr);

    QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *target);
    QRectF mappedRect() const { return m_mappedRect; }

Q_SIGNALS:
    void targetChanged();
    void mappedRectChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void track();

    QPointer<QQuickItem> m_target;
    QRectF m_mappedRect;
    QMetaObject::Connection m_frameConnection;
};

} // namespace tavoro
