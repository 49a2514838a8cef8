// A running task that several coroutines can wait for: each waiter gets the same value (or
// the same error). Used for single-flight work such as one token refresh for many requests.
// Waiters resume from the event loop, never inside the completing task.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace tavoro::fw {

template<typename T>
class SharedTask {
    using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;

    struct State {
        bool done{false};
        std::optional<Stored> value;
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> waiters;
    };

public:
    SharedTask() = default;

    // Starts the task at once.
    static SharedTask start(QCoro::Task<T> task)
    {
        SharedTask shared;
        shared.m_state = std::make_shared<State>();
        run(std::move(task), shared.m_state);
        return shared;
    }

    bool isValid() const { return bool(m_state); }
    bool isDone() const { return m_state && m_state->done; }
    void reset() { m_state.reset(); }
    friend bool operator==(const SharedTask &a, const SharedTask &b) { return a.m_state == b.m_state; }

    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->done; }
        void await_suspend(std::coroutine_handle<> h) { state->waiters.push_back(h); }
        T await_resume() const
        {
            if (state->error)
                std::rethrow_exception(state->error);
            if constexpr (!std::is_void_v<T>)
                return *state->value;
        }
    };
    Awaiter operator co_await() const { return Awaiter{m_state}; }

private:
    static QCoro::Task<> run(QCoro::Task<T> task, std::shared_ptr<State> state)
    {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                state->value = true;
            } else {
                state->value = co_await std::move(task);
            }
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done = true;
        auto waiters = std::move(state->waiters);
        for (auto h : waiters) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), [h, state] { h.resume(); }, Qt::QueuedConnection);
        }
    }

    std::shared_ptr<State> m_state;
};

} // namespace tavoro::fw
