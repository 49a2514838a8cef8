/*
 * Pairs TMDB's trending films and shows with the provider's catalogue entries and hands them out
 * as cells. An unfiltered cell per kind takes the match kept on disk, or else matches the
 * catalogue itself, in memory or through the gated background compute. A filtered cell on top of
 * it drops titles foreign to the profile's languages. The film build also saves its first pairs
 * for the hero, and the cached cells read stored pairs back and filter them on the way out. The
 * container functions at the end wait for, retry or invalidate these results.
 */
#include "home_trending.h"

#include "core/arrangement/category_visibility.h"
#include "core/caches/derived_result_caches.h"
#include "core/catalog/catalog_variant_score.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catalog_store/catalog_compute_gate.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/discovery/trending_cells.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage_provider.h"

#include <QDebug>

namespace tavoro {

namespace {

// Keeps an entry unless its catalogue name is classified as foreign to the languages, so every
// other class stays, in the order given. The signals are read from the provider's name for the
// entry, not from the TMDB title.
template<typename Pair>
QList<Pair> filterWatchable(const QList<Pair> &list, const QStringList &languages)
{
    if (list.isEmpty())
        return list;
    QList<Pair> out;
    for (const Pair &pair : list) {
        std::optional<QString> extension;
        // The branch is discarded at compile time for shows, so their record type needs no such
        // field and their signals are detected without an extension.
        if constexpr (std::is_same_v<Pair, MatchedTrendingMovie>)
            extension = pair.iptv.containerExtension;
        const CatalogVariantSignals signals_ =
            detectCatalogVariantSignals(pair.iptv.name, CatalogSignalOptions::withExtension(extension));
        if (classifyCatalogComprehension(signals_, languages) != CatalogComprehension::foreign)
            out.append(pair);
    }
    return out;
}

// An entry without a category cannot be hidden and stays. With category 12 hidden, an entry in 12
// goes, while one in 7 and one with no category remain.
template<typename Pair>
QList<Pair> withoutHidden(const QList<Pair> &list, const QSet<QString> &hidden)
{
    QList<Pair> out;
    for (const Pair &pair : list)
        if (!pair.iptv.categoryId || !hidden.contains(*pair.iptv.categoryId))
            out.append(pair);
    return out;
}

// The two overloads give pairWorkerRows one name for the id, which the film and series records
// keep in different fields.
qint64 catalogueIdOf(const Movie &m)
{
    return m.streamId;
}

qint64 catalogueIdOf(const Series &s)
{
    return s.seriesId;
}

// Worker rows {"tmdbIndex", "iptvId"} to pairs, in row order; rows that point nowhere skipped.
template<typename Pair, typename Tmdb, typename Record>
QList<Pair> pairWorkerRows(const QList<Tmdb> &trendingList, const QList<Record> &catalogue, const QJsonArray &rows)
{
    // Maps each id to its position once, so a row is resolved by lookup and not by a scan. If an
    // id occurs twice, insert replaces the earlier position and the last entry wins.
    QHash<qint64, qsizetype> byId;
    for (qsizetype i = 0; i < catalogue.size(); ++i)
        byId.insert(catalogueIdOf(catalogue.at(i)), i);
    QList<Pair> pairs;
    for (const QJsonValue &row : rows) {
        const QJsonValue index = row.toObject().value(QStringLiteral("tmdbIndex"));
        const auto at = byId.constFind(row.toObject().value(QStringLiteral("iptvId")).toInteger());
        // The isDouble test matters because toInteger turns a missing index into 0, which would
        // pair the row with the first trending title. With 20 titles the indexes 0 to 19 pass,
        // while -1 and 20 are skipped, as is an id the catalogue does not have.
        if (!index.isDouble() || at == byId.cend() || index.toInteger() < 0 || index.toInteger() >= trendingList.size())
            continue;
        pairs.append({trendingList.at(index.toInteger()), catalogue.at(*at)});
    }
    return pairs;
}

QCoro::Task<QList<MatchedTrendingMovie>> buildUnfilteredMovies(fw::Ref &ref)
{
    // An engaged optional is an answer even when its list is empty. Only nullopt leads on to a
    // match here, and only then does this build come to depend on the lists below.
    if (std::optional<QList<MatchedTrendingMovie>> disk = co_await ref.watchAsync(_matchedTrendingMoviesDiskProvider))
        co_return *disk;
    // Taken before the awaits that follow, so the hero cache is saved under the profile this build
    // started with even if another becomes active meanwhile.
    const std::optional<QString> profileId = ref.watch(activeProfileIdProvider);
    const QList<TmdbMovie> trendingList = co_await ref.watchAsync(trendingMoviesProvider);
    const QList<Movie> catalogue = co_await ref.watchAsync(vodMoviesCanonicalCatalogProvider);
    if (trendingList.isEmpty() || catalogue.isEmpty())
        co_return QList<MatchedTrendingMovie>{};
    const QHash<qint64, QStringList> alt = co_await ref.watchAsync(trendingMovieAltTitlesProvider);
    // The film matcher takes the languages, so a change of preferences reaches this build too and
    // not just the filtered cell; the show build does not watch them.
    const QStringList languages = ref.watch(catalogProfilePreferencesProvider).preferredLanguages;

    QList<MatchedTrendingMovie> pairs;
    // 699 entries are matched right here, 700 go through the compute gate. The index is built once
    // for the whole catalogue and asked once per trending title, so the pairs follow the trending
    // order.
    if (catalogue.size() < hometrending::inMemoryBelow) {
        const CatalogMovieTitleMatchIndex index = movieMatchIndex(catalogue);
        for (const TmdbMovie &movie : trendingList)
            if (std::optional<Movie> match = _matchTrendingMovie(index, movie.title, movie.originalTitle,
                                                                 _trendingYearOf(movie.releaseDate), alt.value(movie.id),
                                                                 languages, movie.id))
                pairs.append({movie, *match});
    } else {
        const QJsonObject message{{QStringLiteral("catalog"), _movieCatalogPayload(catalogue)},
                                  {QStringLiteral("tmdb"), _trendingMovieMatchPayload(trendingList, alt)},
                                  {QStringLiteral("languages"), QJsonArray::fromStringList(languages)}};
        // The rows carry positions in the trending list and catalogue ids, not whole records, so
        // they must be resolved against the same two lists that went into the message.
        const QJsonArray rows = co_await gatedCatalogCompute(&_matchTrendingMoviesInBackground, message,
                                                             QStringLiteral("trending_movies_memfallback"));
        pairs = pairWorkerRows<MatchedTrendingMovie>(trendingList, catalogue, rows);
    }
    // A build without matches leaves the earlier hero cache in place. The pairs are stored before
    // the language filter, so a reader has to apply it. Three pairs give three rows, eight give
    // the first five.
    if (!pairs.isEmpty()) {
        QList<QJsonObject> hero;
        for (const MatchedTrendingMovie &pair : pairs.mid(0, hometrending::heroCacheSize))
            hero.append(_matchedTrendingMovieToCacheJson(pair));
        try {
            co_await DerivedResultCaches(*ref.read(localStorageProvider), *ref.read(playlistCatalogCacheProvider))
                .saveCachedHomeHeroTrendingMovies(std::move(hero), profileId);
        } catch (const std::exception &e) {
            // A failed save costs only the cache; the fresh pairs are still returned.
            qWarning().noquote() << "[HOME] trending hero cache not stored:" << e.what();
        }
    }
    co_return pairs;
}

// Follows the film build with fewer inputs: no alternative titles or languages go into the match,
// and no hero cache is written, so the small-catalogue branch can return at once.
QCoro::Task<QList<MatchedTrendingShow>> buildUnfilteredShows(fw::Ref &ref)
{
    if (std::optional<QList<MatchedTrendingShow>> disk = co_await ref.watchAsync(_matchedTrendingShowsDiskProvider))
        co_return *disk;
    const QList<TmdbShow> trendingList = co_await ref.watchAsync(trendingShowsProvider);
    const QList<Series> catalogue = co_await ref.watchAsync(vodSeriesCanonicalCatalogProvider);
    if (trendingList.isEmpty() || catalogue.isEmpty())
        co_return QList<MatchedTrendingShow>{};
    QList<MatchedTrendingShow> pairs;
    if (catalogue.size() < hometrending::inMemoryBelow) {
        const CatalogSeriesTitleMatchIndex index = seriesMatchIndex(catalogue);
        for (const TmdbShow &show : trendingList)
            if (std::optional<Series> match =
                    _matchTrendingShow(index, show.name, show.originalName, _trendingYearOf(show.firstAirDate), show.id))
                pairs.append({show, *match});
        co_return pairs;
    }
    const QJsonObject message{{QStringLiteral("catalog"), _seriesCatalogPayload(catalogue)},
                              {QStringLiteral("tmdb"), _trendingShowMatchPayload(trendingList)}};
    const QJsonArray rows =
        co_await gatedCatalogCompute(&_matchTrendingShowsInBackground, message, QStringLiteral("trending_shows_memfallback"));
    pairs = pairWorkerRows<MatchedTrendingShow>(trendingList, catalogue, rows);
    co_return pairs;
}

template<typename Pair>
QCoro::Task<QList<Pair>> filteredOf(fw::Ref &ref, const fw::FutureProvider<QList<Pair>> &unfiltered)
{
    const QStringList languages = ref.watch(catalogProfilePreferencesProvider).preferredLanguages;
    // a recomputation keeps the previous list on screen; a change of languages only refilters
    const fw::AsyncValue<QList<Pair>> &now = ref.watch(unfiltered);
    if (now.hasValue() && !now.hasError())
        co_return filterWatchable(*now.valueOrNull(), languages);
    // Reached when there is no list yet or the cell holds an error; the await then takes over the
    // cell's own outcome.
    co_return filterWatchable(co_await ref.watchAsync(unfiltered), languages);
}

QCoro::Task<QList<MatchedTrendingMovie>> buildFilteredMovies(fw::Ref &ref)
{
    co_return co_await filteredOf(ref, _unfilteredMatchedTrendingMoviesProvider);
}

QCoro::Task<QList<MatchedTrendingShow>> buildFilteredShows(fw::Ref &ref)
{
    co_return co_await filteredOf(ref, _unfilteredMatchedTrendingShowsProvider);
}

// Everything watched is fetched before the await, so a later change of language, profile or hidden
// categories runs the build again. Without an active profile the cache is read under the empty
// string. Hidden categories go first, then foreign titles, so the result can be shorter than what
// was stored, even empty.
QCoro::Task<QList<MatchedTrendingMovie>> buildCachedMovies(fw::Ref &ref)
{
    const QStringList languages = ref.watch(catalogProfilePreferencesProvider).preferredLanguages;
    const std::optional<QString> profileId = ref.watch(activeProfileIdProvider);
    const QSet<QString> hidden = ref.watch(hiddenVodCategoryIdsProvider);
    const QList<MatchedTrendingMovie> cached = co_await _readCachedMatchedTrendingMovies(
        ref.read(localStorageProvider), ref.read(playlistCatalogCacheProvider), profileId.value_or(QString()));
    co_return filterWatchable(withoutHidden(cached, hidden), languages);
}

QCoro::Task<QList<MatchedTrendingShow>> buildCachedShows(fw::Ref &ref)
{
    const QStringList languages = ref.watch(catalogProfilePreferencesProvider).preferredLanguages;
    const std::optional<QString> profileId = ref.watch(activeProfileIdProvider);
    const QSet<QString> hidden = ref.watch(hiddenSeriesCategoryIdsProvider);
    const QList<MatchedTrendingShow> cached = co_await _readCachedMatchedTrendingShows(
        ref.read(localStorageProvider), ref.read(playlistCatalogCacheProvider), profileId.value_or(QString()));
    co_return filterWatchable(withoutHidden(cached, hidden), languages);
}

} // namespace

QList<MatchedTrendingMovie> _filterWatchableTrendingMovies(const QList<MatchedTrendingMovie> &list, const QStringList &languages)
{
    return filterWatchable(list, languages);
}

QList<MatchedTrendingShow> _filterWatchableTrendingShows(const QList<MatchedTrendingShow> &list, const QStringList &languages)
{
    return filterWatchable(list, languages);
}

// Checks the length only: "YYYY-MM-DD" gives "YYYY", while three characters or a missing date give
// none. The characters are not tested for being digits.
std::optional<QString> _trendingYearOf(const std::optional<QString> &date)
{
    if (!date || date->size() < 4)
        return std::nullopt;
    return date->left(4);
}

const fw::FutureProvider<QList<MatchedTrendingMovie>> _unfilteredMatchedTrendingMoviesProvider(
    &buildUnfilteredMovies, {.name = "_unfilteredMatchedTrendingMoviesProvider"});
const fw::FutureProvider<QList<MatchedTrendingShow>> _unfilteredMatchedTrendingShowsProvider(
    &buildUnfilteredShows, {.name = "_unfilteredMatchedTrendingShowsProvider"});
const fw::FutureProvider<QList<MatchedTrendingMovie>> matchedTrendingMoviesProvider(&buildFilteredMovies,
                                                                                    {.name = "matchedTrendingMoviesProvider"});
const fw::FutureProvider<QList<MatchedTrendingShow>> matchedTrendingShowsProvider(&buildFilteredShows,
                                                                                  {.name = "matchedTrendingShowsProvider"});
const fw::FutureProvider<QList<MatchedTrendingMovie>> cachedMatchedTrendingMoviesProvider(
    &buildCachedMovies, {.name = "cachedMatchedTrendingMoviesProvider"});
const fw::FutureProvider<QList<MatchedTrendingShow>> cachedMatchedTrendingShowsProvider(
    &buildCachedShows, {.name = "cachedMatchedTrendingShowsProvider"});

QCoro::Task<> awaitFreshMatchedTrending(fw::ProviderContainer &container)
{
    // Both reads start here, before either is awaited, so the two builds can overlap.
    auto movies = container.readAsync(_unfilteredMatchedTrendingMoviesProvider);
    auto shows = container.readAsync(_unfilteredMatchedTrendingShowsProvider);
    // both are awaited to their end: a read dropped while it waits leaves its listener on the
    // cell pointing into a freed frame
    std::exception_ptr failure;
    try {
        co_await std::move(movies);
    } catch (...) {
        // A coroutine cannot co_await inside a catch block, so the failure is kept and the second
        // await follows outside. If both fail, the film failure is the one rethrown.
        failure = std::current_exception();
    }
    try {
        co_await std::move(shows);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

void retryFailedHomeTrending(fw::ProviderContainer &container)
{
    // The exists test comes first so that a list nobody has asked for is not brought to life by
    // the read. A list without an error is left alone.
    if (container.exists(trendingMoviesProvider) && container.read(trendingMoviesProvider).hasError())
        container.invalidate(trendingMoviesProvider);
    if (container.exists(trendingShowsProvider) && container.read(trendingShowsProvider).hasError())
        container.invalidate(trendingShowsProvider);
}

void invalidateHomeTrendingDiskResultsForWidget(fw::ProviderContainer &container)
{
    invalidateHomeTrendingDiskResults(container);
}

} // namespace tavoro
