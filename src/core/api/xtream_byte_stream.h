// A response body handed over chunk by chunk as it arrives (whole-list downloads, XMLTV).
// Filled by the HTTP request on the event-loop thread; read with co_await next().
#pragma once

#include <QByteArray>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <deque>
#include <exception>
#include <optional>

namespace tavoro {

class XtreamByteStream {
public:
    // The next chunk; none at the end of the body. A failure while receiving is thrown here.
    QCoro::Task<std::optional<QByteArray>> next();
    // Every remaining chunk joined.
    QCoro::Task<QByteArray> readAll();
    bool isFinished() const { return m_finished && m_chunks.empty(); }

    // Producer side.
    void push(QByteArray chunk);
    void finish();
    void fail(std::exception_ptr error);

    struct ChunkAwaiter {
        XtreamByteStream *stream;
        bool await_ready() const noexcept { return !stream->m_chunks.empty() || stream->m_finished; }
        void await_suspend(std::coroutine_handle<> h) { stream->m_waiter = h; }
        void await_resume() const noexcept {}
    };

private:
    void wake();

    std::deque<QByteArray> m_chunks;
    bool m_finished{false};
    std::exception_ptr m_error;
    std::coroutine_handle<> m_waiter;
};

} // namespace tavoro
