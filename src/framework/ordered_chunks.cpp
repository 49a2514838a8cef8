/*
 * Splits rows into chunks and makes them on one or two threads, while the calling thread hands
 * them on in order. Both threads draw chunk numbers from claim(), make the chunks outside the lock
 * and mark them in m_ready. The counters and flags they share are guarded by m_mutex, and waiting
 * threads sleep on m_changed. Nothing resets that state, so an object serves one run().
 */
#include "ordered_chunks.h"

#include <algorithm>
#include <future>
#include <stdexcept>

namespace tavoro::fw {

// Arguments below their minimum are raised to it. The division rounds up: 10 rows in chunks of 4
// give (10 + 3) / 4 = 3 chunks, the last holding rows 8 and 9.
OrderedChunks::OrderedChunks(qsizetype rows, qsizetype chunkRows, qsizetype window)
    : m_rows(std::max<qsizetype>(rows, 0))
    , m_chunkRows(std::max<qsizetype>(chunkRows, 1))
    , m_chunks((m_rows + m_chunkRows - 1) / m_chunkRows)
    , m_ring(std::min(m_chunks, std::max<qsizetype>(window, 1)))
    , m_ready(size_t(m_chunks))
{
}

void OrderedChunks::run(bool withHelper, const Make &make, const Take &take)
{
    std::future<void> helper;
    if (withHelper && m_chunks > 1)
        helper = std::async(std::launch::async, [this, &make] { helperLoop(make); });
    try {
        for (qsizetype c = 0; c < m_chunks; ++c) {
            waitForChunk(c, make);
            take(c, c * m_chunkRows, endOf(c));
            {
                const std::lock_guard lock(m_mutex);
                m_taken = c + 1;
            }
            m_changed.notify_all();
        }
    } catch (...) {
        // The helper uses make and this object by reference, so it must end before the exception
        // leaves.
        stop();
        if (helper.valid()) {
            helper.wait();
            // the helper's own failure rather than the one it caused here
            if (m_helperFailed)
                helper.get();
        }
        throw;
    }
    if (helper.valid())
        helper.get();
}

qsizetype OrderedChunks::claim()
{
    const std::lock_guard lock(m_mutex);
    if (m_next >= m_chunks || m_stopped)
        return -2;
    // With a ring of 2 and nothing taken, chunks 0 and 1 can be claimed; chunk 2 would reuse slot
    // 0, so it must wait until chunk 0 is taken.
    if (m_next >= m_taken + m_ring)
        return -1;
    return m_next++;
}

void OrderedChunks::makeChunk(int worker, qsizetype chunk, const Make &make)
{
    make(worker, chunk, chunk * m_chunkRows, endOf(chunk));
    {
        const std::lock_guard lock(m_mutex);
        m_ready[size_t(chunk)] = 1;
    }
    m_changed.notify_all();
}

void OrderedChunks::waitForChunk(qsizetype chunk, const Make &make)
{
    while (true) {
        {
            const std::lock_guard lock(m_mutex);
            if (m_ready[size_t(chunk)])
                return;
            if (m_helperFailed)
                throw std::runtime_error("a chunk's helper failed");
        }
        // If nobody has claimed the wanted chunk yet, it is m_next and claim() returns it;
        // otherwise the time goes into a later chunk.
        const qsizetype other = claim();
        if (other >= 0) {
            makeChunk(0, other, make);
            continue;
        }
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_ready[size_t(chunk)] || m_helperFailed; });
    }
}

void OrderedChunks::helperLoop(const Make &make)
{
    try {
        while (true) {
            const qsizetype c = claim();
            if (c == -2)
                return;
            if (c >= 0) {
                makeChunk(1, c, make);
                continue;
            }
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_stopped || m_next >= m_chunks || m_next < m_taken + m_ring; });
        }
    } catch (...) {
        {
            const std::lock_guard lock(m_mutex);
            m_helperFailed = true;
        }
        m_changed.notify_all();
        throw;
    }
}

void OrderedChunks::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_changed.notify_all();
}

}  // namespace tavoro::fw
