// Worker time of one keystroke of the home search over the resident catalogues of 200,000 films,
// 50,000 series and 100,000 channels, all three kinds asked as the home page asks them (target:
// the worst keystroke under 8 ms of worker time), and the load of those index files.
#include "core/search/home_search_worker_state.h"

#include "search_index_bench_data.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tavoro;

namespace {

// Ties the generated index files to the directory that holds them: QTemporaryDir deletes its
// folder when destroyed, so config is usable only while this object lives.
struct Catalogues {
    QTemporaryDir dir;
    SearchIndexConfig config;
    Catalogues()
    {
        config = bench::writeSearchCatalogues(dir);
    }
};

// Writes the catalogues on the first call and hands the same set to every later caller, so the
// costly generation happens once per process.
Catalogues &catalogues()
{
    static Catalogues c;
    return c;
}

void BM_HomeSearchKeystroke(benchmark::State &state, const char *query)
{
    // Static because the library may call this function several times per query to settle the
    // iteration count; the loaded indexes carry over between those calls and between queries.
    static HomeSearchWorkerState worker;
    const SearchIndexConfig &config = catalogues().config;
    HomeSearchRequest warm{.config = config, .operation = HomeSearchOperation::warm};
    // Warming goes in steps, each reply telling whether more remain; finishing them here keeps
    // loading out of the timed loop.
    while (worker.handle(warm).warmContinues) {
    }
    for (auto _ : state) {
        // One iteration is the sum of three queries, asking for at most 80 + 80 + 10 = 170
        // results.
        for (const auto &[kind, limit] : {std::pair{searchkind::movies, 80}, std::pair{searchkind::series, 80},
                                          std::pair{searchkind::live, 10}}) {
            HomeSearchRequest request{.config = config, .operation = HomeSearchOperation::query, .kind = kind,
                                      .query = QString::fromUtf8(query), .maxResults = limit};
            auto reply = worker.handle(request);
            benchmark::DoNotOptimize(reply);
        }
    }
}

void BM_HomeSearchLoadCatalogues(benchmark::State &state)
{
    for (auto _ : state) {
        // A fresh worker each time, so no index is already in memory; its destruction is timed
        // too.
        HomeSearchWorkerState worker;
        HomeSearchRequest warm{.config = catalogues().config, .operation = HomeSearchOperation::warm};
        while (worker.handle(warm).warmContinues) {
        }
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_HomeSearchKeystroke, oneLetter, "s")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HomeSearchKeystroke, twoLetters, "sh")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HomeSearchKeystroke, prefix, "shadow riv")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HomeSearchKeystroke, typo, "shadwo rivr")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HomeSearchKeystroke, nohit, "zzqxv")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeSearchLoadCatalogues)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
