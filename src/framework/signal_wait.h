// Waiting for a signal of an object that may be destroyed first. A plain qCoro signal wait is
// never resumed when its sender dies, and its caller stays parked for ever; this one resumes
// with nothing instead. Either way the waiter resumes from the event loop, as qCoro's own wait
// does: never inside the emitting call or the sender's destructor.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <coroutine>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>

namespace tavoro::fw {

template<typename T, typename... Args>
class SignalOrGone {
public:
    // The signal's arguments, or nothing when the object was destroyed before it came.
    using Result = std::optional<std::tuple<std::decay_t<Args>...>>;

    SignalOrGone(T *object, void (T::*signal)(Args...))
        : m_object(object)
        , m_signal(signal)
    {
    }

    bool await_ready() const noexcept { return m_object.isNull(); }

    void await_suspend(std::coroutine_handle<> waiter)
    {
        auto fired = std::make_shared<QMetaObject::Connection>();
        auto gone = std::make_shared<QMetaObject::Connection>();
        *fired = QObject::connect(m_object.data(), m_signal, m_object.data(), [this, waiter, fired, gone](Args... args) {
            QObject::disconnect(*fired);
            QObject::disconnect(*gone);
            m_result.emplace(args...);
            waiter.resume();
        }, Qt::QueuedConnection);
        *gone = QObject::connect(m_object.data(), &QObject::destroyed, [waiter] {
            if (QCoreApplication *app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
        });
    }

    Result await_resume() { return std::move(m_result); }

private:
    QPointer<T> m_object;
    void (T::*m_signal)(Args...);
    Result m_result;
};

// co_await signalOrGone(object, &Type::signal): the signal's arguments as a tuple, or nothing
// when the object went first.
template<typename T, typename... Args>
SignalOrGone<T, Args...> signalOrGone(T *object, void (T::*signal)(Args...))
{
    return SignalOrGone<T, Args...>(object, signal);
}

} // namespace tavoro::fw
