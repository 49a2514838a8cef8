// The home page's data over a large profile: 200,000 films and 50,000 shows.
// Aims: continue watching for 300 history entries under 20 ms; the genre rails scored and built
// for a profile with 500 history entries under 50 ms (against the catalogue indexes the worker
// keeps while the catalogue stays the same; building them once per catalogue version is
// measured apart); the home rows of a warm profile (genre rails from their result file,
// because-you-watched rows, trending and genre rows from the cache) under 200 ms.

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
#include "core/models/title_normalization.h"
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

// One profile id ties the warm setup together: the canonical files, the stored row and its
// signature are written under it, and cells() activates it. A different id in one of these places
// would have the pages read another profile's data.
const QString kBenchProfile = QStringLiteral("bench");
// The modulo 12 in filmsWithGenres() and showsWithGenres() is this array's length written out, so
// an entry added or removed means changing both. The last two entries name two genres each, one
// with a comma and one with a slash.
const char *kGenres[] = {"Action", "Comedy", "Drama", "Thriller", "Horror", "Science Fiction", "Romance", "Crime",
                         "Animation", "Documentary", "Action, Adventure", "Drama / Romance"};

// Genres go round by position and ratings run from 0.0 to 8.9: film index 13 gets "Comedy" (13 %
// 12 = 1) and 1.3, index 90 starts again at 0.0.
QList<Movie> filmsWithGenres(int count)
{
    QList<Movie> films = catalogbench::generateMovies(count);
    for (qsizetype i = 0; i < films.size(); ++i) {
        films[i].genre = QString::fromLatin1(kGenres[i % 12]);
        films[i].rating = double(i % 90) / 10.0;
    }
    return films;
}

// The genres are shifted by five against the films, so show index 0 is "Science Fiction" where
// film index 0 is "Action".
QList<Series> showsWithGenres(int count)
{
    QList<Series> shows = catalogbench::generateSeries(count);
    for (qsizetype i = 0; i < shows.size(); ++i)
        shows[i].genre = QString::fromLatin1(kGenres[(i + 5) % 12]);
    return shows;
}

// Every third entry is an episode, the rest are films, newest first and one minute apart. Progress
// runs from 0.05 to 0.94, and the episode digit stays between 1 and 9 so that "S01E0" takes just
// one more digit.
WatchHistoryEntries history(int entries, int films, int shows)
{
    WatchHistoryEntries out;
    for (int i = 0; i < entries; ++i) {
        const bool series = i % 3 == 0;
        // The stride 7919 shares no factor with the counts used here, so ids spread over 1 to the
        // count without repeating: entry 1 is film 7920, entry 3 is show 1 + 23757 % 50000 =
        // 23758. An episode carries this as its seriesId and has an id of its own from 900000 up.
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
    // Groups are 1-3, 4-6 and so on, and a remainder too short for three gets none: with 200,000
    // films the last group is 199996-199998, and 199999 and 200000 stay alone.
    for (qint64 first = 1; first + 2 <= films; first += 3) {
        index.addGroup(catalogVariantsOf({QJsonObject{{"id", first}}, QJsonObject{{"id", first + 1}}, QJsonObject{{"id", first + 2}}}));
    }
    index.finish();
    return index;
}

void BM_ContinueWatching300Against200kFilms(benchmark::State &state)
{
    const WatchHistoryEntries entries = history(300, 200000, 50000);
    const SourceVariantIndex variants = filmVariants(200000);
    // Only odd ids are visible, 100,000 of them. Each group of three consecutive ids holds at
    // least one odd id, so a hidden film of a group still has a visible variant: entry 1 is film
    // 7920, hidden, and 7919 of its group is visible.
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

// The key has three elements whatever the film: a missing year becomes a JSON null and is not left
// out. Films and shows both get their keys here, so the two lists stay comparable.
QJsonArray matchKey(const QString &name, const std::optional<QString> &year)
{
    return QJsonArray{1, normalizeForComparison(normalizeVodTitle(name).title), year ? QJsonValue(*year) : QJsonValue()};
}

// TMDB's most voted titles of three families, taken from the catalogue so that they match.
QJsonObject popularity(const QList<Movie> &films)
{
    QJsonObject out;
    const char *families[] = {"action", "comedy", "drama"};
    for (int f = 0; f < 3; ++f) {
        QJsonArray list;
        for (int i = 0; i < 80; ++i) {
            // Films are picked by position, not by genre, and the index wraps at the catalogue's
            // size: family 1, item 2 is 7001 + 4918 = 11919 among 200,000 films. The list must not
            // be empty, as its size is the divisor.
            const Movie &m = films[(qsizetype(f) * 7001 + qsizetype(i) * 2459) % films.size()];
            list.append(QJsonObject{{"title", normalizeVodTitle(m.name).title}, {"date", m.year.value_or(QString())}});
        }
        out.insert(QString::fromLatin1(families[f]), list);
    }
    return out;
}

// Builds the catalogue, history and popularity as raw JSON, which genreRailsInput() then unpacks,
// so the key names here must match what those unpackers read. Absent optional fields are written
// as 0 or an empty string.
QJsonObject genreInput(int films, int shows, int entries)
{
    const QList<Movie> movies = filmsWithGenres(films);
    QJsonArray movieItems;
    for (const Movie &m : movies)
        movieItems.append(QJsonObject{{"id", m.streamId},
                                      {"name", m.name},
                                      {"rating", m.rating.value_or(0)},
                                      {"added", m.added.value_or(QString())},
                                      {"genre", m.genre.value_or(QString())},
                                      {"categoryId", m.categoryId.value_or(QString())},
                                      {"matchKey", matchKey(m.name, m.year)}});
    QJsonArray seriesItems;
    for (const Series &s : showsWithGenres(shows))
        seriesItems.append(QJsonObject{{"id", s.seriesId}, {"name", s.name}, {"genre", s.genre.value_or(QString())},
                                       {"matchKey", matchKey(s.name, s.year)}});
    QJsonArray historyItems;
    for (const QVariantMap &e : history(entries, films, shows))
        historyItems.append(QJsonObject::fromVariantMap(e));
    return QJsonObject{{"movies", movieItems}, {"series", seriesItems}, {"history", historyItems}, {"periodIndex", 2920},
                       {"lang", "fr-FR"}, {"moviePopularity", popularity(movies)}};
}

// The two lists feed the catalogue indexes and the profile feeds homeGenreComputation(), which
// lets a benchmark time the scoring apart from the index building.
struct GenreRailsInput {
    QList<HomeGenrePayloadItem> movies;
    QList<HomeGenrePayloadItem> series;
    HomeGenreProfileInput profile;
};

// The number of shows follows the films, one to four: 200,000 films come with 50,000 shows, 20,000
// with 5,000. The history stays at 500 entries, so between sizes only the catalogue grows.
GenreRailsInput genreRailsInput(int films)
{
    const QJsonObject raw = genreInput(films, films / 4, 500);
    GenreRailsInput in;
    in.movies = _moviePayloadItemsFromRaw(raw.value("movies"));
    in.series = _seriesPayloadItemsFromRaw(raw.value("series"));
    in.profile.history = _historyPayloadItemsFromRaw(raw.value("history"));
    in.profile.moviePopularity = _genrePopularityEntriesFromRaw(raw.value("moviePopularity"));
    in.profile.periodIndex = 2920;
    return in;
}

const QString kRailsLanguage = QStringLiteral("fr-FR");

// Once per catalogue version: the two indexes built and the first profile's rails cut from them
// (which orders the families it shows).
void BM_GenreRailsAfterCatalogueChange(benchmark::State &state)
{
    const GenreRailsInput in = genreRailsInput(int(state.range(0)));
    for (auto _ : state) {
        // Both indexes are made inside the loop, so their building and their destruction count in
        // each pass. The input was made before it and does not.
        const HomeGenreCatalogIndex movies(in.movies, {}, DiscoveryContentKind::movie, kRailsLanguage);
        const HomeGenreCatalogIndex series(in.series, {}, DiscoveryContentKind::series, kRailsLanguage);
        benchmark::DoNotOptimize(homeGenreComputation(movies, series, in.profile));
    }
}
BENCHMARK(BM_GenreRailsAfterCatalogueChange)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(2);

// Per profile: affinity from 500 history entries, popularity ranks, and the rails cut and
// ordered, against the kept indexes.
void BM_GenreRailsScoring(benchmark::State &state)
{
    const GenreRailsInput in = genreRailsInput(int(state.range(0)));
    const HomeGenreCatalogIndex movies(in.movies, {}, DiscoveryContentKind::movie, kRailsLanguage);
    const HomeGenreCatalogIndex series(in.series, {}, DiscoveryContentKind::series, kRailsLanguage);
    // Run once before the loop, so that the ordering of families left to the first computation is
    // not counted as scoring.
    homeGenreComputation(movies, series, in.profile); // the catalogue's first profile
    qsizetype rows = 0;
    qsizetype watched = 0;
    for (auto _ : state) {
        const QJsonObject out = homeGenreComputation(movies, series, in.profile);
        rows = out.value("rows").toArray().size();
        watched = out.value("watchedMovieIds").toArray().size() + out.value("watchedSeriesIds").toArray().size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
    state.counters["watched"] = double(watched);
}
BENCHMARK(BM_GenreRailsScoring)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

// Sets up a profile on disk and in storage once, then hands out fresh provider containers over it.
// A container from cells() has computed nothing yet, so its reads show what the stored results
// save.
struct WarmProfile {
    QTemporaryDir dir;
    fw::MemorySecretStore secrets;
    LocalStorage storage;

    WarmProfile()
    {
        // Set before LocalStorage::init and the first container, so that whatever asks for the
        // secret store from here on gets the one in memory.
        fw::SecretStore::setInstance(&secrets);
        benchWait(LocalStorage::init(dir.path()));
        const CatalogDiskStore store(dir.path());
        // Both files must be in place before the genre rows are first read below, since that
        // computation works on this catalogue.
        catalogbench::writeJsonlRecords(store.canonicalPath(kBenchProfile, catalogkind::movies), filmsWithGenres(200000));
        catalogbench::writeJsonlRecords(store.canonicalPath(kBenchProfile, catalogkind::series), showsWithGenres(50000));
        auto warm = cells();
        WatchHistoryStore historyStore(storage);
        for (int i = 1; i <= 30; ++i)
            benchWait(historyStore.addToHistory(QStringLiteral("movie"), i * 101, QStringLiteral("Film %1").arg(i)));
        // The entries were added through historyStore, not through this container's notifier, so
        // it is refreshed before the rows that depend on the history are computed.
        benchWait(warm->read(watchHistoryProvider.notifier()).refresh());
        // the first computation writes the genre result file and the cached rows
        benchWait(warm->readAsync(homeGenreRecommendationRowsProvider));
        // stored because-you-watched rows under the current signature
        const auto snapshot = discoveryHistorySnapshotFromMaps(benchWait(warm->readAsync(watchHistoryProvider)));
        const auto signature = _becauseYouWatchedSignature(
            snapshot.signature, store, kBenchProfile, warm->read(catalogProfilePreferencesProvider).preferredLanguages);
        // Uses the catalogue cache owned by the warm container. Being declared later, caches is
        // destroyed first.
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
    // The benchmark's profile is static, so this runs as the process exits, after main has
    // returned. The body runs before the members go: the global pointer is cleared while secrets
    // still exists, and the folder is removed last.
    ~WarmProfile()
    {
        LocalStorage::shutdown();
        fw::SecretStore::setInstance(nullptr);
    }
    std::unique_ptr<fw::ProviderContainer> cells()
    {
        // The shared pointer has an empty deleter because storage is a member of this object. A
        // container must therefore not outlive its WarmProfile.
        auto c = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {}))});
        c->read(activeProfileIdProvider.notifier()).activate(kBenchProfile, storage);
        return c;
    }
};

void BM_WarmHomeRows(benchmark::State &state)
{
    // Static, so that the costly setup runs once however often the library calls this function,
    // and outside the timed loop.
    static WarmProfile profile;
    qsizetype shown = 0;
    for (auto _ : state) {
        auto c = profile.cells();
        // The five reads are awaited one after another, so the time is their sum, with the making
        // of the container included.
        shown = benchWait(c->readAsync(homeGenreRecommendationRowsProvider)).size();
        shown += benchWait(c->readAsync(homeBecauseYouWatchedProvider)).size();
        shown += benchWait(c->readAsync(cachedHomeGenreRowsProvider)).size();
        shown += benchWait(c->readAsync(cachedHomeBecauseYouWatchedProvider)).size();
        shown += benchWait(c->readAsync(cachedMatchedTrendingMoviesProvider)).size();
        state.PauseTiming();
        // Destroyed here with the clock stopped; left to the end of the scope, the container's
        // teardown would count in the pass.
        c.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(shown);
}
// Real time is measured because the benchmark waits for asynchronous reads, and time spent waiting
// would not show in this thread's CPU time.
BENCHMARK(BM_WarmHomeRows)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

// Written out in place of BENCHMARK_MAIN because the application object must exist before a
// benchmark waits on asynchronous work. Qt takes its own arguments out first and the benchmark
// library parses what is left.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
