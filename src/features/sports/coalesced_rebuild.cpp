/*
 * Posts one queued call to the owner's event loop; the call holds the shared state only weakly.
 */
#include "coalesced_rebuild.h"

namespace tavoro {

CoalescedRebuild::CoalescedRebuild(QObject *owner, std::function<void()> rebuild)
    : m_owner(owner), m_state(std::make_shared<State>(State{false, std::move(rebuild)}))
{
}

CoalescedRebuild::~CoalescedRebuild()
{
    m_state->rebuild = nullptr;
}

void CoalescedRebuild::request()
{
    if (m_state->queued)
        return;
    m_state->queued = true;
    std::weak_ptr<State> state = m_state;
    QMetaObject::invokeMethod(
        m_owner,
        [state] {
            const std::shared_ptr<State> s = state.lock();
            if (!s || !s->rebuild)
                return;
            // Cleared before the call, so a request made during the rebuild queues another run
            // instead of being lost.
            s->queued = false;
            s->rebuild();
        },
        Qt::QueuedConnection);
}

} // namespace tavoro
