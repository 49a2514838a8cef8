// The part of a list delegate that most delegates never show (a heart, a menu, a badge, the
// surfaces of a tile not at rest): its item is made only while active and dropped when not.
// A Loader does the same, but a screen of delegates pays several times a plain item for each
// inactive one.
#pragma once

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace tavoro {

// Makes `sourceComponent` while `active` (and the item is complete), as its child: an item is
// laid over it at its size, any other object (a popup) is only kept. Unlike a Loader it never
// takes the size of what it made: give it the size it shows.
class LazyItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QQmlComponent *sourceComponent READ sourceComponent WRITE setSourceComponent NOTIFY sourceComponentChanged)
    Q_PROPERTY(QObject *item READ item NOTIFY itemChanged)

public:
    explicit LazyItem(QQuickItem *parent = nullptr);
    ~LazyItem() override;

    bool active() const { return m_active; }
    void setActive(bool active);
    QQmlComponent *sourceComponent() const { return m_component; }
    void setSourceComponent(QQmlComponent *component);
    QObject *item() const { return m_item; }

Q_SIGNALS:
    void activeChanged();
    void sourceComponentChanged();
    void itemChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void make();
    void drop();

    bool m_active{true};
    QPointer<QQmlComponent> m_component;
    QPointer<QObject> m_item;
};

} // namespace tavoro
