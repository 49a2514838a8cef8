// A response body handed over chunk by chunk as it arrives (whole-list downloads, XMLTV).
// Filled by the HTTP request on the event-loop thread; read with co_await next(). While more than
// a few chunks wait unread, the download is held back (the sender waits), so a slow reader never
// makes the body pile up in memory.
#pragma once

#include "framework/http_request.h"

#include <QByteArray>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace tavoro {

class XtreamByteStream {
public:
    // Unread chunks (of at most 64 KB each) from which the download is held back.
    static constexpr std::size_t maxQueued = 16;

    // The next chunk; none at the end of the body. A failure while receiving is thrown here.
    QCoro::Task<std::optional<QByteArray>> next();
    // Every remaining chunk joined.
    QCoro::Task<QByteArray> readAll();
    // The chunks already here, without waiting, up to about maxBytes.
    QList<QByteArray> takeQueued(qsizetype maxBytes);
    bool isFinished() const { return m_finished && m_chunks.empty(); }
    // The reader gives up: the download is ended and waiting or later reads see `error` (none:
    // the end of the body).
    void cancel(std::exception_ptr error);

    // Producer side.
    void push(QByteArray chunk);
    void finish();
    void fail(std::exception_ptr error);
    const std::shared_ptr<fw::HttpStreamFlow> &flow() const { return m_flow; }
    void setOnCancel(std::function<void()> fn) { m_onCancel = std::move(fn); }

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
    std::shared_ptr<fw::HttpStreamFlow> m_flow{std::make_shared<fw::HttpStreamFlow>()};
    std::function<void()> m_onCancel;
};

} // namespace tavoro
