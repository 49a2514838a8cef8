/*
 * Runs coroutine jobs up to a limit. enqueue() and each finishing job call pump(), which takes the
 * oldest key from m_order and its job from m_waiting, so both must always hold the same keys.
 */
#include "bounded_request_queue.h"

#include "framework/caught.h"

#include <algorithm>

namespace tavoro {

BoundedRequestQueue::BoundedRequestQueue(int maxInFlight) : m_max(std::max(1, maxInFlight)) {}

BoundedRequestQueue::~BoundedRequestQueue()
{
    *m_alive = false;
}

void BoundedRequestQueue::enqueue(qint64 key, Job job)
{
    if (!m_waiting.contains(key))
        m_order.push_back(key);
    m_waiting.insert(key, std::move(job));
    pump();
}

void BoundedRequestQueue::cancel(qint64 key)
{
    if (m_waiting.remove(key))
        m_order.erase(std::find(m_order.begin(), m_order.end(), key));
}

void BoundedRequestQueue::pump()
{
    while (m_running < m_max && !m_order.empty()) {
        const qint64 key = m_order.front();
        m_order.pop_front();
        Job job = m_waiting.take(key);
        ++m_running;
        // The lambda captures nothing: its arguments are kept in the coroutine frame, which
        // outlives this loop pass.
        [](BoundedRequestQueue *self, std::shared_ptr<bool> alive, Job job) -> QCoro::Task<> {
            try {
                co_await job();
            } catch (...) {
                fw::logCaught("tavoro.library", "running a queued lookup");
            }
            // The queue may be gone by now, so the shared flag is read before self.
            if (!*alive)
                co_return;
            --self->m_running;
            self->pump();
        }(this, m_alive, std::move(job));
    }
}

} // namespace tavoro
