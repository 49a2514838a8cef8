/*
 * Runs a pass that splits rows into chunks, lets worker 0 and an optional helper, worker 1, fill
 * them, and drains the filled buffers in row order. The parameterised test compares the drained
 * bytes with those of a plain loop while one worker or the other is slowed. The remaining tests
 * throw from the fill or the drain callback and check that the exception comes out of run and that
 * work stops early.
 */
#include "core/catalog_build/ordered_chunk_pass.h"

#include "case_names.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using namespace tavoro;

namespace {

// What one thread makes: row r gives "r;" to the first output and, for even rows, "<r>" to the
// second.
std::vector<QByteArray> rowsOnOneThread(qsizetype rows)
{
    // Three rows give "0;1;2;" and "<0><2>". The two outputs grow at different rates, so a mix-up
    // between them or a chunk out of order shows in the bytes.
    std::vector<QByteArray> out(2);
    for (qsizetype r = 0; r < rows; ++r) {
        out[0] += QByteArray::number(r) + ';';
        if (r % 2 == 0)
            out[1] += '<' + QByteArray::number(r) + '>';
    }
    return out;
}

struct ChunkPassCase {
    const char *name;
    qsizetype rows;
    qsizetype chunkRows;
    bool withHelper;
    // which worker's chunks take longer, so the other runs ahead (-1: neither)
    int slowWorker;
};

class OrderedChunkPassOrder : public ::testing::TestWithParam<ChunkPassCase> {};

}  // namespace

TEST_P(OrderedChunkPassOrder, DrainsWhatOneThreadMakesInRowOrder)
{
    const ChunkPassCase c = GetParam();
    std::vector<QByteArray> drained(2);
    std::atomic<int> helperChunks{0};
    OrderedChunkPass pass(c.rows, c.chunkRows, 2);
    pass.run(
        c.withHelper,
        [&](int worker, qsizetype from, qsizetype to, std::vector<QByteArray> &out) {
            // Rows are appended below, so a buffer still holding an earlier chunk would drain
            // those rows twice. The assertion returns from this callback only; the pass itself
            // goes on.
            ASSERT_TRUE(out[0].isEmpty() && out[1].isEmpty());
            if (worker == 1)
                ++helperChunks;
            if (worker == c.slowWorker)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            for (qsizetype r = from; r < to; ++r) {
                out[0] += QByteArray::number(r) + ';';
                if (r % 2 == 0)
                    out[1] += '<' + QByteArray::number(r) + '>';
            }
        },
        [&](const std::vector<QByteArray> &bytes) {
            // A plain append with no lock or sorting: the final comparison holds only if chunks
            // arrive one at a time and in row order.
            drained[0] += bytes[0];
            drained[1] += bytes[1];
        });
    EXPECT_EQ(drained, rowsOnOneThread(c.rows));
    if (!c.withHelper)
        EXPECT_EQ(helperChunks.load(), 0);
    // a slow first worker leaves most chunks to the helper, which must wait for the window
    if (c.slowWorker == 0)
        EXPECT_GT(helperChunks.load(), 0);
}

// The slowed cases have 600 / 5 = 120 chunks, enough for one worker to get far ahead of the other.
INSTANTIATE_TEST_SUITE_P(Cases, OrderedChunkPassOrder,
                         ::testing::Values(ChunkPassCase{"NoRows", 0, 4, true, -1},
                                           ChunkPassCase{"PartOfAChunk", 3, 4, true, -1},
                                           ChunkPassCase{"OneWholeChunk", 4, 4, true, -1},
                                           ChunkPassCase{"ShortLastChunk", 1001, 7, true, -1},
                                           ChunkPassCase{"NoHelper", 1001, 7, false, -1},
                                           ChunkPassCase{"HelperRunsAhead", 600, 5, true, 0},
                                           ChunkPassCase{"HelperLags", 600, 5, true, 1}),
                         ::tavoro::testing::namedBy([](const ChunkPassCase &c) { return std::string(c.name); }));

TEST(OrderedChunkPass, HelperFailureIsThrownAfterItStopped)
{
    OrderedChunkPass pass(1000, 10, 1);
    qsizetype drainedChunks = 0;
    EXPECT_THROW(pass.run(
                     true,
                     [](int worker, qsizetype from, qsizetype, std::vector<QByteArray> &) {
                         // 1000 rows in tens make 100 chunks, and the helper throws on any chunk
                         // from the eleventh on (from = 100). Worker 0 never throws; its sleep
                         // keeps it from finishing the rows before the helper reaches such a
                         // chunk.
                         if (worker == 1 && from >= 100)
                             throw std::logic_error("bad row");
                         if (worker == 0)
                             std::this_thread::sleep_for(std::chrono::milliseconds(1));
                     },
                     [&](const std::vector<QByteArray> &) { ++drainedChunks; }),
                 std::logic_error);
    // The chunk that threw is never drained, so the count must stay below 100.
    EXPECT_LT(drainedChunks, 100);
}

TEST(OrderedChunkPass, DrainFailureStopsTheHelper)
{
    OrderedChunkPass pass(1000, 10, 1);
    // Atomic because both workers count here. It is a local captured by reference, so the helper
    // must have stopped by the time run throws; otherwise the load below could miss a later
    // increment.
    std::atomic<int> filled{0};
    EXPECT_THROW(pass.run(
                     true,
                     [&](int, qsizetype, qsizetype, std::vector<QByteArray> &) { ++filled; },
                     [](const std::vector<QByteArray> &) { throw std::runtime_error("disk full"); }),
                 std::runtime_error);
    // the helper went no further than the window past the first chunk
    EXPECT_LE(filled.load(), 1 + 16 + 1);
}
