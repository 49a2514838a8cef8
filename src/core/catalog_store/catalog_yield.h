// Lets other queued work of the event loop run before a long loop goes on.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <qcoro/qcorotask.h>

#include <coroutine>

namespace tavoro {

struct CatalogYieldAwaiter {
    bool await_ready() const noexcept { return QCoreApplication::instance() == nullptr; }
    void await_suspend(std::coroutine_handle<> h)
    {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [h] { h.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept {}
};

inline QCoro::Task<> yieldToEventLoop()
{
    CatalogYieldAwaiter awaiter;
    co_await awaiter;
}

} // namespace tavoro
