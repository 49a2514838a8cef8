/*
 * Matches TMDB's trending films and shows to the active profile's catalogue and keeps the paired
 * results for later builds. Each disk cell settles its inputs, awaits the trending list, tries the
 * stored rows under a matching signature, and only then runs the gated worker match. The film cell
 * adds titles in other languages, while the show cell asks for deeper trending pages when too few
 * shows pair up. Rows are stored before the signature that vouches for them. A result of none
 * sends the caller to the in-memory match, whereas an empty list is a real answer.
 */
#include "trending_cells.h"

#include "genre_browse_index.h"

#include "core/arrangement/category_visibility.h"
#include "core/caches/derived_result_caches.h"
#include "core/catalog_store/catalog_cold_window.h"
#include "core/catalog_store/catalog_compute_gate.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "core/prefs/interface_language.h"
#include "core/prefs/preference_cell.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage_provider.h"
#include "core/tmdb/tmdb_cells.h"
#include "framework/caught.h"
#include "framework/clock.h"

#include <QFileInfo>

namespace tavoro {

namespace {

// What a disk cell cannot start without; the profile id here is never empty.
struct DiskInputs {
    CatalogDiskStore store;
    QString profileId;
};

// Both values are watched, so a cell that gave none for want of a store or profile is rebuilt once
// one appears. An empty profile id counts as no profile.
std::optional<DiskInputs> diskInputs(fw::Ref &ref)
{
    const std::optional<CatalogDiskStore> store = ref.watch(catalogDiskStoreProvider);
    const std::optional<QString> profile = ref.watch(activeProfileIdProvider);
    if (!store || !profile || profile->isEmpty())
        return std::nullopt;
    return DiskInputs{*store, *profile};
}

// Watched rather than read, so hiding or showing a category rebuilds the cell that asked.
QSet<QString> hiddenOf(fw::Ref &ref, const fw::NotifierProvider<HiddenCategoriesNotifier> &provider)
{
    return ref.watch(provider);
}

// A row whose decoder gives nothing is dropped and the rest keep their order, so one bad cached
// row does not cost the whole list.
template<typename T, typename Decode>
QList<T> decodeAll(const QList<QJsonObject> &rows, Decode decode)
{
    QList<T> out;
    for (const QJsonObject &row : rows)
        if (auto item = decode(row))
            out.append(std::move(*item));
    return out;
}

} // namespace

// Size and modification time stand in for the file's content, which is never read here. A file of
// 1000 bytes changed at 5000 ms gives "v5|1000|5000", and a missing one gives "v5|0|0". Changing
// the leading "v5" makes every stored signature stop matching.
QString _trendingCatalogStamp(const QString &canonicalPath)
{
    const QFileInfo info(canonicalPath);
    const bool known = info.exists();
    return QStringLiteral("v5|") + QString::number(known ? info.size() : 0) + QLatin1Char('|') +
           QString::number(known ? info.lastModified().toMSecsSinceEpoch() : 0);
}

// Fetches the same number of pages as the alternative titles below, so both cover the same depth
// of the list.
const fw::FutureProvider<QList<TmdbMovie>> trendingMoviesProvider(
    [](fw::Ref &ref) -> QCoro::Task<QList<TmdbMovie>> {
        const auto tmdb = ref.watch(tmdbServiceProvider);
        co_return co_await tmdb->getTrendingMovies(trending::moviePageCount);
    },
    {.name = "trendingMoviesProvider"});

const fw::FutureProvider<QList<TmdbShow>> trendingShowsProvider(
    [](fw::Ref &ref) -> QCoro::Task<QList<TmdbShow>> {
        const auto tmdb = ref.watch(tmdbServiceProvider);
        co_return co_await tmdb->getTrendingShows();
    },
    {.name = "trendingShowsProvider"});

// Grouped by TMDB id, which is how the match payload looks them up; a film can collect one title
// per extra language.
const fw::FutureProvider<QHash<qint64, QStringList>> trendingMovieAltTitlesProvider(
    [](fw::Ref &ref) -> QCoro::Task<QHash<qint64, QStringList>> {
        const auto tmdb = ref.watch(tmdbServiceProvider);
        const QString metadataLanguage = ref.watch(tmdbContentLanguageProvider);
        const QStringList languages = ref.watch(catalogProfilePreferencesProvider).preferredLanguages;
        QHash<qint64, QStringList> titles;
        for (const QString &language : languages) {
            // With preferred languages en and fr and metadata in en, only fr is fetched.
            if (language == metadataLanguage)
                continue;
            try {
                // The list is awaited whole before the loop adds from it, so a language whose
                // request fails leaves no partial entries behind.
                for (const TmdbMovie &movie : co_await tmdb->getTrendingMovies(trending::moviePageCount, language))
                    titles[movie.id].append(movie.title);
            } catch (const std::exception &) {
                // a language that fails adds nothing
                fw::logCaught("tavoro.discovery", "reading trending titles in another language");
            }
        }
        co_return titles;
    },
    {.name = "trendingMovieAltTitlesProvider"});

// The shared pointers are taken by value so the coroutine frame keeps storage and cache alive
// across the await. Neither age nor signature is checked here: callers that need fresh rows test
// the signature first, and the outage path takes whatever is stored.
QCoro::Task<QList<MatchedTrendingMovie>> _readCachedMatchedTrendingMovies(std::shared_ptr<LocalStorage> storage,
                                                                          std::shared_ptr<PlaylistCatalogCache> cache,
                                                                          QString profileId)
{
    try {
        DerivedResultCaches caches(*storage, *cache);
        const QList<QJsonObject> rows = co_await caches.getCachedHomeHeroTrendingMovies(profileId);
        co_return decodeAll<MatchedTrendingMovie>(rows, &_matchedTrendingMovieFromCacheJson);
    } catch (const std::exception &) {
        // A failed read looks the same as an empty cache, so callers go on to match or to report
        // the outage.
        co_return QList<MatchedTrendingMovie>{};
    }
}

// Works as the film reader does, with the same lifetime rule and the same empty list on failure.
QCoro::Task<QList<MatchedTrendingShow>> _readCachedMatchedTrendingShows(std::shared_ptr<LocalStorage> storage,
                                                                        std::shared_ptr<PlaylistCatalogCache> cache,
                                                                        QString profileId)
{
    try {
        DerivedResultCaches caches(*storage, *cache);
        const QList<QJsonObject> rows = co_await caches.getCachedHomeHeroTrendingShows(profileId);
        co_return decodeAll<MatchedTrendingShow>(rows, &_matchedTrendingShowFromCacheJson);
    } catch (const std::exception &) {
        co_return QList<MatchedTrendingShow>{};
    }
}

// Gives none when there is no store, profile or file, or when matching fails. An outage with
// nothing stored is thrown instead, and an empty trending list ends the work before the cache or
// catalogue is touched.
const fw::FutureProvider<std::optional<QList<MatchedTrendingMovie>>> _matchedTrendingMoviesDiskProvider(
    [](fw::Ref &ref) -> QCoro::Task<std::optional<QList<MatchedTrendingMovie>>> {
        const auto inputs = diskInputs(ref);
        if (!inputs)
            co_return std::nullopt;
        // Checked before the file's existence, so a catalogue still pending is not answered with
        // none.
        if (coldWindowCanonicalPending(ref, QStringLiteral("movies")))
            co_await ref.untilRebuilt(); // stays loading until the cold-window flag changes
        const QString canonical = inputs->store.canonicalPath(inputs->profileId, QStringLiteral("movies"));
        if (!QFileInfo::exists(canonical))
            co_return std::nullopt;
        const QStringList languages = ref.watch(catalogProfilePreferencesProvider).preferredLanguages;
        const QSet<QString> hidden = hiddenOf(ref, hiddenVodCategoryIdsProvider);
        // Read, not watched: these are tools for the work, and a change in either is no reason to
        // match again.
        const auto storage = ref.read(localStorageProvider);
        const auto cache = ref.read(playlistCatalogCacheProvider);
        const QString profileId = inputs->profileId;

        QList<TmdbMovie> trendingList;
        // Holds the outage past the handler, because C++ does not allow co_await inside a catch
        // block and the cached rows must be awaited. Other exceptions are not caught here and
        // become the cell's error.
        std::exception_ptr outage;
        try {
            trendingList = co_await ref.watchAsync(trendingMoviesProvider);
        } catch (const TmdbUnavailableException &) {
            outage = std::current_exception();
        }
        if (outage) {
            // an outage keeps the last good rows on screen and tries again in a minute
            QList<MatchedTrendingMovie> last = co_await _readCachedMatchedTrendingMovies(storage, cache, profileId);
            // With nothing to show, the outage itself is passed on, so the cell ends in an error
            // and not in an empty list.
            if (last.isEmpty())
                std::rethrow_exception(outage);
            retryAfterTmdbOutage(ref);
            co_return last;
        }
        if (trendingList.isEmpty())
            co_return QList<MatchedTrendingMovie>{};

        // Everything that can change the outcome on the catalogue side goes in: file, language
        // order and hidden categories. The trending list is not part of it, so a new list alone
        // does not make stored rows stale.
        const QString stamp = _trendingCatalogStamp(canonical) + QLatin1Char('|') + languages.join(QLatin1Char(',')) +
                              QLatin1Char('|') + hiddenCategoriesStamp(hidden);
        DerivedResultCaches caches(*storage, *cache);
        if (_trendingMatchStillFresh(caches.getHomeComputeSignature(trending::movieSignatureKind, profileId), stamp,
                                     fw::Clock::instance().nowMs())) {
            // A fresh signature is not enough by itself: if the rows are gone or cannot be
            // decoded, the match runs again.
            QList<MatchedTrendingMovie> cached = co_await _readCachedMatchedTrendingMovies(storage, cache, profileId);
            if (!cached.isEmpty())
                co_return cached;
        }
        try {
            // Awaited only after the cache has failed to answer, so a fresh cache costs no
            // requests for other languages.
            const QHash<qint64, QStringList> alt = co_await ref.watchAsync(trendingMovieAltTitlesProvider);
            const TrendingDiskArgs args{canonical, inputs->store.scoringIndexPath(profileId, QStringLiteral("movies")),
                                        _trendingMovieMatchPayload(trendingList, alt), languages, hidden};
            // The arguments are plain values, so the worker needs nothing from the cell. The film
            // titles are identified in its results by their position in trendingList, which must
            // therefore be the list used for pairing.
            const QJsonArray results = co_await gatedCatalogCompute(&_matchTrendingMoviesFromDisk, args, QStringLiteral("trending_movies"));
            QList<MatchedTrendingMovie> pairs = pairTrendingMovies(trendingList, results);
            // An empty match is returned but not stored, so the next build tries again and the
            // last good rows stay available for an outage.
            if (!pairs.isEmpty()) {
                QList<QJsonObject> rows;
                for (const MatchedTrendingMovie &pair : pairs)
                    rows.append(_matchedTrendingMovieToCacheJson(pair));
                co_await caches.saveCachedHomeHeroTrendingMovies(rows, profileId);
                // Written after the rows: if saving them throws, no new signature claims they are
                // current. A stamp S saved at 1000 ms becomes "S|1000", and the freshness test
                // gets that together with the bare stamp and the present time.
                caches.setHomeComputeSignature(trending::movieSignatureKind,
                                               stamp + QLatin1Char('|') + QString::number(fw::Clock::instance().nowMs()), profileId);
            }
            co_return pairs;
        } catch (const std::exception &) {
            // Covers the match and the save alike, so a failed save also sends the caller to the
            // in-memory match.
            co_return std::nullopt;
        }
    },
    {.name = "_matchedTrendingMoviesDiskProvider"});

namespace {

// All or nothing: one failed page makes the result empty, and the caller then keeps the pairs it
// already has.
QCoro::Task<QList<TmdbShow>> fetchDeeperTrendingShows(std::shared_ptr<const TmdbService> tmdb, QList<TmdbShow> first)
{
    try {
        std::vector<QCoro::Task<QList<TmdbShow>>> pages;
        // QCoro tasks start when they are created, so the ten requests for pages 3 to 12 overlap;
        // awaiting them in order below keeps the page order.
        for (int page = 3; page <= 12; ++page)
            pages.push_back(tmdb->getTrendingShowsPage(page));
        // Seeded with the first list, then extended as pages are read. A show on pages 3 and 5 is
        // added once, at its page 3 place.
        QSet<qint64> seen;
        for (const TmdbShow &s : first)
            seen.insert(s.id);
        QList<TmdbShow> deeper;
        std::exception_ptr failure;
        for (auto &page : pages) {
            try {
                for (const TmdbShow &s : co_await std::move(page))
                    if (!seen.contains(s.id)) {
                        seen.insert(s.id);
                        deeper.append(s);
                    }
            } catch (...) {
                // The failure is noted and the loop goes on, so the remaining tasks are still
                // awaited. If page 7 fails, pages 8 to 12 are finished before the empty result is
                // returned.
                failure = std::current_exception();
            }
        }
        if (failure)
            co_return QList<TmdbShow>{};
        co_return deeper;
    } catch (const std::exception &) {
        co_return QList<TmdbShow>{};
    }
}

} // namespace

// Follows the same steps as the film cell, without languages or alternative titles, and adds a
// second match round when the first pairs too few shows.
const fw::FutureProvider<std::optional<QList<MatchedTrendingShow>>> _matchedTrendingShowsDiskProvider(
    [](fw::Ref &ref) -> QCoro::Task<std::optional<QList<MatchedTrendingShow>>> {
        const auto inputs = diskInputs(ref);
        if (!inputs)
            co_return std::nullopt;
        if (coldWindowCanonicalPending(ref, QStringLiteral("series")))
            co_await ref.untilRebuilt(); // stays loading until the cold-window flag changes
        const QString canonical = inputs->store.canonicalPath(inputs->profileId, QStringLiteral("series"));
        if (!QFileInfo::exists(canonical))
            co_return std::nullopt;
        const QSet<QString> hidden = hiddenOf(ref, hiddenSeriesCategoryIdsProvider);
        const auto storage = ref.read(localStorageProvider);
        const auto cache = ref.read(playlistCatalogCacheProvider);
        const auto tmdb = ref.read(tmdbServiceProvider);
        const QString profileId = inputs->profileId;

        QList<TmdbShow> trendingList;
        std::exception_ptr outage;
        try {
            // Kept for after the handler, as in the film cell, since the stored rows have to be
            // awaited.
            trendingList = co_await ref.watchAsync(trendingShowsProvider);
        } catch (const TmdbUnavailableException &) {
            outage = std::current_exception();
        }
        if (outage) {
            QList<MatchedTrendingShow> last = co_await _readCachedMatchedTrendingShows(storage, cache, profileId);
            if (last.isEmpty())
                std::rethrow_exception(outage);
            retryAfterTmdbOutage(ref);
            co_return last;
        }
        if (trendingList.isEmpty())
            co_return QList<MatchedTrendingShow>{};

        // Languages are left out because show matching does not use them; a change of preferred
        // languages keeps the stored rows valid.
        const QString stamp = _trendingCatalogStamp(canonical) + QLatin1Char('|') + hiddenCategoriesStamp(hidden);
        DerivedResultCaches caches(*storage, *cache);
        if (_trendingMatchStillFresh(caches.getHomeComputeSignature(trending::showSignatureKind, profileId), stamp,
                                     fw::Clock::instance().nowMs())) {
            QList<MatchedTrendingShow> cached = co_await _readCachedMatchedTrendingShows(storage, cache, profileId);
            if (!cached.isEmpty())
                co_return cached;
        }
        try {
            const TrendingDiskArgs args{canonical, inputs->store.scoringIndexPath(profileId, QStringLiteral("series")),
                                        _trendingShowMatchPayload(trendingList), {}, hidden};
            QList<MatchedTrendingShow> pairs = pairTrendingShows(
                trendingList, co_await gatedCatalogCompute(&_matchTrendingShowsFromDisk, args, QStringLiteral("trending_shows")));
            // The second round costs ten requests and another pass over the catalogue, so it runs
            // only below this threshold.
            if (pairs.size() < trending::deeperShowsBelow) {
                const QList<TmdbShow> deeper = co_await fetchDeeperTrendingShows(tmdb, trendingList);
                if (!deeper.isEmpty()) {
                    // The copy changes only the payload; paths and hidden categories stay those of
                    // the first round. Positions in these results count from the start of deeper,
                    // so they must be paired with deeper and not with trendingList.
                    const QJsonArray more = co_await gatedCatalogCompute(
                        &_matchTrendingShowsFromDisk, args.withTmdbPayload(_trendingShowMatchPayload(deeper)),
                        QStringLiteral("trending_shows"));
                    // Two TMDB shows can match the same series, so a deeper pair is added only if
                    // its series is not already listed. First-round pairs stay in front.
                    QSet<qint64> present;
                    for (const MatchedTrendingShow &p : pairs)
                        present.insert(p.iptv.seriesId);
                    for (const MatchedTrendingShow &p : pairTrendingShows(deeper, more))
                        if (!present.contains(p.iptv.seriesId)) {
                            present.insert(p.iptv.seriesId);
                            pairs.append(p);
                        }
                }
            }
            if (!pairs.isEmpty()) {
                QList<QJsonObject> rows;
                // Only the stored rows are capped. The full list is returned now, so a later build
                // served from the cache can be shorter.
                for (int i = 0; i < pairs.size() && i < trending::cachedShows; ++i)
                    rows.append(_matchedTrendingShowToCacheJson(pairs[i]));
                co_await caches.saveCachedHomeHeroTrendingShows(rows, profileId);
                // Follows the save for the same reason as with films: a signature must not outlive
                // a failed write.
                caches.setHomeComputeSignature(trending::showSignatureKind,
                                               stamp + QLatin1Char('|') + QString::number(fw::Clock::instance().nowMs()), profileId);
            }
            co_return pairs;
        } catch (const std::exception &) {
            co_return std::nullopt;
        }
    },
    {.name = "_matchedTrendingShowsDiskProvider"});

// The genre browse indexes go with the disk cells because they too are built from the catalogue.
// Stored rows and signatures are not cleared here, so a rebuilt cell may still answer from them if
// its stamp matches.
void invalidateHomeTrendingDiskResults(fw::ProviderContainer &container)
{
    container.invalidate(_matchedTrendingMoviesDiskProvider);
    container.invalidate(_matchedTrendingShowsDiskProvider);
    container.invalidate(genreBrowseMovieIndexProvider);
    container.invalidate(genreBrowseShowIndexProvider);
}

// Hands over to the container form so the list of cells is kept in one place.
void invalidateHomeTrendingDiskResults(fw::Ref &ref)
{
    invalidateHomeTrendingDiskResults(ref.container());
}

} // namespace tavoro
