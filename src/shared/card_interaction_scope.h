// CardInteractionScope: the flag a card publishes to everything inside it, telling whether the
// card is hovered or focused. Any item reads the nearest enclosing card's flag through the
// attached property CardInteractionScope.active.
#pragma once

#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

namespace tavoro {

class CardInteractionScope : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("attached only")
    QML_ATTACHED(CardInteractionScope)
    // set by a card on itself: it is a scope with this value
    Q_PROPERTY(bool isScope READ isScope WRITE setIsScope NOTIFY scopeChanged)
    Q_PROPERTY(bool value READ value WRITE setValue NOTIFY scopeChanged)
    // the value of the nearest scope at or above this item; false when there is none
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
    // the value of the nearest scope strictly above this item
    Q_PROPERTY(bool enclosingActive READ enclosingActive NOTIFY enclosingChanged)

public:
    explicit CardInteractionScope(QObject *parent = nullptr);
    static CardInteractionScope *qmlAttachedProperties(QObject *object);

    bool isScope() const { return m_isScope; }
    void setIsScope(bool on);
    bool value() const { return m_value; }
    void setValue(bool on);
    bool active() const;
    bool enclosingActive() const;

    // The flag for an item: what active reads from C++.
    static bool activeOf(QQuickItem *item);

Q_SIGNALS:
    void scopeChanged();
    void activeChanged();
    void enclosingChanged();

private:
    CardInteractionScope *enclosing() const;
    void onEnclosingChanged();
    void relink();

    QPointer<QQuickItem> m_item;
    bool m_isScope{false};
    bool m_value{false};
    QPointer<CardInteractionScope> m_linked;
    QMetaObject::Connection m_linkConnection;
};

} // namespace tavoro
