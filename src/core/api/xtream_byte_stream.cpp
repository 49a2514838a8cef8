/*
 * Passes chunks from a producer to one reading coroutine through m_chunks. next() suspends while
 * the queue is empty and the body unfinished; push, finish, fail and cancel wake it. A single
 * m_waiter is kept, so two reads must not wait at once.
 */
#include "xtream_byte_stream.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <utility>

namespace tavoro {

QCoro::Task<std::optional<QByteArray>> XtreamByteStream::next()
{
    ChunkAwaiter awaiter{this};
    co_await awaiter;
    // Chunks already queued are handed out before the stored error is thrown, so what arrived
    // before a failure is still read.
    if (!m_chunks.empty()) {
        QByteArray chunk = std::move(m_chunks.front());
        m_chunks.pop_front();
        if (m_chunks.size() < maxQueued)
            m_flow->resume();
        co_return chunk;
    }
    if (m_error)
        std::rethrow_exception(m_error);
    co_return std::nullopt;
}

QCoro::Task<QByteArray> XtreamByteStream::readAll()
{
    QByteArray all;
    while (auto chunk = co_await next())
        all += *chunk;
    co_return all;
}

QList<QByteArray> XtreamByteStream::takeQueued(qsizetype maxBytes)
{
    QList<QByteArray> out;
    qsizetype bytes = 0;
    while (!m_chunks.empty() && bytes < maxBytes) {
        bytes += m_chunks.front().size();
        out.append(std::move(m_chunks.front()));
        m_chunks.pop_front();
    }
    if (m_chunks.size() < maxQueued)
        m_flow->resume();
    return out;
}

void XtreamByteStream::push(QByteArray chunk)
{
    if (chunk.isEmpty() || m_finished)
        return;
    m_chunks.push_back(std::move(chunk));
    // With 16 chunks waiting the sender is paused; taking one leaves 15, and next() resumes it.
    if (m_chunks.size() >= maxQueued)
        m_flow->pause();
    wake();
}

void XtreamByteStream::cancel(std::exception_ptr error)
{
    m_chunks.clear();
    if (!m_finished) {
        m_finished = true;
        m_error = std::move(error);
    }
    // A paused sender must run again to notice the end. m_onCancel is emptied before it is called,
    // so a second cancel does not repeat it.
    m_flow->resume();
    if (auto onCancel = std::exchange(m_onCancel, {}))
        onCancel();
    wake();
}

void XtreamByteStream::finish()
{
    m_finished = true;
    wake();
}

void XtreamByteStream::fail(std::exception_ptr error)
{
    if (m_finished)
        return;
    m_error = std::move(error);
    m_finished = true;
    wake();
}

void XtreamByteStream::wake()
{
    // resumed from the event loop, never inside the network callback that delivered the chunk
    if (auto waiter = std::exchange(m_waiter, {}))
        QMetaObject::invokeMethod(QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
}

} // namespace tavoro
