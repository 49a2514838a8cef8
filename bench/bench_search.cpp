// Query time of the catalogue search worker over 100,000 loaded titles (target: under 16 ms).
#include "core/search/catalog_search_worker.h"

#include <QCoreApplication>
#include <QEventLoop>

#include "bench_wait.h"

#include <benchmark/benchmark.h>

using namespace tavoro;

namespace {

// The three words are the base-16 digits of i, so word triples recur every 4,096 titles, but the
// year has a cycle of 75, which shares no factor with 4,096. Title 0 is "dark dark dark (1950)"
// and title 4096 is "dark dark dark (1996)", so all 100,000 titles differ.
QStringList benchTitles(int count)
{
    static const char *words[] = {"dark", "night", "return", "king", "lost", "city", "star", "blood",
                                  "ocean", "shadow", "fire", "winter", "empire", "ghost", "river", "storm"};
    QStringList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("%1 %2 %3 (%4)").arg(words[i % 16], words[(i / 16) % 16], words[(i / 256) % 16]).arg(1950 + i % 75);
    return out;
}

void BM_SearchWorkerQuery100k(benchmark::State &state, const char *query)
{
    // Static, because the library may call this function several times per benchmark; the three
    // queries share one worker and one title list.
    static CatalogSearchWorker worker;
    static const QStringList titles = benchTitles(100000);
    auto identity = [](const QString &s) { return s; };
    // Runs before the timed loop, so first-use costs stay out of the figures.
    benchWait(worker.filter<QString>(1, titles, identity, 60, QStringLiteral("warmup")));
    for (auto _ : state) {
        auto hits = benchWait(worker.filter<QString>(1, titles, identity, 60, QString::fromUtf8(query)));
        benchmark::DoNotOptimize(hits);
    }
}

} // namespace

// "riv" is an unfinished "river"; the next query misspells both words, and the last matches no
// generated word.
BENCHMARK_CAPTURE(BM_SearchWorkerQuery100k, prefix, "shadow riv")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchWorkerQuery100k, typo, "shadwo rivr")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchWorkerQuery100k, nohit, "zzqxv")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Exists before the first benchmark run constructs the static worker.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
