#include "async_mutex.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tavoro {

void AsyncMutex::unlock()
{
    if (m_waiters.empty()) {
        m_locked = false;
        return;
    }
    // Hand the lock straight to the next waiter so no newcomer can overtake it.
    auto next = m_waiters.front();
    m_waiters.pop_front();
    if (auto *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [next] { next.resume(); }, Qt::QueuedConnection);
    else
        next.resume();
}

} // namespace tavoro
