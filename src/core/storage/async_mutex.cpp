#include "async_mutex.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tavoro {

namespace {
void asyncMutexResume(std::coroutine_handle<> next)
{
    if (auto *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [next] { next.resume(); }, Qt::QueuedConnection);
    else
        next.resume();
}
} // namespace

AsyncMutex::~AsyncMutex()
{
    const auto waiters = std::move(m_waiters);
    for (const Waiter &waiter : waiters) {
        *waiter.gone = true;
        asyncMutexResume(waiter.handle);
    }
}

void AsyncMutex::unlock()
{
    if (m_waiters.empty()) {
        m_locked = false;
        return;
    }
    // Hand the lock straight to the next waiter so no newcomer can overtake it.
    const std::coroutine_handle<> next = m_waiters.front().handle;
    m_waiters.pop_front();
    asyncMutexResume(next);
}

} // namespace tavoro
