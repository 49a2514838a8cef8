#include "ordered_chunk_pass.h"

#include <algorithm>
#include <future>
#include <stdexcept>

namespace tavoro {

OrderedChunkPass::OrderedChunkPass(qsizetype rows, qsizetype chunkRows, size_t outputs)
    : m_rows(std::max<qsizetype>(rows, 0))
    , m_chunkRows(std::max<qsizetype>(chunkRows, 1))
    , m_chunks((m_rows + m_chunkRows - 1) / m_chunkRows)
    , m_ring(std::max<qsizetype>(std::min(m_chunks, kWindow), 1))
    , m_slots(size_t(m_ring), std::vector<QByteArray>(outputs))
    , m_ready(size_t(m_chunks))
{
}

void OrderedChunkPass::run(bool withHelper, const Fill &fill, const Drain &drain)
{
    std::future<void> helper;
    if (withHelper && m_chunks > 1)
        helper = std::async(std::launch::async, [this, &fill] { helperLoop(fill); });
    try {
        for (qsizetype c = 0; c < m_chunks; ++c) {
            waitForChunk(c, fill);
            drain(slot(c));
            {
                const std::lock_guard lock(m_mutex);
                m_drained = c + 1;
            }
            m_changed.notify_all();
        }
    } catch (...) {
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

qsizetype OrderedChunkPass::claim()
{
    const std::lock_guard lock(m_mutex);
    if (m_next >= m_chunks || m_stopped)
        return -2;
    if (m_next >= m_drained + m_ring)
        return -1;
    return m_next++;
}

void OrderedChunkPass::fillChunk(int worker, qsizetype chunk, const Fill &fill)
{
    std::vector<QByteArray> &out = slot(chunk);
    for (QByteArray &bytes : out)
        bytes.resize(0);  // keeps the allocation for the slot's next chunk
    const qsizetype from = chunk * m_chunkRows;
    fill(worker, from, std::min(m_rows, from + m_chunkRows), out);
    {
        const std::lock_guard lock(m_mutex);
        m_ready[size_t(chunk)] = 1;
    }
    m_changed.notify_all();
}

void OrderedChunkPass::waitForChunk(qsizetype chunk, const Fill &fill)
{
    while (true) {
        {
            const std::lock_guard lock(m_mutex);
            if (m_ready[size_t(chunk)])
                return;
            if (m_helperFailed)
                throw std::runtime_error("a chunk's helper failed");
        }
        const qsizetype other = claim();
        if (other >= 0) {
            fillChunk(0, other, fill);
            continue;
        }
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_ready[size_t(chunk)] || m_helperFailed; });
    }
}

void OrderedChunkPass::helperLoop(const Fill &fill)
{
    try {
        while (true) {
            const qsizetype c = claim();
            if (c == -2)
                return;
            if (c >= 0) {
                fillChunk(1, c, fill);
                continue;
            }
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_stopped || m_next >= m_chunks || m_next < m_drained + m_ring; });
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

void OrderedChunkPass::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_changed.notify_all();
}

}  // namespace tavoro
