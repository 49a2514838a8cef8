/*
 * Fills the browse grids by matching pages of TMDB titles to the profile's catalogue. Genre grids
 * are streams: startGenreStream takes the subscriptions and genreWaves fetches pages in two waves,
 * emitting a longer list after each wave that has matches to show. The trending and recommendation
 * notifiers start from the rail already matched elsewhere and supply fetchPage for later pages.
 * Both routes can use matchPage, where a shared set of catalogue ids keeps a title from appearing
 * twice.
 */
#include "home_browse.h"

#include "home_trending.h"

#include "core/catalog/catalog_variant_score.h"
#include "core/catalog_store/catalog_yield.h"
#include "core/discovery/detail_recommendations.h"
#include "core/models/same_film_rule.h"
#include "core/models/title_normalization.h"
#include "core/tmdb/tmdb_cells.h"
#include "core/tmdb/tmdb_service.h"

#include <QDate>

namespace tavoro {

namespace {

bool foreignOnly(const Movie &m, const QStringList &languages)
{
    return catalogTitleIsForeignOnly(m.name, languages, m.containerExtension);
}

bool foreignOnly(const Series &s, const QStringList &languages)
{
    return catalogTitleIsForeignOnly(s.name, languages);
}

// Keeps the order of the records; the foreignOnly overloads let films and series share this one
// loop.
template<typename Record>
QList<Record> watchableOnly(const QList<Record> &records, const QStringList &languages)
{
    QList<Record> out;
    for (const Record &r : records)
        if (!foreignOnly(r, languages))
            out.append(r);
    return out;
}

template<typename Record, typename Tmdb, typename IndexCell, typename Match, typename Hydrate>
QCoro::Task<QList<Record>> matchPage(fw::ProviderContainer &container, const IndexCell &indexCell, QList<Tmdb> page,
                                     std::shared_ptr<QSet<qint64>> seen, QStringList languages, Match match,
                                     Hydrate hydrate)
{
    // Without an index nothing can be matched, and the page counts as having no hits.
    const auto index = co_await container.readAsync(indexCell);
    if (!index || !index->index)
        co_return QList<Record>{};
    QList<Record> kept;
    int done = 0;
    for (const Tmdb &title : std::as_const(page)) {
        if (std::optional<Record> hit = match(*index->index, title)) {
            const qint64 id = browseIdOf(*hit);
            // Two TMDB titles can match one catalogue record, so the check uses the catalogue id.
            // The set is shared between calls, which extends the check to earlier pages.
            if (!seen->contains(id)) {
                seen->insert(id);
                kept.append(std::move(*hit));
            }
        }
        if (++done % homebrowse::yieldEvery == 0)
            co_await yieldToEventLoop();
    }
    // The language test comes after hydration and so judges the hydrated records. A record it
    // drops remains in the seen set and is not tried again on a later page.
    co_return watchableOnly(co_await hydrate(index, kept), languages);
}

QString today()
{
    return QDate::currentDate().toString(Qt::ISODate);
}

// Pages 1-5 at once, then 6-20 unless one of the first came back empty. The first wave's
// failure fails the grid; the second's only ends the growth.
template<typename Record, typename Tmdb, typename Fetch, typename IndexCell, typename Match, typename Hydrate>
QCoro::Task<> genreWaves(fw::StreamSink<QList<Record>> sink, fw::ProviderContainer *container, Fetch fetch,
                         const IndexCell *indexCell, QStringList languages, Match match, Hydrate hydrate)
{
    QList<Record> running;
    bool emitted = false;
    // This set holds TMDB ids and removes titles repeated between pages; the one below holds
    // catalogue ids and removes different titles that match the same record.
    QSet<qint64> seenTmdb;
    auto seen = std::make_shared<QSet<qint64>>();
    const std::pair<int, int> waves[] = {{1, homebrowse::firstWaveLastPage},
                                         {homebrowse::firstWaveLastPage + 1, homebrowse::secondWaveLastPage}};
    try {
        for (int wave = 0; wave < 2; ++wave) {
            QList<Tmdb> titles;
            bool anyEmpty = false;
            try {
                // The requests of a wave are started before the first is awaited. Awaiting them in
                // page order keeps the titles in TMDB's order, whichever answer arrives first.
                std::vector<QCoro::Task<QList<Tmdb>>> requests;
                for (int page = waves[wave].first; page <= waves[wave].second; ++page)
                    requests.push_back(fetch(page));
                for (auto &request : requests) {
                    const QList<Tmdb> page = co_await std::move(request);
                    anyEmpty = anyEmpty || page.isEmpty();
                    for (const Tmdb &t : page)
                        if (!seenTmdb.contains(t.id)) {
                            seenTmdb.insert(t.id);
                            titles.append(t);
                        }
                }
            } catch (...) {
                if (wave == 0)
                    throw;
                // Pages of the second wave that did arrive before the failure are discarded with
                // it, and the list already emitted stands.
                break;
            }
            // The grid may have been closed during the requests, so the sink is asked again after
            // the long waits before more work or output.
            if (!sink.active())
                co_return;
            const auto index = co_await container->readAsync(*indexCell);
            if (!index)
                break;
            running.append(co_await matchPage<Record, Tmdb>(*container, *indexCell, titles, seen, languages, match, hydrate));
            if (!sink.active())
                co_return;
            if (!running.isEmpty()) {
                // The sink receives the whole list so far, not the addition: 30 matches in the
                // first wave and 12 in the second are emitted as 30, then 42.
                sink.add(running);
                emitted = true;
            }
            // An empty page means TMDB has run out of titles. The test comes after matching, so
            // the wave's other pages are still shown.
            if (anyEmpty)
                break;
        }
        // A wave without matches emits nothing, since the next may find some. If none did, one
        // empty list tells the listener that the grid is finished and not still loading.
        if (!emitted && sink.active())
            sink.add(QList<Record>{});
    } catch (...) {
        // Besides a first-wave request failure, an index or matching failure in either wave
        // arrives here.
        if (sink.active())
            sink.addError(std::current_exception());
    }
}

template<typename Tmdb, typename Fetch>
QCoro::Task<QList<Tmdb>> emptyOnOutage(Fetch fetch)
{
    // Only the outage exception becomes an empty page; other failures reach the caller. The fetch
    // callable lives in this coroutine's frame, so what it captured stays alive during the
    // request.
    try {
        co_return co_await fetch();
    } catch (const TmdbUnavailableException &) {
        co_return QList<Tmdb>{};
    }
}

template<typename Pair>
QList<typename std::remove_cvref_t<decltype(std::declval<Pair>().iptv)>> itemsOf(const QList<Pair> &pairs)
{
    QList<typename std::remove_cvref_t<decltype(std::declval<Pair>().iptv)>> out;
    for (const Pair &p : pairs)
        out.append(p.iptv);
    return out;
}

// Every subscription is taken before the waves start.
template<typename Record, typename Tmdb, typename IndexCell, typename Discover, typename Match, typename Hydrate>
void startGenreStream(fw::Ref &ref, int genreId, fw::StreamSink<QList<Record>> sink, const IndexCell &indexCell,
                      int minVoteCount, Discover discover, Match match, Hydrate hydrate)
{
    const QStringList languages = ref.watch(catalogProfilePreferencesProvider).preferredLanguages;
    const std::shared_ptr<const TmdbService> tmdb = ref.watch(tmdbServiceProvider);
    // The empty callback subscribes to the index without restarting the stream when it changes;
    // the waves themselves read it through the container.
    ref.listen(indexCell, [](const auto &) {});
    TmdbDiscoverQuery query;
    query.genreId = genreId;
    query.releasedBefore = today();
    query.minVoteCount = minVoteCount;
    query.sortBy = QStringLiteral("vote_count.desc");
    // Each page gets its own copy of the query, so the simultaneous requests do not share a page
    // number. The member pointer lets films and shows use the same code.
    auto fetch = [tmdb, query, discover](int page) {
        TmdbDiscoverQuery paged = query;
        paged.page = page;
        return ((*tmdb).*discover)(paged);
    };
    // The returned task is dropped and the coroutine runs on by itself, stopping when the sink is
    // no longer active. It keeps the index cell's address, so that cell must outlive it, as the
    // namespace-level providers passed here do.
    genreWaves<Record, Tmdb>(std::move(sink), &ref.container(), fetch, &indexCell, languages, match, hydrate);
}

} // namespace

// Tries the TMDB title first and the original title second, both with the release year. The second
// try is skipped when the original normalises to nothing or to the same key, as it could not find
// anything new.
std::optional<Movie> _matchGenreBrowseMovie(const CatalogMovieTitleMatchIndex &index, const TmdbMovie &movie)
{
    const std::optional<QString> year = titleYear4(movie.releaseDate);
    const QString key = normalizeForComparison(movie.title);
    if (auto hit = index.findMatch(key, year, false))
        return hit;
    const QString original = normalizeForComparison(movie.originalTitle.value_or(QString()));
    if (!original.isEmpty() && original != key)
        return index.findMatch(original, year, false);
    return std::nullopt;
}

// The same two steps as for films, with the year taken from the first air date.
std::optional<Series> _matchGenreBrowseShow(const CatalogSeriesTitleMatchIndex &index, const TmdbShow &show)
{
    const std::optional<QString> year = titleYear4(show.firstAirDate);
    const QString key = normalizeForComparison(show.name);
    if (auto hit = index.findMatch(key, year, false))
        return hit;
    const QString original = normalizeForComparison(show.originalName.value_or(QString()));
    if (!original.isEmpty() && original != key)
        return index.findMatch(original, year, false);
    return std::nullopt;
}

// This overload and the one for series give matchPage one call for the id it uses to detect
// duplicates.
qint64 browseIdOf(const Movie &movie)
{
    return movie.streamId;
}

qint64 browseIdOf(const Series &series)
{
    return series.seriesId;
}

// The type of the TMDB page selects this overload or the one for shows. The container is passed on
// by reference and must stay alive until the task ends.
QCoro::Task<QList<Movie>> _matchBrowsePage(fw::ProviderContainer &container, QList<TmdbMovie> page,
                                           std::shared_ptr<QSet<qint64>> seen, QStringList languages)
{
    return matchPage<Movie, TmdbMovie>(container, genreBrowseMovieIndexProvider, std::move(page), std::move(seen),
                                       std::move(languages), &_matchGenreBrowseMovie, &hydrateGenreBrowseMovies);
}

QCoro::Task<QList<Series>> _matchBrowsePage(fw::ProviderContainer &container, QList<TmdbShow> page,
                                            std::shared_ptr<QSet<qint64>> seen, QStringList languages)
{
    return matchPage<Series, TmdbShow>(container, genreBrowseShowIndexProvider, std::move(page), std::move(seen),
                                       std::move(languages), &_matchGenreBrowseShow, &hydrateGenreBrowseShows);
}

const fw::StreamProviderFamily<QList<Movie>, int> tmdbGenreMoviesProvider(
    [](fw::Ref &ref, const int &genreId, fw::StreamSink<QList<Movie>> sink) {
        // Films need at least 100 votes to be listed, shows below only 30.
        startGenreStream<Movie, TmdbMovie>(ref, genreId, std::move(sink), genreBrowseMovieIndexProvider, 100,
                                           &TmdbService::discoverMovies, &_matchGenreBrowseMovie, &hydrateGenreBrowseMovies);
    },
    {.name = "tmdbGenreMoviesProvider", .autoDispose = true, .disposeDelay = homebrowse::linger});

const fw::StreamProviderFamily<QList<Series>, int> tmdbGenreShowsProvider(
    [](fw::Ref &ref, const int &genreId, fw::StreamSink<QList<Series>> sink) {
        startGenreStream<Series, TmdbShow>(ref, genreId, std::move(sink), genreBrowseShowIndexProvider, 30,
                                           &TmdbService::discoverShows, &_matchGenreBrowseShow, &hydrateGenreBrowseShows);
    },
    {.name = "tmdbGenreShowsProvider", .autoDispose = true, .disposeDelay = homebrowse::linger});

QCoro::Task<TrendingBrowseState<Series>> TrendingShowsBrowseNotifier::build()
{
    ref().listen(genreBrowseShowIndexProvider, [](const auto &) {});
    QList<Series> rail;
    // A failed or empty trending rail falls back to the cached one. A failure of the cached rail
    // is not caught and fails the build.
    try {
        rail = itemsOf(co_await ref().watchAsync(matchedTrendingShowsProvider));
    } catch (const std::exception &) {
        rail.clear();
    }
    if (rail.isEmpty())
        rail = itemsOf(co_await ref().watchAsync(cachedMatchedTrendingShowsProvider));
    co_return startPaging(std::move(rail));
}

QCoro::Task<QList<TmdbShow>> TrendingShowsBrowseNotifier::fetchPage(int page)
{
    return ref().container().read(tmdbServiceProvider)->getTrendingShowsPage(page);
}

QCoro::Task<TrendingBrowseState<Movie>> TrendingMoviesBrowseNotifier::build()
{
    ref().listen(genreBrowseMovieIndexProvider, [](const auto &) {});
    // Films have no cached fallback here, so a failure of the trending rail becomes the failure of
    // this build.
    co_return startPaging(itemsOf(co_await ref().watchAsync(matchedTrendingMoviesProvider)));
}

QCoro::Task<QList<TmdbMovie>> TrendingMoviesBrowseNotifier::fetchPage(int page)
{
    return ref().container().read(tmdbServiceProvider)->getTrendingMoviesPage(page);
}

QCoro::Task<TrendingBrowseState<Series>> RecommendedShowsBrowseNotifier::build(const qint64 &tmdbId)
{
    const QStringList languages = ref().watch(catalogProfilePreferencesProvider).preferredLanguages;
    const QList<Series> rail = itemsOf(co_await ref().watchAsync(matchedShowRecommendationsProvider(tmdbId)));
    // The rail is filtered by language before paging starts from it.
    co_return startPaging(watchableOnly(rail, languages));
}

QCoro::Task<QList<TmdbShow>> RecommendedShowsBrowseNotifier::fetchPage(int page)
{
    const auto tmdb = ref().container().read(tmdbServiceProvider);
    const qint64 id = arg();
    // An outage looks like an empty page here, whereas the trending notifiers let it through. The
    // id and service are captured by value, so the request does not depend on the notifier staying
    // alive.
    return emptyOnOutage<TmdbShow>([tmdb, id, page] { return tmdb->getTvRecommendations(id, page); });
}

QCoro::Task<TrendingBrowseState<Movie>> RecommendedMoviesBrowseNotifier::build(const qint64 &tmdbId)
{
    const QStringList languages = ref().watch(catalogProfilePreferencesProvider).preferredLanguages;
    const QList<Movie> rail = itemsOf(co_await ref().watchAsync(matchedMovieRecommendationsProvider(tmdbId)));
    co_return startPaging(watchableOnly(rail, languages));
}

QCoro::Task<QList<TmdbMovie>> RecommendedMoviesBrowseNotifier::fetchPage(int page)
{
    const auto tmdb = ref().container().read(tmdbServiceProvider);
    const qint64 id = arg();
    // As with shows, an outage while loading more films gives an empty page and not an error.
    return emptyOnOutage<TmdbMovie>([tmdb, id, page] { return tmdb->getMovieRecommendations(id, page); });
}

} // namespace tavoro
