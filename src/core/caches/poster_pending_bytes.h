// One download's outcome that any number of coroutines can wait for (QCoro tasks have one
// awaiter only). Used on the event-loop thread; waiters resume from the event loop.
#pragma once

#include <QByteArray>

#include <coroutine>
#include <exception>
#include <optional>
#include <vector>

namespace tavoro {

class PosterPendingBytes {
public:
    void succeed(QByteArray bytes);
    void fail(std::exception_ptr error);
    bool isDone() const { return m_bytes.has_value() || m_error; }

    class Awaiter {
    public:
        explicit Awaiter(PosterPendingBytes &pending) : m_pending(pending) {}
        bool await_ready() const noexcept { return m_pending.isDone(); }
        void await_suspend(std::coroutine_handle<> handle) { m_pending.m_waiters.push_back(handle); }
        QByteArray await_resume() const
        {
            if (m_pending.m_error)
                std::rethrow_exception(m_pending.m_error);
            return *m_pending.m_bytes;
        }

    private:
        PosterPendingBytes &m_pending;
    };
    Awaiter wait() { return Awaiter(*this); }

private:
    void wakeAll();

    std::optional<QByteArray> m_bytes;
    std::exception_ptr m_error;
    std::vector<std::coroutine_handle<>> m_waiters;
};

} // namespace tavoro
