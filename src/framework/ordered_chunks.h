#pragma once

// One pass over rows cut into chunks, which this thread and a helper make (each taking the next
// free chunk) while this thread takes the made chunks in row order: what comes out is what one
// thread would have made, and both threads stay busy to the end. At most `window` chunks are made
// ahead of the one taken next; the caller keeps chunk c's results in its slot c % slots().

#include <QtGlobal>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace tavoro::fw {

class OrderedChunks {
public:
    // Makes rows [from, to) of a chunk; worker is 0 on the calling thread and 1 on the helper, for
    // state a worker reuses from chunk to chunk.
    using Make = std::function<void(int worker, qsizetype chunk, qsizetype from, qsizetype to)>;
    // Takes a made chunk, chunk after chunk in row order, on the calling thread.
    using Take = std::function<void(qsizetype chunk, qsizetype from, qsizetype to)>;

    OrderedChunks(qsizetype rows, qsizetype chunkRows, qsizetype window);
    OrderedChunks(const OrderedChunks &) = delete;
    OrderedChunks &operator=(const OrderedChunks &) = delete;

    qsizetype chunks() const { return m_chunks; }
    qsizetype slots() const { return m_ring; }

    // Without a helper, or with a single chunk, every chunk is made on this thread. A failure of
    // either thread is thrown here once the helper has stopped.
    void run(bool withHelper, const Make &make, const Take &take);

private:
    // The next chunk whose slot is free, or -1 (the window is full) or -2 (none left).
    qsizetype claim();
    void makeChunk(int worker, qsizetype chunk, const Make &make);
    void waitForChunk(qsizetype chunk, const Make &make);
    void helperLoop(const Make &make);
    void stop();
    qsizetype endOf(qsizetype chunk) const { return std::min(m_rows, (chunk + 1) * m_chunkRows); }

    const qsizetype m_rows;
    const qsizetype m_chunkRows;
    const qsizetype m_chunks;
    const qsizetype m_ring;
    std::vector<char> m_ready;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    qsizetype m_next{0};
    qsizetype m_taken{0};
    bool m_stopped{false};
    bool m_helperFailed{false};
};

}  // namespace tavoro::fw
