// Reading and updating large cell families: a catalogue screen keys one cell per stream id.
#include "framework/cell_list_model.h"
#include "framework/cells.h"

#include <benchmark/benchmark.h>

using namespace tavoro;

namespace {

class BenchProgressNotifier : public fw::FamilyNotifier<int, int> {
public:
    int build(const int &id) override { return id; }
    void set(int v) { setState(v); }
};

class BenchCounterNotifier : public fw::Notifier<int> {
public:
    int build() override { return 0; }
    void set(int v) { setState(v); }
};

const fw::NotifierProviderFamily<BenchProgressNotifier> benchProgressProvider;
const fw::NotifierProvider<BenchCounterNotifier> benchEpochProvider;
const fw::ProviderFamily<int, int> benchDerivedProvider([](fw::Ref &ref, const int &id) { return id + ref.watch(benchEpochProvider); });
const fw::ProviderFamily<int, int> benchPlainProvider([](fw::Ref &, const int &id) { return id * 2; });

struct BenchListRow {
    int streamId;
    QString name;
    bool operator==(const BenchListRow &) const = default;
};

class BenchListNotifier : public fw::Notifier<std::vector<BenchListRow>> {
public:
    std::vector<BenchListRow> build() override { return {}; }
    void set(std::vector<BenchListRow> rows) { setState(std::move(rows)); }
};
const fw::NotifierProvider<BenchListNotifier> benchListProvider;

} // namespace

// Reads of existing, up-to-date members (the hot path of every view).
static void BM_FamilyReadClean(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    fw::ProviderContainer c;
    for (int i = 0; i < n; ++i)
        c.read(benchPlainProvider(i));
    for (auto _ : state) {
        long sum = 0;
        for (int i = 0; i < n; ++i)
            sum += c.read(benchPlainProvider(i));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FamilyReadClean)->Arg(10000);

// Creating a whole family in a fresh container.
static void BM_FamilyCreate(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        fw::ProviderContainer c;
        for (int i = 0; i < n; ++i)
            benchmark::DoNotOptimize(c.read(benchPlainProvider(i)));
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FamilyCreate)->Arg(10000);

// Setting the state of every member while each has a listener (a bound view).
static void BM_FamilyUpdateListened(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    fw::ProviderContainer c;
    std::vector<fw::Subscription> subs;
    long notified = 0;
    for (int i = 0; i < n; ++i)
        subs.push_back(c.listen(benchProgressProvider(i), [&notified](const int &) { ++notified; }));
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < n; ++i)
            c.read(benchProgressProvider(i).notifier()).set(i + round);
    }
    benchmark::DoNotOptimize(notified);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FamilyUpdateListened)->Arg(10000);

// One source watched by every member: a change rebuilds and notifies them all.
static void BM_FamilyFanOutRebuild(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    fw::ProviderContainer c;
    std::vector<fw::Subscription> subs;
    long notified = 0;
    for (int i = 0; i < n; ++i)
        subs.push_back(c.listen(benchDerivedProvider(i), [&notified](const int &) { ++notified; }));
    int round = 0;
    for (auto _ : state)
        c.read(benchEpochProvider.notifier()).set(++round);
    benchmark::DoNotOptimize(notified);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FamilyFanOutRebuild)->Arg(10000);

// A bound list model following a channel list in which one row is renamed, one added and one
// removed per update: the keyed diff against the rows the view holds.
static void BM_CellListModelKeyedUpdate(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<BenchListRow> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back({i, QStringLiteral("Channel %1").arg(i)});
    fw::ProviderContainer c;
    auto &list = c.read(benchListProvider.notifier());
    list.set(rows);
    fw::CellListModel model;
    model.bind(benchListProvider, [](const BenchListRow &r) { return r.streamId; },
               {{"name", [](const BenchListRow &r) { return r.name; }},
                {"streamId", [](const BenchListRow &r) { return r.streamId; }}},
               c);
    int round = 0;
    for (auto _ : state) {
        ++round;
        rows[round % n].name = QStringLiteral("Renamed %1").arg(round);
        rows.erase(rows.begin() + (round * 7) % n);
        rows.insert(rows.begin() + (round * 13) % n, {n + round, QStringLiteral("New %1").arg(round)});
        list.set(rows);
    }
    benchmark::DoNotOptimize(model.rowCount());
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CellListModelKeyedUpdate)->Arg(10000);

BENCHMARK_MAIN();
