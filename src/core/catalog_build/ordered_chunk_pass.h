#pragma once

// One pass over rows cut into chunks, which this thread and a helper turn into bytes (each taking
// the next free chunk) while this thread hands the finished chunks on in row order: the output is
// what one thread would have made, and both cores stay busy to the end of the pass.

#include <QByteArray>
#include <QtGlobal>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace tavoro {

class OrderedChunkPass {
public:
    // Fills out[k] (empty on entry) with the bytes of rows [from, to) for output k. worker is 0 on
    // the calling thread and 1 on the helper, for state a worker reuses from chunk to chunk.
    using Fill = std::function<void(int worker, qsizetype from, qsizetype to, std::vector<QByteArray> &out)>;
    // Takes a chunk's bytes, chunk after chunk in row order, on the calling thread.
    using Drain = std::function<void(const std::vector<QByteArray> &bytes)>;

    OrderedChunkPass(qsizetype rows, qsizetype chunkRows, size_t outputs);
    OrderedChunkPass(const OrderedChunkPass &) = delete;
    OrderedChunkPass &operator=(const OrderedChunkPass &) = delete;

    // Without a helper, or with a single chunk, every chunk is filled on this thread. A failure of
    // either thread is thrown here once the helper has stopped.
    void run(bool withHelper, const Fill &fill, const Drain &drain);

private:
    static constexpr qsizetype kWindow = 16;

    std::vector<QByteArray> &slot(qsizetype chunk) { return m_slots[size_t(chunk % m_ring)]; }
    // The next chunk whose slot is free, or -1 (the window is full) or -2 (none left).
    qsizetype claim();
    void fillChunk(int worker, qsizetype chunk, const Fill &fill);
    void waitForChunk(qsizetype chunk, const Fill &fill);
    void helperLoop(const Fill &fill);
    void stop();

    const qsizetype m_rows;
    const qsizetype m_chunkRows;
    const qsizetype m_chunks;
    const qsizetype m_ring;
    std::vector<std::vector<QByteArray>> m_slots;
    std::vector<char> m_ready;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    qsizetype m_next{0};
    qsizetype m_drained{0};
    bool m_stopped{false};
    bool m_helperFailed{false};
};

}  // namespace tavoro
