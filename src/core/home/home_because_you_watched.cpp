/*
 * Produces the because-you-watched rows in two cells, one computing and one only reading what was
 * stored. The computing cell takes a history snapshot, compares a signature of its inputs with the
 * saved one, and on a match returns the stored rows. Otherwise it renames episodes to their shows,
 * asks TMDB for each seed's recommendations, matches them to the catalogue and saves the rows,
 * then the signature. Both cells read storage through the same function, which drops what the
 * preferred languages rule out. Long catalogue walks hand control back to the event loop at
 * intervals.
 */
#include "home_because_you_watched.h"

#include "home_cell_support.h"

#include "core/arrangement/category_visibility.h"
#include "core/caches/derived_result_caches.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catalog_state/watch_history_notifier.h"
#include "core/catalog_store/catalog_cold_window.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/catalog_store/catalog_yield.h"
#include "core/history/watch_history_store.h"
#include "core/models/loose_values.h"
#include "core/models/title_normalization.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage_provider.h"
#include "core/tmdb/tmdb_cells.h"

#include <QDebug>

namespace tavoro {

namespace {

// Catalogue entries walked between two returns to the event loop, so a long scan does not block
// the interface.
constexpr int kSeedScanYieldEvery = 500;

// A file of 2048 bytes modified at 5000 ms gives "2048:5000". A file without a stat gives "0:0",
// so its later appearance changes the signature too.
QString fileStat(const QString &path)
{
    const std::optional<CatalogFileStat> st = catalogFileStat(path);
    if (!st)
        return QStringLiteral("0:0");
    return QString::number(st->size) + QLatin1Char(':') + QString::number(st->modifiedMs());
}

// A history that is still loading or has failed without a value counts as empty, which makes the
// build return no rows.
DiscoveryHistorySnapshot snapshotOf(const fw::AsyncValue<WatchHistoryEntries> &value)
{
    const WatchHistoryEntries *history = value.valueOrNull();
    return discoveryHistorySnapshotFromMaps(history ? *history : WatchHistoryEntries{});
}

// The detail cells answer "nothing" for an outage as for a title TMDB does not know; asking TMDB
// once more when they have nothing tells the two apart (a failure throws), so a failed seed is
// never stored as one without recommendations.
QCoro::Task<std::optional<SeedRecs>> fetchSeedRecs(fw::Ref &ref, DiscoveryHistoryEntry seed,
                                                   std::shared_ptr<const QHash<qint64, Movie>> lookup)
{
    const QString title = seed.name.trimmed();
    if (title.isEmpty())
        co_return std::nullopt;
    fw::ProviderContainer &container = ref.container();
    const std::shared_ptr<const TmdbService> tmdb = container.read(tmdbServiceProvider);
    if (seed.type == QStringLiteral("movie")) {
        // The catalogue's year wins over one parsed from the title. A seed absent from the lookup,
        // or whose film has no year, uses the parsed one, which may itself be missing.
        std::optional<QString> year;
        if (const auto it = lookup->constFind(seed.id); it != lookup->cend() && it->year && !it->year->isEmpty())
            year = it->year;
        else
            year = normalizeVodTitle(title).year;
        std::optional<qint64> id = co_await container.readAsync(resolvedMovieTmdbIdProvider(EnrichMovieKey{title, year}));
        if (!id) {
            const std::optional<TmdbMovie> found = co_await tmdb->searchMovie(title, year);
            id = found ? std::optional<qint64>(found->id) : std::nullopt;
        }
        if (!id || *id <= 0)
            co_return std::nullopt;
        QList<TmdbMovie> movies = co_await container.readAsync(rawMovieRecommendationsProvider(*id));
        if (movies.isEmpty())
            movies = co_await tmdb->getMovieRecommendations(*id);
        if (movies.isEmpty())
            co_return std::nullopt;
        co_return SeedRecs{seed, *id, std::move(movies), {}};
    }
    if (seed.type == QStringLiteral("series")) {
        std::optional<qint64> id = co_await container.readAsync(resolvedSeriesTmdbIdProvider(title));
        if (!id) {
            // Search gets the title without its catalogue decorations. If normalising leaves
            // nothing, the trimmed original is sent instead of an empty query.
            QString searchTitle = normalizeVodTitle(title).title.trimmed();
            const std::optional<TmdbShow> found = co_await tmdb->searchShow(searchTitle.isEmpty() ? title : searchTitle);
            id = found ? std::optional<qint64>(found->id) : std::nullopt;
        }
        if (!id || *id <= 0)
            co_return std::nullopt;
        QList<TmdbShow> shows = co_await container.readAsync(rawShowRecommendationsProvider(*id));
        if (shows.isEmpty())
            shows = co_await tmdb->getTvRecommendations(*id);
        if (shows.isEmpty())
            co_return std::nullopt;
        co_return SeedRecs{seed, *id, {}, std::move(shows)};
    }
    co_return std::nullopt;
}

QCoro::Task<QList<BecauseYouWatchedRow>> buildHomeBecauseYouWatched(fw::Ref &ref)
{
    // The flag is shared with the dispose callback because this coroutine can resume after its
    // build was replaced. It is tested before each write, so an outdated build cannot overwrite
    // the newer one's rows or signature.
    auto stale = std::make_shared<bool>(false);
    ref.onDispose([stale] { *stale = true; });
    // While either catalogue is pending the build waits here, before it computes a signature or
    // stores a row from a catalogue that is not ready.
    if (coldWindowCanonicalPending(ref, QStringLiteral("movies")) || coldWindowCanonicalPending(ref, QStringLiteral("series")))
        co_await ref.untilRebuilt();
    // The profile, history, languages and store are subscribed before the return for an empty
    // history, so a build that ended early still runs again when one of them changes.
    const std::optional<QString> profileId = ref.watch(activeProfileIdProvider);
    // rebuilt only when the snapshot's signature changes
    const DiscoveryHistorySnapshot snapshot = ref.select(watchHistoryProvider, &snapshotOf);
    const QStringList languages = ref.watch(catalogProfilePreferencesProvider).preferredLanguages;
    const std::optional<CatalogDiskStore> store = ref.watch(catalogDiskStoreProvider);
    if (snapshot.entries.isEmpty())
        co_return QList<BecauseYouWatchedRow>{};

    const std::shared_ptr<LocalStorage> storage = ref.read(localStorageProvider);
    const std::shared_ptr<PlaylistCatalogCache> cache = ref.read(playlistCatalogCacheProvider);
    // Without a store or profile there is no signature: the stored rows are then not reused, and
    // no signature is saved after computing.
    const std::optional<QString> signature = _becauseYouWatchedSignature(snapshot.signature, store, profileId, languages);
    DerivedResultCaches caches(*storage, *cache);
    if (signature && caches.getHomeComputeSignature(becauseyouwatched::cacheKind, profileId) == signature) {
        QList<BecauseYouWatchedRow> stored =
            co_await _readCachedBecauseYouWatched(storage, cache, profileId.value_or(QString()), languages);
        // A matching signature is not enough. If the stored rows are unreadable or none survives
        // the language test, the rows are computed anew.
        if (!stored.isEmpty())
            co_return stored;
    }

    const QList<DiscoveryHistoryEntry> entries = co_await _withSeriesAsShows(ref, snapshot.entries);
    // Only film seeds need a catalogue record, for their year. With series seeds alone the film
    // list is neither awaited nor subscribed to.
    QSet<qint64> movieSeedIds;
    for (const DiscoveryHistoryEntry &seed : pickBecauseYouWatchedSeeds(entries))
        if (seed.type == QStringLiteral("movie"))
            movieSeedIds.insert(seed.id);
    // The lookup starts as an empty hash, not a null pointer, because fetchSeedRecs dereferences
    // it without a check.
    std::shared_ptr<const QHash<qint64, Movie>> lookup = std::make_shared<const QHash<qint64, Movie>>();
    if (!movieSeedIds.isEmpty())
        lookup = std::make_shared<const QHash<qint64, Movie>>(
            co_await _movieByStreamIdCooperatively(co_await ref.watchAsync(allMoviesProvider), movieSeedIds));

    // matchMovies and matchShows are coroutine lambdas, which read their captures from the closure
    // and not from their own frame. The closures must therefore live until those coroutines
    // finish.
    fw::Ref *cell = &ref;
    BecauseYouWatchedSeams seams;
    seams.fetchSeedRecs = [cell, lookup](DiscoveryHistoryEntry seed) { return fetchSeedRecs(*cell, std::move(seed), lookup); };
    seams.matchMovies = [cell](QList<TmdbMovie> movies) -> QCoro::Task<QList<MatchedRecommendedMovie>> {
        // The catalogue is subscribed to when matching first asks for it, so a computation that
        // never matches films does not wait for them.
        QList<Movie> catalogue = co_await cell->watchAsync(vodMoviesCanonicalCatalogProvider);
        co_return co_await matchTmdbMoviesToCatalogAsync(std::move(movies), std::move(catalogue));
    };
    seams.matchShows = [cell](QList<TmdbShow> shows) -> QCoro::Task<QList<MatchedRecommendedShow>> {
        QList<Series> catalogue = co_await cell->watchAsync(vodSeriesCanonicalCatalogProvider);
        co_return co_await matchTmdbShowsToCatalogAsync(std::move(shows), std::move(catalogue));
    };
    const BecauseYouWatchedResult result = co_await computeBecauseYouWatchedRows(entries, languages, seams);

    // An empty result is not stored, so rows saved earlier stay available to the cached cell.
    if (!result.rows.isEmpty() && !*stale) {
        QList<QJsonObject> rows;
        for (const BecauseYouWatchedRow &row : result.rows)
            rows.append(_rowToJson(row));
        // Rows go first and the signature second. In the reverse order, a build replaced between
        // the two steps would leave a signature vouching for rows made from older inputs.
        co_await caches.saveCachedHomeBecauseYouWatched(std::move(rows), profileId);
        // rows with a failed seed are shown but not reused: the next build asks again
        if (signature && !result.incomplete && !*stale)
            caches.setHomeComputeSignature(becauseyouwatched::cacheKind, *signature, profileId);
    }
    // This stands outside the block above so that a retry is also requested when the failed seeds
    // left no rows at all.
    if (result.incomplete && !*stale)
        retryAfterTmdbOutage(ref);
    co_return result.rows;
}

// Stored rows are returned without looking at the signature, so they may come from older inputs.
// The hidden categories are applied on reading and are watched, so hiding or showing one refilters
// the same stored rows without TMDB.
QCoro::Task<QList<BecauseYouWatchedRow>> buildCachedHomeBecauseYouWatched(fw::Ref &ref)
{
    const QStringList languages = ref.watch(catalogProfilePreferencesProvider).preferredLanguages;
    const std::optional<QString> profileId = ref.watch(activeProfileIdProvider);
    const QSet<QString> hiddenMovies = ref.watch(hiddenVodCategoryIdsProvider);
    const QSet<QString> hiddenSeries = ref.watch(hiddenSeriesCategoryIdsProvider);
    const QList<BecauseYouWatchedRow> stored = co_await _readCachedBecauseYouWatched(
        ref.read(localStorageProvider), ref.read(playlistCatalogCacheProvider), profileId.value_or(QString()), languages);
    QList<BecauseYouWatchedRow> out;
    for (const BecauseYouWatchedRow &row : stored)
        if (auto visible = _rowWithoutHiddenCategories(row, hiddenMovies, hiddenSeries))
            out.append(std::move(*visible));
    co_return out;
}

} // namespace

// With history signature "abc", a movie file of "2048:5000", no series file and languages en and
// fr, the result is "v6|abc|2048:5000|0:0|en,fr". The languages are joined in their given order,
// so reordering them also forces a new computation.
std::optional<QString> _becauseYouWatchedSignature(const QString &historySignature,
                                                   const std::optional<CatalogDiskStore> &store,
                                                   const std::optional<QString> &profileId, const QStringList &languages)
{
    if (!store || !profileId || profileId->isEmpty())
        return std::nullopt;
    return QStringLiteral("v6|") + historySignature + QLatin1Char('|') +
           fileStat(store->canonicalPath(*profileId, QStringLiteral("movies"))) + QLatin1Char('|') +
           fileStat(store->canonicalPath(*profileId, QStringLiteral("series"))) + QLatin1Char('|') +
           languages.join(QLatin1Char(','));
}

// Maps episode ids to series ids from the raw history, finds the names of those shows in the
// catalogue, then rewrites the entries in place. An episode 9001 of series 42 named "Harbour"
// becomes entry 42, "Harbour". Two episodes of one show stay two entries with the same id; they
// are not merged here.
QCoro::Task<QList<DiscoveryHistoryEntry>> _withSeriesAsShows(fw::Ref &ref, QList<DiscoveryHistoryEntry> entries)
{
    QHash<qint64, qint64> seriesOfEpisode;
    if (const WatchHistoryEntries *history = ref.read(watchHistoryProvider).valueOrNull()) {
        for (const QVariantMap &entry : *history) {
            if (entry.value(historyfield::type).toString() != QStringLiteral("series"))
                continue;
            const qint64 seriesId = readIntValue(entry.value(historyfield::seriesId));
            // An entry without a usable series id is left out of the map and so keeps its episode
            // id and name.
            if (seriesId >= 1)
                seriesOfEpisode.insert(readIntValue(entry.value(historyfield::id)), seriesId);
        }
    }
    QSet<qint64> wanted;
    for (const DiscoveryHistoryEntry &e : entries)
        if (e.type == QStringLiteral("series") && seriesOfEpisode.contains(e.id))
            wanted.insert(seriesOfEpisode.value(e.id));
    // With nothing to rename, the series catalogue is not loaded.
    if (wanted.isEmpty())
        co_return entries;
    const QList<Series> catalogue = co_await ref.watchAsync(vodSeriesCatalogRawProvider);
    QHash<qint64, QString> names;
    qsizetype walked = 0;
    for (const Series &s : catalogue) {
        // The walk ends once each wanted show has a name. When a series id occurs twice in the
        // catalogue, the first name is kept.
        if (names.size() == wanted.size())
            break;
        if (wanted.contains(s.seriesId) && !names.contains(s.seriesId))
            names.insert(s.seriesId, s.name);
        if (++walked % kSeedScanYieldEvery == 0)
            co_await yieldToEventLoop();
    }
    for (DiscoveryHistoryEntry &e : entries) {
        if (e.type != QStringLiteral("series"))
            continue;
        const auto series = seriesOfEpisode.constFind(e.id);
        // A show missing from the catalogue leaves its entry untouched; id and name change
        // together or not at all.
        if (series == seriesOfEpisode.cend() || !names.contains(*series))
            continue;
        e.id = *series;
        e.name = names.value(*series);
    }
    co_return entries;
}

// Collects just the wanted films instead of indexing the whole catalogue. The lists are taken by
// value because the coroutine may suspend in mid-walk, when a caller's temporary could already be
// gone.
QCoro::Task<QHash<qint64, Movie>> _movieByStreamIdCooperatively(QList<Movie> movies, QSet<qint64> ids)
{
    QHash<qint64, Movie> out;
    if (ids.isEmpty())
        co_return out;
    qsizetype walked = 0;
    for (const Movie &m : std::as_const(movies)) {
        if (ids.contains(m.streamId))
            out.insert(m.streamId, m);
        // Stops as soon as each id has a film. Ids absent from the catalogue make the walk run to
        // the end and are simply missing from the result.
        if (out.size() >= ids.size())
            break;
        if (++walked % kSeedScanYieldEvery == 0)
            co_await yieldToEventLoop();
    }
    co_return out;
}

QCoro::Task<QList<BecauseYouWatchedRow>> _readCachedBecauseYouWatched(std::shared_ptr<LocalStorage> storage,
                                                                      std::shared_ptr<PlaylistCatalogCache> cache,
                                                                      QString profileId, QStringList languages)
{
    QList<BecauseYouWatchedRow> out;
    try {
        // The caches object works on references, so the shared pointers held as parameters keep
        // storage and cache alive across the wait. An empty profile id stands for no profile.
        const QList<QJsonObject> stored = co_await DerivedResultCaches(*storage, *cache).getCachedHomeBecauseYouWatched(
            profileId.isEmpty() ? std::nullopt : std::optional<QString>(profileId));
        // A row that does not parse, or has nothing watchable in the given languages, is skipped
        // without affecting the others.
        for (const QJsonObject &json : stored)
            if (const auto row = _rowFromJson(json))
                if (auto watchable = _watchableRow(*row, languages))
                    out.append(std::move(*watchable));
    } catch (const std::exception &e) {
        qDebug().noquote() << "[HOME] because-you-watched cache unreadable:" << e.what();
        // A failure part-way also discards the rows already read, so callers get a full reading or
        // nothing.
        out.clear();
    }
    co_return out;
}

// Films and shows are tested against separate sets, since each kind has its own categories. A
// title without a category stays, and a row left with neither films nor shows is dropped so that
// no empty rail appears.
std::optional<BecauseYouWatchedRow> _rowWithoutHiddenCategories(const BecauseYouWatchedRow &row,
                                                                const QSet<QString> &hiddenMovieCategoryIds,
                                                                const QSet<QString> &hiddenSeriesCategoryIds)
{
    BecauseYouWatchedRow out{row.watchedTitle, row.seedTmdbId, {}, {}};
    for (const MatchedRecommendedMovie &m : row.movies)
        if (!m.iptv.categoryId || !hiddenMovieCategoryIds.contains(*m.iptv.categoryId))
            out.movies.append(m);
    for (const MatchedRecommendedShow &s : row.shows)
        if (!s.iptv.categoryId || !hiddenSeriesCategoryIds.contains(*s.iptv.categoryId))
            out.shows.append(s);
    if (out.movies.isEmpty() && out.shows.isEmpty())
        return std::nullopt;
    return out;
}

const fw::FutureProvider<QList<BecauseYouWatchedRow>> homeBecauseYouWatchedProvider(&buildHomeBecauseYouWatched,
                                                                                    {.name = "homeBecauseYouWatchedProvider"});
const fw::FutureProvider<QList<BecauseYouWatchedRow>> cachedHomeBecauseYouWatchedProvider(
    &buildCachedHomeBecauseYouWatched, {.name = "cachedHomeBecauseYouWatchedProvider"});

// Only the computing cell is invalidated. The saved signature stays, so a rebuild with unchanged
// inputs may still answer from the stored rows.
void invalidateHomeBecauseYouWatched(fw::Ref &ref)
{
    ref.invalidate(homeBecauseYouWatchedProvider);
}

void invalidateHomeBecauseYouWatchedForWidget(fw::ProviderContainer &container)
{
    container.invalidate(homeBecauseYouWatchedProvider);
}

} // namespace tavoro
