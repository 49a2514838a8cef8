/*
 * Lets items inside a card read the card's flag by walking up the visual parents to the nearest
 * attached object marked as a scope. Each attached object links to that scope's scopeChanged
 * signal and passes changes on as its own notifications. The link is set at construction, renewed
 * when the item's parent changes, and corrected on reads of enclosingActive.
 */
#include "card_interaction_scope.h"

namespace tavoro {

// Attached to something other than an item, m_item is null: no scope is found and enclosingActive
// is false.
CardInteractionScope::CardInteractionScope(QObject *parent) : QObject(parent), m_item(qobject_cast<QQuickItem *>(parent))
{
    if (m_item)
        connect(m_item, &QQuickItem::parentChanged, this, &CardInteractionScope::relink);
    relink();
}

CardInteractionScope *CardInteractionScope::qmlAttachedProperties(QObject *object)
{
    return new CardInteractionScope(object);
}

void CardInteractionScope::setIsScope(bool on)
{
    if (on == m_isScope)
        return;
    m_isScope = on;
    Q_EMIT scopeChanged();
    Q_EMIT activeChanged();
}

void CardInteractionScope::setValue(bool on)
{
    if (on == m_value)
        return;
    m_value = on;
    Q_EMIT scopeChanged();
    // Linked items hear of the change through scopeChanged; this object's own active follows
    // m_value only while it is a scope.
    if (m_isScope)
        Q_EMIT activeChanged();
}

CardInteractionScope *CardInteractionScope::enclosing() const
{
    for (QQuickItem *p = m_item ? m_item->parentItem() : nullptr; p; p = p->parentItem()) {
        // false looks the attached object up without creating it, so the walk does not leave one
        // on every ancestor.
        auto *scope = qobject_cast<CardInteractionScope *>(qmlAttachedPropertiesObject<CardInteractionScope>(p, false));
        if (scope && scope->m_isScope)
            return scope;
    }
    return nullptr;
}

void CardInteractionScope::relink()
{
    CardInteractionScope *next = enclosing();
    if (next == m_linked)
        return;
    // The old scope must be dropped first, or its later changes would still notify this item.
    disconnect(m_linkConnection);
    m_linked = next;
    if (next)
        m_linkConnection = connect(next, &CardInteractionScope::scopeChanged, this, &CardInteractionScope::onEnclosingChanged);
    onEnclosingChanged();
}

void CardInteractionScope::onEnclosingChanged()
{
    Q_EMIT enclosingChanged();
    // A scope answers active with its own value, so a change further up does not affect it.
    if (!m_isScope)
        Q_EMIT activeChanged();
}

bool CardInteractionScope::enclosingActive() const
{
    // a scope set up above this item after it was linked is found on the next read; its
    // changes reach this item from then on
    CardInteractionScope *scope = enclosing();
    if (scope != m_linked) {
        // The getter relinks without emitting, since a notification during a read would re-enter
        // the binding being evaluated. The queued connection delivers later changes from the event
        // loop, not inside the scope's setter.
        auto *self = const_cast<CardInteractionScope *>(this);
        disconnect(self->m_linkConnection);
        self->m_linked = scope;
        if (scope)
            self->m_linkConnection = connect(scope, &CardInteractionScope::scopeChanged, self,
                                             &CardInteractionScope::onEnclosingChanged, Qt::QueuedConnection);
    }
    return scope && scope->m_value;
}

bool CardInteractionScope::active() const
{
    return m_isScope ? m_value : enclosingActive();
}

// Starts at the item itself, so a card gets its own value. It creates no attached object and links
// nothing, so callers are not notified of later changes.
bool CardInteractionScope::activeOf(QQuickItem *item)
{
    for (QQuickItem *p = item; p; p = p->parentItem()) {
        auto *scope = qobject_cast<CardInteractionScope *>(qmlAttachedPropertiesObject<CardInteractionScope>(p, false));
        if (scope && scope->m_isScope)
            return scope->m_value;
    }
    return false;
}

} // namespace tavoro
