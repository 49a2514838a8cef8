// Waits for a task at most a given time on the process clock; the task keeps running after a
// time-out, its result is dropped.
#pragma once

#include "framework/caught.h"
#include "framework/clock.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tavoro {

class PlayerTimeout : public std::runtime_error {
public:
    PlayerTimeout() : std::runtime_error("Timed out") {}
};

namespace detail {

struct RaceState {
    bool settled{false};
    bool timedOut{false};
    std::exception_ptr error;
    std::coroutine_handle<> waiter;

    void settle(bool byTimeout)
    {
        if (settled)
            return;
        settled = true;
        timedOut = byTimeout;
        if (waiter)
            std::exchange(waiter, nullptr).resume();
    }
};

struct RaceAwaiter {
    std::shared_ptr<RaceState> state;
    bool await_ready() const noexcept { return state->settled; }
    void await_suspend(std::coroutine_handle<> h) noexcept { state->waiter = h; }
    void await_resume() const noexcept {}
};

} // namespace detail

// Throws PlayerTimeout when the limit passes first, else passes the task's failure on.
inline QCoro::Task<> withinTime(QCoro::Task<> task, fw::Millis limit)
{
    auto state = std::make_shared<detail::RaceState>();
    auto runner = [](QCoro::Task<> t, std::shared_ptr<detail::RaceState> s) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (...) {
            if (!s->settled)
                s->error = std::current_exception();
        }
        s->settle(false);
    };
    auto running = runner(std::move(task), state);
    // cancelled on the clock it was armed on, which a test may have replaced (or freed) meanwhile
    const fw::ClockHandle clock(fw::Clock::instance());
    const fw::TimerId timer = fw::Clock::instance().schedule(limit, [state] { state->settle(true); });
    co_await detail::RaceAwaiter{state};
    clock.cancel(timer);
    if (state->timedOut)
        throw PlayerTimeout();
    if (state->error)
        std::rethrow_exception(state->error);
}

// Resumes the awaiting coroutine on the next turn of the event loop.
struct NextTurn {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const
    {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [h] { h.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept {}
};

// Runs a task without waiting for it; its failure is only logged (the engine reports trouble
// through its signals, which the watchdogs follow).
inline void runDetachedTask(QCoro::Task<> task)
{
    [](QCoro::Task<> t) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (...) {
            fw::logCaught("tavoro.player", "a detached engine call");
        }
    }(std::move(task));
}

} // namespace tavoro
