// Waiting for a task at most so long: the caller goes on with nothing when the time passes
// first, and the task runs on to its end unobserved (what it stores still lands).
#pragma once

#include "clock.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace tavoro::fw {

// The task's value, or nothing when limit passed first; the task's failure is rethrown when it
// came in time. The waiter resumes from the event loop, never inside the task's last step.
// The limit runs on real time, or on the given clock (the app's, which tests replace).
template<typename T>
QCoro::Task<std::optional<T>> atMost(QCoro::Task<T> task, std::chrono::milliseconds limit, Clock *clock = nullptr)
{
    struct State {
        std::optional<T> value;
        std::exception_ptr error;
        bool settled = false;
        std::coroutine_handle<> waiter;
    };
    auto state = std::make_shared<State>();
    const auto settle = [state] {
        if (state->settled)
            return;
        state->settled = true;
        if (std::coroutine_handle<> waiter = std::exchange(state->waiter, {}))
            QMetaObject::invokeMethod(QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
    };
    [](QCoro::Task<T> task, std::shared_ptr<State> state, auto settle) -> QCoro::Task<> {
        try {
            T value = co_await std::move(task);
            if (!state->settled)
                state->value.emplace(std::move(value));
        } catch (...) {
            if (!state->settled)
                state->error = std::current_exception();
        }
        settle();
    }(std::move(task), state, settle);
    // the limit's call after an answer in time does nothing
    if (clock)
        clock->schedule(limit, settle, QCoreApplication::instance());
    else
        QTimer::singleShot(limit, QCoreApplication::instance(), settle);

    struct Wait {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->settled; }
        void await_suspend(std::coroutine_handle<> waiter) { state->waiter = waiter; }
        void await_resume() const noexcept {}
    };
    co_await Wait{state};
    if (state->error)
        std::rethrow_exception(state->error);
    co_return std::move(state->value);
}

} // namespace tavoro::fw
