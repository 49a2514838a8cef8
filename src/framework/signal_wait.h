// Waiting for a signal of an object that may be destroyed first. A plain qCoro signal wait is
// never resumed when its sender dies, and its caller stays parked for ever; these resume with
// nothing instead. Either way the waiter resumes from the event loop, as qCoro's own wait does:
// never inside the emitting call or the sender's destructor.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>

#include <coroutine>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>

namespace tavoro::fw {

// The next emission of a signal, or nothing after the time limit or when the object goes. Unlike
// qCoro's wait, which posts one call per emission and drops its connection only when the first
// is delivered (a signal emitted twice before that resumes a waiter that has moved on: a crash),
// this one takes the first emission only and resumes exactly once, from the event loop.
template<typename T, typename... Args>
class NextSignal {
public:
    using Result = std::optional<std::tuple<std::decay_t<Args>...>>;

    NextSignal(T *object, void (T::*signal)(Args...), std::chrono::milliseconds limit)
        : m_object(object), m_signal(signal), m_limit(limit)
    {
    }

    bool await_ready() const noexcept { return m_object.isNull(); }

    void await_suspend(std::coroutine_handle<> waiter)
    {
        auto state = std::make_shared<State>();
        m_state = state;
        state->waiter = waiter;
        state->fired = QObject::connect(m_object.data(), m_signal, m_object.data(), [state](Args... args) {
            if (state->settled)
                return;
            state->result.emplace(args...);
            settle(state);
        });
        state->gone = QObject::connect(m_object.data(), &QObject::destroyed, [state] { settle(state); });
        if (m_limit.count() >= 0)
            QTimer::singleShot(m_limit, QCoreApplication::instance(), [state] { settle(state); });
    }

    Result await_resume() { return m_state ? std::move(m_state->result) : Result{}; }

private:
    struct State {
        std::coroutine_handle<> waiter;
        QMetaObject::Connection fired;
        QMetaObject::Connection gone;
        Result result;
        bool settled{false};
    };
    static void settle(const std::shared_ptr<State> &state)
    {
        if (state->settled)
            return;
        state->settled = true;
        QObject::disconnect(state->fired);
        QObject::disconnect(state->gone);
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [state] { state->waiter.resume(); }, Qt::QueuedConnection);
    }

    QPointer<T> m_object;
    void (T::*m_signal)(Args...);
    std::chrono::milliseconds m_limit;
    std::shared_ptr<State> m_state;
};

// co_await nextSignal(object, &Type::signal, limit): the arguments of the next emission, or
// nothing after limit (negative: no limit) or when the object went first.
template<typename T, typename... Args>
NextSignal<T, Args...> nextSignal(T *object, void (T::*signal)(Args...), std::chrono::milliseconds limit = std::chrono::milliseconds(-1))
{
    return NextSignal<T, Args...>(object, signal, limit);
}

// co_await signalOrGone(object, &Type::signal): the signal's arguments as a tuple, or nothing
// when the object went first.
template<typename T, typename... Args>
NextSignal<T, Args...> signalOrGone(T *object, void (T::*signal)(Args...))
{
    return NextSignal<T, Args...>(object, signal, std::chrono::milliseconds(-1));
}

} // namespace tavoro::fw
