// Worker time of one AI search's crossing with the catalogue: 50 suggestions (films, shows and
// channels) looked up in the resident catalogues of 200,000 films, 50,000 series and 100,000
// channels as the search asks for them (top 12 per title key, top 30 per channel key, then the
// theme's channels), each answer matched to its suggestion (target: under 30 ms in all). Searches
// score only the keys their words can be in (the catalogues' word indexes, made as they load).
#include "core/ai_search/ai_search_crossing.h"
#include "core/ai_search/ai_suggestion_matching.h"
#include "core/search/home_search_worker_state.h"

#include "search_index_bench_data.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace tavoro;

namespace {

struct Catalogues {
    QTemporaryDir dir;
    SearchIndexConfig config;
    QList<AiSuggestion> suggestions;
    Catalogues()
    {
        config = bench::writeSearchCatalogues(dir);
        // 30 films, 10 shows (half under a title the catalogue does not hold), 10 channels
        for (int i = 0; i < 50; ++i) {
            AiSuggestion s;
            const int at = 1 + i * 997;
            s.kind = i < 30 ? AiSuggestionKind::movie : i < 40 ? AiSuggestionKind::series : AiSuggestionKind::channel;
            s.title = i % 2 ? QStringLiteral("Unknown Title %1").arg(i) : bench::searchTitleAt(at);
            s.originalTitle = bench::searchTitleAt(at);
            s.year = s.kind == AiSuggestionKind::channel ? 0 : 1950 + at % 75;
            suggestions.append(s);
        }
    }
};

Catalogues &catalogues()
{
    static Catalogues c;
    return c;
}

QList<QJsonObject> ask(HomeSearchWorkerState &worker, const QString &kind, const QString &key, int limit)
{
    HomeSearchRequest request{.config = catalogues().config, .operation = HomeSearchOperation::query, .kind = kind, .query = key,
                              .maxResults = limit};
    QList<QJsonObject> out;
    for (const HomeSearchHit &hit : worker.handle(request).hits)
        out.append(hit.record);
    return out;
}

bool matched(const AiSuggestion &s, const QList<QJsonObject> &records, const QStringList &languages)
{
    if (s.kind == AiSuggestionKind::movie) {
        QList<Movie> candidates;
        for (const QJsonObject &record : records)
            candidates.append(Movie::fromJson(record));
        return matchAiSuggestion(s, candidates, [](const Movie &m) -> const QString & { return m.name; }, languages).has_value();
    }
    QList<Series> candidates;
    for (const QJsonObject &record : records)
        candidates.append(Series::fromJson(record));
    return matchAiSuggestion(s, candidates, [](const Series &m) -> const QString & { return m.name; }, languages).has_value();
}

// The theme's channels, 12 as the search service asks for them.
HomeSearchRequest themedRequest()
{
    return {.config = catalogues().config, .operation = HomeSearchOperation::thematic, .kind = searchkind::live, .maxResults = 12,
            .phrases = aicrossing::thematicPhrases(QStringLiteral("dark city nights"), catalogues().suggestions)};
}

void BM_AiSearchCrossing(benchmark::State &state)
{
    static HomeSearchWorkerState worker;
    HomeSearchRequest warm{.config = catalogues().config, .operation = HomeSearchOperation::warm};
    while (worker.handle(warm).warmContinues) {
    }
    // the channels' brand keys are made on the first thematic search (BM_AiSearchFirstThematic)
    worker.handle(themedRequest());
    const QStringList languages{QStringLiteral("en")};
    for (auto _ : state) {
        int found = 0;
        for (const AiSuggestion &s : catalogues().suggestions) {
            if (s.kind == AiSuggestionKind::channel) {
                for (const QString &key : aiChannelLookupKeys(s))
                    found += int(ask(worker, searchkind::live, key, 30).size());
                continue;
            }
            const QString kind = s.kind == AiSuggestionKind::movie ? searchkind::movies : searchkind::series;
            for (const QString &key : aiSuggestionLookupKeys(s)) {
                const QList<QJsonObject> records = ask(worker, kind, key, 12);
                if (matched(s, records, languages)) {
                    ++found;
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(worker.handle(themedRequest()));
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_AiSearchCrossing)->Unit(benchmark::kMillisecond);

// The first thematic search after the live catalogue loads, which makes its brand keys.
void BM_AiSearchFirstThematic(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto worker = std::make_unique<HomeSearchWorkerState>();
        HomeSearchRequest load{.config = catalogues().config, .operation = HomeSearchOperation::query, .kind = searchkind::live,
                               .query = QStringLiteral("x"), .maxResults = 1};
        worker->handle(load);
        state.ResumeTiming();
        benchmark::DoNotOptimize(worker->handle(themedRequest()));
        state.PauseTiming();
        worker.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AiSearchFirstThematic)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
