// The home page's data over a large profile: 200,000 films and 50,000 shows.
// Aims: continue watching for 300 history entries under 20 ms; the genre rails scored and built
// for 500 history entries under 50 ms (the items already read, as the worker holds them); the home rows of a warm profile (genre rails from their
// result file, because-you-watched rows, trending and genre rows from the cache) under 200 ms.

#include "bench_wait.h"
#include "catalog_bench_data.h"
#include "core/caches/derived_result_caches.h"
#include "core/catalog_state/watch_history_notifier.h"
#include "core/catalog_store/catalog_disk_store.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/discovery/home_genre_computation.h"
#include "core/history/watch_history_store.h"
#include "core/home/continue_watching.h"
#include "core/home/home_because_you_watched.h"
#include "core/home/home_genre_disk_result.h"
#include "core/home/home_genre_recommendations.h"
#include "core/home/home_trending.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage.h"
#include "core/storage/local_storage_provider.h"
#include "framework/secret_store.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace tavoro;

const QString kBenchProfile = QStringLiteral("bench");
const char *kGenres[] = {"Action", "Comedy", "Drama", "Thriller", "Horror", "Science Fiction", "Romance", "Crime",
                         "Animation", "Documentary", "Action, Adventure", "Drama / Romance"};

QList<Movie> filmsWithGenres(int count)
{
    QList<Movie> films = catalogbench::generateMovies(count);
    for (qsizetype i = 0; i < films.size(); ++i) {
        films[i].genre = QString::fromLatin1(kGenres[i % 12]);
        films[i].rating = double(i % 90) / 10.0;
    }
    return films;
}

QList<Series> showsWithGenres(int count)
{
    QList<Series> shows = catalogbench::generateSeries(count);
    for (qsizetype i = 0; i < shows.size(); ++i)
        shows[i].genre = QString::fromLatin1(kGenres[(i + 5) % 12]);
    return shows;
}

WatchHistoryEntries history(int entries, int films, int shows)
{
    WatchHistoryEntries out;
    for (int i = 0; i < entries; ++i) {
        const bool series = i % 3 == 0;
        const qint64 id = 1 + (qint64(i) * 7919) % (series ? shows : films);
        out.append(QVariantMap{{QStringLiteral("type"), series ? QStringLiteral("series") : QStringLiteral("movie")},
                               {QStringLiteral("id"), series ? 900000 + i : id},
                               {QStringLiteral("seriesId"), series ? id : 0},
                               {QStringLiteral("name"), QStringLiteral("Title %1 - S01E0%2").arg(i).arg(1 + i % 9)},
                               {QStringLiteral("progress"), 0.05 + double(i % 90) / 100.0},
                               {QStringLiteral("duration"), 5400000},
                               {QStringLiteral("lastPosition"), 600000},
                               {QStringLiteral("timestamp"), 1760000000000LL - i * 60000LL}});
    }
    return out;
}

// Variant groups of three films each, as the catalogue build writes them.
SourceVariantIndex filmVariants(int films)
{
    SourceVariantIndex index;
    for (qint64 first = 1; first + 2 <= films; first += 3) {
        const QList<QJsonObject> group{QJsonObject{{"id", first}}, QJsonObject{{"id", first + 1}}, QJsonObject{{"id", first + 2}}};
        for (qint64 id = first; id < first + 3; ++id)
            index.insert(id, group);
    }
    return index;
}

void BM_ContinueWatching300Against200kFilms(benchmark::State &state)
{
    const WatchHistoryEntries entries = history(300, 200000, 50000);
    const SourceVariantIndex variants = filmVariants(200000);
    QSet<qint64> visibleFilms;
    for (qint64 id = 1; id <= 200000; id += 2)
        visibleFilms.insert(id);
    qsizetype cards = 0;
    for (auto _ : state) {
        const WatchHistoryEntries visible =
            visibleContinueWatching(entries, std::nullopt, variants, std::nullopt, std::nullopt, visibleFilms, std::nullopt);
        cards = continueWatchingRail(ContinueWatchingScope::everything, visible, {}).size();
        benchmark::DoNotOptimize(cards);
    }
    state.counters["cards"] = double(cards);
}
BENCHMARK(BM_ContinueWatching300Against200kFilms)->Unit(benchmark::kMillisecond);

QJsonObject genreInput(int films, int shows, int entries)
{
    QJsonArray movieItems;
    for (const Movie &m : filmsWithGenres(films))
        movieItems.append(QJsonObject{{"id", m.streamId},
                                      {"name", m.name},
                                      {"rating", m.rating.value_or(0)},
                                      {"added", m.added.value_or(QString())},
                                      {"genre", m.genre.value_or(QString())},
                                      {"categoryId", m.categoryId.value_or(QString())}});
    QJsonArray seriesItems;
    for (const Series &s : showsWithGenres(shows))
        seriesItems.append(QJsonObject{{"id", s.seriesId}, {"name", s.name}, {"genre", s.genre.value_or(QString())}});
    QJsonArray historyItems;
    for (const QVariantMap &e : history(entries, films, shows))
        historyItems.append(QJsonObject::fromVariantMap(e));
    return QJsonObject{{"movies", movieItems}, {"series", seriesItems}, {"history", historyItems}, {"periodIndex", 2920},
                       {"lang", "fr-FR"}};
}

// Scoring and cutting the rails from the items as the worker holds them.
void BM_GenreRailsScoring(benchmark::State &state)
{
    const QJsonObject raw = genreInput(int(state.range(0)), int(state.range(0)) / 4, 500);
    HomeGenreComputationInput input;
    input.movies = _moviePayloadItemsFromRaw(raw.value("movies"));
    input.series = _seriesPayloadItemsFromRaw(raw.value("series"));
    input.history = _historyPayloadItemsFromRaw(raw.value("history"));
    input.periodIndex = 2920;
    input.language = QStringLiteral("fr-FR");
    qsizetype rows = 0;
    for (auto _ : state) {
        rows = homeGenreComputation(input).value("rows").toArray().size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_GenreRailsScoring)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

struct WarmProfile {
    QTemporaryDir dir;
    fw::MemorySecretStore secrets;
    LocalStorage storage;

    WarmProfile()
    {
        fw::SecretStore::setInstance(&secrets);
        benchWait(LocalStorage::init(dir.path()));
        const CatalogDiskStore store(dir.path());
        catalogbench::writeJsonlRecords(store.canonicalPath(kBenchProfile, catalogkind::movies), filmsWithGenres(200000));
        catalogbench::writeJsonlRecords(store.canonicalPath(kBenchProfile, catalogkind::series), showsWithGenres(50000));
        auto warm = cells();
        WatchHistoryStore historyStore(storage);
        for (int i = 1; i <= 30; ++i)
            benchWait(historyStore.addToHistory(QStringLiteral("movie"), i * 101, QStringLiteral("Film %1").arg(i)));
        benchWait(warm->read(watchHistoryProvider.notifier()).refresh());
        // the first computation writes the genre result file and the cached rows
        benchWait(warm->readAsync(homeGenreRecommendationRowsProvider));
        // stored because-you-watched rows under the current signature
        const auto snapshot = discoveryHistorySnapshotFromMaps(benchWait(warm->readAsync(watchHistoryProvider)));
        const auto signature = _becauseYouWatchedSignature(
            snapshot.signature, store, kBenchProfile, warm->read(catalogProfilePreferencesProvider).preferredLanguages);
        DerivedResultCaches caches(storage, *warm->read(playlistCatalogCacheProvider));
        BecauseYouWatchedRow row{QStringLiteral("Film 1"), 1, {}, {}};
        for (int i = 0; i < 18; ++i) {
            MatchedRecommendedMovie m;
            m.tmdb.id = 5000 + i;
            m.tmdb.title = QStringLiteral("Rec %1").arg(i);
            m.iptv.streamId = 7000 + i;
            m.iptv.name = m.tmdb.title;
            row.movies.append(m);
        }
        benchWait(caches.saveCachedHomeBecauseYouWatched({_rowToJson(row)}, kBenchProfile));
        caches.setHomeComputeSignature(becauseyouwatched::cacheKind, *signature, kBenchProfile);
    }
    ~WarmProfile()
    {
        LocalStorage::shutdown();
        fw::SecretStore::setInstance(nullptr);
    }
    std::unique_ptr<fw::ProviderContainer> cells()
    {
        auto c = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {}))});
        c->read(activeProfileIdProvider.notifier()).activate(kBenchProfile, storage);
        return c;
    }
};

void BM_WarmHomeRows(benchmark::State &state)
{
    static WarmProfile profile;
    qsizetype shown = 0;
    for (auto _ : state) {
        auto c = profile.cells();
        shown = benchWait(c->readAsync(homeGenreRecommendationRowsProvider)).size();
        shown += benchWait(c->readAsync(homeBecauseYouWatchedProvider)).size();
        shown += benchWait(c->readAsync(cachedHomeGenreRowsProvider)).size();
        shown += benchWait(c->readAsync(cachedHomeBecauseYouWatchedProvider)).size();
        shown += benchWait(c->readAsync(cachedMatchedTrendingMoviesProvider)).size();
        state.PauseTiming();
        c.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(shown);
}
BENCHMARK(BM_WarmHomeRows)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
