#include "core/catalog_build/kept_record_ids.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <set>

using namespace tavoro;

namespace {

// Ids of every kind a raw file may hold, repeated: an id is new exactly once, wherever it falls
// (a bit of the dense range, either side of its bound, or the table), and the bits grow past
// many words.
TEST(KeptRecordIds, EachIdIsNewExactlyOnce)
{
    struct Case {
        const char *name;
        qsizetype expected;
        std::function<qint64(std::mt19937 &)> id;
    };
    // the dense range of an expectation of 1000 records
    constexpr qint64 bound = 1000 * 64 + (qint64(1) << 20);
    const std::vector<Case> cases = {
        {"small dense", 1000, [](std::mt19937 &rng) { return qint64(1 + rng() % 4000); }},
        {"dense past the estimate", 10, [](std::mt19937 &rng) { return qint64(1 + rng() % 300000); }},
        {"around the bound", 1000, [](std::mt19937 &rng) { return bound - 40 + qint64(rng() % 80); }},
        {"large", 1000,
         [](std::mt19937 &rng) { return qint64(1) << 40 | qint64(rng() % 5000) << 20; }},
        {"negative and extreme", 1000,
         [](std::mt19937 &rng) {
             static const qint64 extremes[] = {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(),
                                               -1, 1, 63, 64, 65};
             return rng() % 4 ? -qint64(1 + rng() % 3000) : extremes[rng() % std::size(extremes)];
         }},
        {"mixed", 0,
         [](std::mt19937 &rng) {
             switch (rng() % 3) {
             case 0: return qint64(1 + rng() % 2000000);
             case 1: return qint64(rng()) << 24;
             default: return -qint64(rng() % 100000);
             }
         }},
    };
    for (const Case &c : cases) {
        std::mt19937 rng(5);
        KeptRecordIds ids(c.expected);
        std::set<qint64> reference;
        for (int n = 0; n < 60000; ++n) {
            const qint64 id = c.id(rng);
            if (id == 0)
                continue;
            ASSERT_EQ(ids.add(id), reference.insert(id).second) << c.name << " id " << id;
        }
        EXPECT_GE(reference.size(), 80u) << c.name;
    }
}

}  // namespace
