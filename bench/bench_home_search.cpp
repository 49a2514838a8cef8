// Worker time of one keystroke of the home search over the resident catalogues of 200,000 films,
// 50,000 series and 100,000 channels, all three kinds asked as the home page asks them (target:
// the worst keystroke under 8 ms of worker time), and the load of those index files.
#include "core/search/home_search_worker_state.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tavoro;

namespace {

const char *const kWords[] = {"dark", "night", "return", "king", "lost", "city", "star", "blood",
                              "ocean", "shadow", "fire", "winter", "empire", "ghost", "river", "storm"};

void writeIndex(const QString &path, int count, const char *idKey, const char *prefix)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        out += QStringLiteral("{\"%1\":%2,\"name\":\"%3%4 %5 %6 (%7)\",\"category_id\":\"%8\"}\n")
                   .arg(QLatin1String(idKey))
                   .arg(i + 1)
                   .arg(QLatin1String(prefix), QLatin1String(kWords[i % 16]), QLatin1String(kWords[(i / 16) % 16]),
                        QLatin1String(kWords[(i / 256) % 16]))
                   .arg(1950 + i % 75)
                   .arg(i % 40)
                   .toUtf8();
        if (out.size() > (1 << 20)) {
            file.write(out);
            out.clear();
        }
    }
    file.write(out);
}

struct Catalogues {
    QTemporaryDir dir;
    SearchIndexConfig config;
    Catalogues()
    {
        config.signature = QStringLiteral("bench");
        config.moviesIndexPath = dir.filePath(QStringLiteral("movies.jsonl"));
        config.seriesIndexPath = dir.filePath(QStringLiteral("series.jsonl"));
        config.liveIndexPath = dir.filePath(QStringLiteral("live.jsonl"));
        writeIndex(*config.moviesIndexPath, 200000, "stream_id", "");
        writeIndex(*config.seriesIndexPath, 50000, "series_id", "");
        writeIndex(*config.liveIndexPath, 100000, "stream_id", "FR: ");
    }
};

Catalogues &catalogues()
{
    static Catalogues c;
    return c;
}

void BM_HomeSearchKeystroke(benchmark::State &state, const char *query)
{
    static HomeSearchWorkerState worker;
    const SearchIndexConfig &config = catalogues().config;
    HomeSearchRequest warm{.config = config, .operation = HomeSearchOperation::warm};
    while (worker.handle(warm).warmContinues) {
    }
    for (auto _ : state) {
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
