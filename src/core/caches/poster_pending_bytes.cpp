/*
 * Settles one download with bytes or an error, whichever comes first, then queues its waiting
 * coroutines on the application's event loop.
 */
#include "poster_pending_bytes.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tavoro {

void PosterPendingBytes::succeed(QByteArray bytes)
{
    if (isDone())
        return;
    m_bytes = std::move(bytes);
    wakeAll();
}

void PosterPendingBytes::fail(std::exception_ptr error)
{
    if (isDone())
        return;
    m_error = std::move(error);
    wakeAll();
}

void PosterPendingBytes::wakeAll()
{
    // The list is moved out first, so a coroutine resumed inline cannot change it during the loop.
    auto waiters = std::move(m_waiters);
    m_waiters.clear();
    for (auto handle : waiters) {
        if (auto *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [handle] { handle.resume(); }, Qt::QueuedConnection);
        else
            handle.resume();
    }
}

} // namespace tavoro
