// Box files: opening a large box and single appends (aims: open 100,000 entries < 150 ms,
// at least 200,000 single puts per second at page-cache speed).
#include "core/storage/box_file.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tavoro;

namespace {

constexpr int kEntries = 100000;

// benchValue(7) gives position 7, title "Some movie title 7" and watched false.
BoxValue benchValue(int i)
{
    // A small map, like a history entry or a cache record.
    return BoxValue::map({{BoxValue("position"), BoxValue(i)},
                          {BoxValue("title"), BoxValue(QStringLiteral("Some movie title %1").arg(i))},
                          {BoxValue("watched"), BoxValue(i % 2 == 0)}});
}

} // namespace

static void BM_OpenBoxOf100kEntries(benchmark::State &state)
{
    QTemporaryDir dir;
    {
        // The inner scope lets go of the filling box before the loop opens the same folder again,
        // and the filling stays outside the timed part.
        auto box = BoxFile::open(dir.path(), "bench");
        std::vector<std::pair<BoxKey, BoxValue>> entries;
        entries.reserve(kEntries);
        for (int i = 0; i < kEntries; ++i)
            entries.emplace_back(QStringLiteral("profile-id|movie_%1").arg(i), benchValue(i));
        box->putAll(entries);
    }
    for (auto _ : state) {
        auto box = BoxFile::open(dir.path(), "bench");
        // Using the length keeps the compiler from dropping the result of the open.
        benchmark::DoNotOptimize(box->length());
        // Letting go of the box is not part of opening it, so it happens off the clock and before
        // the next pass opens the folder.
        state.PauseTiming();
        box.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_OpenBoxOf100kEntries)->Unit(benchmark::kMillisecond);

static void BM_100kSinglePuts(benchmark::State &state)
{
    std::vector<QString> keys;
    keys.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i)
        keys.push_back(QStringLiteral("profile-id|movie_%1").arg(i));
    // Keys and the one shared value are made beforehand, so the inner loop measures puts and not
    // string building.
    const BoxValue value = benchValue(7);
    for (auto _ : state) {
        state.PauseTiming();
        // A new folder for each pass makes every put add a new key instead of replacing one from
        // the pass before.
        QTemporaryDir dir;
        auto box = BoxFile::open(dir.path(), "bench");
        state.ResumeTiming();
        for (const QString &key : keys)
            box->put(key, value);
        state.PauseTiming();
        box.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_100kSinglePuts)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
