// Runs the event loop until a task has finished, for benchmarks of asynchronous code. The loop
// sleeps between events: processEvents with a time limit never waits, and would spin a core.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

template<typename T>
T benchWait(QCoro::Task<T> task)
{
    std::optional<T> out;
    auto wrap = [](QCoro::Task<T> t, std::optional<T> &o) -> QCoro::Task<> { o.emplace(co_await std::move(t)); };
    auto w = wrap(std::move(task), out);
    while (!out)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return std::move(*out);
}

inline void benchWait(QCoro::Task<> task)
{
    bool done = false;
    auto wrap = [](QCoro::Task<> t, bool &d) -> QCoro::Task<> {
        co_await std::move(t);
        d = true;
    };
    auto w = wrap(std::move(task), done);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Runs the event loop until ready() or the limit; false at the limit. Objects handed to
// deleteLater go meanwhile, as in the app's event loop (processEvents alone never deletes them).
inline bool benchWaitUntil(const std::function<bool()> &ready, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!ready()) {
        if (clock.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}
