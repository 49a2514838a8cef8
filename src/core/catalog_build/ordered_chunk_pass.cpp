/*
 * Runs the pass over a ring of reusable output slots: workers fill a chunk's slot and the calling
 * thread drains it.
 */
#include "ordered_chunk_pass.h"

namespace tavoro {

OrderedChunkPass::OrderedChunkPass(qsizetype rows, qsizetype chunkRows, size_t outputs)
    : m_chunks(rows, chunkRows, kWindow)
    , m_slots(size_t(m_chunks.slots()), std::vector<QByteArray>(outputs))
{
}

void OrderedChunkPass::run(bool withHelper, const Fill &fill, const Drain &drain)
{
    const qsizetype ring = m_chunks.slots();
    m_chunks.run(
        withHelper,
        [&](int worker, qsizetype chunk, qsizetype from, qsizetype to) {
            // With a ring of 16, chunk 17 reuses chunk 1's slot, so chunk 1 must be drained before
            // 17 is filled.
            std::vector<QByteArray> &out = m_slots[size_t(chunk % ring)];
            for (QByteArray &bytes : out)
                bytes.resize(0);  // keeps the allocation for the slot's next chunk
            fill(worker, from, to, out);
        },
        [&](qsizetype chunk, qsizetype, qsizetype) { drain(m_slots[size_t(chunk % ring)]); });
}

}  // namespace tavoro
