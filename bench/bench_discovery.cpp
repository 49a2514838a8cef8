// Discovery computations over large catalogues. Aims: genre browse indexes over 200,000 films
// and 50,000 shows under 1 s on one core (from memory and from the canonical files); 500
// trending titles matched against 200,000 films under 100 ms; a 60-credit filmography matched
// under 10 ms; because-you-watched rows for 500 history entries against 200,000 films under
// 100 ms once TMDB's answers are at hand.
#include "catalog_bench_data.h"
#include "core/catalog_build/catalog_build_lines.h"
#include "core/discovery/because_you_watched.h"
#include "core/discovery/person_catalog_matches.h"
#include "core/discovery/trending_match.h"
#include "core/models/catalog_title_match_key.h"
#include "core/models/title_normalization.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tavoro;

namespace {

template<typename T>
T benchRun(QCoro::Task<T> task)
{
    std::optional<T> out;
    auto wrap = [](QCoro::Task<T> t, std::optional<T> &o) -> QCoro::Task<> { o = co_await std::move(t); };
    auto running = wrap(std::move(task), out);
    while (!out)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return std::move(*out);
}

const QList<Movie> &films()
{
    static const QList<Movie> movies = [] {
        QList<Movie> m = catalogbench::generateMovies(200000);
        // the canonical files carry each title's match key
        for (qsizetype i = 0; i < m.size(); ++i) {
            m[i].streamId = i + 1;
            m[i].titleMatchKey = CatalogTitleMatchKey::build(m[i].name, m[i].year);
        }
        return m;
    }();
    return movies;
}


// Titles taken from the catalogue (every third one), as TMDB would list them.
QList<TmdbMovie> tmdbFromCatalogue(int count, int stride)
{
    QList<TmdbMovie> out;
    for (int i = 0; i < count; ++i) {
        const Movie &m = films()[(i * stride) % films().size()];
        TmdbMovie t;
        t.id = 100000 + i;
        t.title = normalizeVodTitle(m.name).title;
        t.releaseDate = m.year.value_or(QString()) + QStringLiteral("-01-01");
        out.append(t);
    }
    return out;
}

} // namespace

QList<Series> shows()
{
    QList<Series> series = catalogbench::generateSeries(50000);
    for (Series &s : series)
        s.titleMatchKey = CatalogTitleMatchKey::build(s.name, s.year);
    return series;
}

// From records in memory (the fallback when there is no canonical file).
static void BM_GenreBrowseIndexes(benchmark::State &state)
{
    const QList<Series> series = shows();
    const QList<Movie> &movieList = films(); // generated before timing starts
    for (auto _ : state) {
        auto movies = movieMatchIndex(movieList);
        auto shows = seriesMatchIndex(series);
        benchmark::DoNotOptimize(movies);
        benchmark::DoNotOptimize(shows);
    }
}
BENCHMARK(BM_GenreBrowseIndexes)->Unit(benchmark::kMillisecond)->Iterations(2);

template<typename T, typename Append>
void writeScoringFile(const QString &path, const QList<T> &records, Append append)
{
    QByteArray out;
    for (const T &r : records) {
        append(out, r, std::nullopt);
        out += '\n';
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(out);
}

// As the worker builds them, one kind after the other on one thread: from the scoring files the
// catalogue build writes beside the canonical files (Arg 1), or from the canonical files alone
// when there is none (Arg 0).
static void BM_GenreBrowseIndexesFromDisk(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString moviePath = dir.filePath(QStringLiteral("movies.jsonl"));
    const QString seriesPath = dir.filePath(QStringLiteral("series.jsonl"));
    const QString movieScoring = dir.filePath(QStringLiteral("movies.scoring.jsonl"));
    const QString seriesScoring = dir.filePath(QStringLiteral("series.scoring.jsonl"));
    const QList<Series> seriesList = shows();
    catalogbench::writeJsonlRecords(moviePath, films());
    catalogbench::writeJsonlRecords(seriesPath, seriesList);
    if (state.range(0)) {
        writeScoringFile(movieScoring, films(), &catalogbuild::appendMovieScoringLine);
        writeScoringFile(seriesScoring, seriesList, &catalogbuild::appendSeriesScoringLine);
    }
    for (auto _ : state) {
        auto movies = _movieIndexFromDisk(movieScoring, moviePath, {});
        auto series = _showIndexFromDisk(seriesScoring, seriesPath, {});
        benchmark::DoNotOptimize(movies);
        benchmark::DoNotOptimize(series);
    }
    state.counters["films"] = double(movieMatchRecordsFromDisk(moviePath, movieScoring, {}).size());
}
BENCHMARK(BM_GenreBrowseIndexesFromDisk)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2);

// 500 trending titles through the worker's matcher, with the profile's languages checked.
static void BM_MatchTrendingAgainstFilms(benchmark::State &state)
{
    const CatalogMovieTitleMatchIndex index = movieMatchIndex(films());
    const QJsonArray payload = _trendingMovieMatchPayload(tmdbFromCatalogue(500, 397), {});
    const QStringList languages{QStringLiteral("fr"), QStringLiteral("en")};
    qsizetype matched = 0;
    for (auto _ : state) {
        matched = matchTrendingMoviesWith(index, payload, languages).size();
        benchmark::DoNotOptimize(matched);
    }
    state.counters["matched"] = double(matched);
}
BENCHMARK(BM_MatchTrendingAgainstFilms)->Unit(benchmark::kMillisecond);

static void BM_PersonFilmography(benchmark::State &state)
{
    const CatalogMovieTitleMatchIndex index = movieMatchIndex(films());
    QList<QJsonObject> credits;
    for (const TmdbMovie &t : tmdbFromCatalogue(60, 3331))
        credits.append(QJsonObject{{"media_type", "movie"}, {"id", double(t.id)}, {"title", t.title},
                                   {"release_date", *t.releaseDate}, {"vote_count", double(t.id % 977)}});
    const CreditFinder<Movie> finder = [&index](const QString &key, const std::optional<QString> &year) {
        return index.findMatch(key, year, false);
    };
    for (auto _ : state) {
        int found = 0;
        for (const QJsonObject &credit : _rankCredits(credits))
            if (_matchCredit(credit, finder))
                ++found;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_PersonFilmography)->Unit(benchmark::kMicrosecond);

static void BM_BecauseYouWatchedRows(benchmark::State &state)
{
    QList<DiscoveryHistoryEntry> history;
    for (int i = 0; i < 500; ++i) {
        const Movie &m = films()[(i * 211) % films().size()];
        history.append({m.streamId, m.name, 0.2 + (i % 8) / 10.0, 2'000'000 - i, QStringLiteral("movie")});
    }
    // each seed's answer at hand, as after the recommendation cache has them
    BecauseYouWatchedSeams seams;
    seams.fetchSeedRecs = [](DiscoveryHistoryEntry seed) -> QCoro::Task<std::optional<SeedRecs>> {
        co_return SeedRecs{seed, seed.id + 500000, tmdbFromCatalogue(20, int(seed.id % 1000) + 7), {}};
    };
    seams.matchMovies = [](QList<TmdbMovie> tmdb) -> QCoro::Task<QList<MatchedRecommendedMovie>> {
        static const CatalogMovieTitleMatchIndex index = movieMatchIndex(films());
        QList<MatchedRecommendedMovie> out;
        for (const TmdbMovie &t : tmdb)
            if (auto hit = matchTmdbMovieToIndex(index, t))
                out.append({t, *hit});
        co_return out;
    };
    seams.matchShows = [](QList<TmdbShow>) -> QCoro::Task<QList<MatchedRecommendedShow>> { co_return QList<MatchedRecommendedShow>{}; };
    benchRun(seams.matchMovies({})); // the index is built once, as the genre browse index is kept
    for (auto _ : state) {
        const BecauseYouWatchedResult result = benchRun(computeBecauseYouWatchedRows(history, {QStringLiteral("en")}, seams));
        state.counters["rows"] = result.rows.size();
    }
}
BENCHMARK(BM_BecauseYouWatchedRows)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
