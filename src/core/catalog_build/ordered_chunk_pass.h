#pragma once

// One pass over rows cut into chunks, which this thread and a helper turn into bytes (each taking
// the next free chunk) while this thread hands the finished chunks on in row order: the output is
// what one thread would have made, and both cores stay busy to the end of the pass.

#include "framework/ordered_chunks.h"

#include <QByteArray>
#include <QtGlobal>

#include <functional>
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

    // Without a helper, or with a single chunk, every chunk is filled on this thread. A failure of
    // either thread is thrown here once the helper has stopped.
    void run(bool withHelper, const Fill &fill, const Drain &drain);

private:
    static constexpr qsizetype kWindow = 16;

    fw::OrderedChunks m_chunks;
    std::vector<std::vector<QByteArray>> m_slots;
};

}  // namespace tavoro
