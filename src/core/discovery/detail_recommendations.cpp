/*
 * Finds the TMDB id of a catalogue title, fetches the titles TMDB relates to it, and pairs those
 * with entries of the playlist catalogue. Resolving an id prefers an existing enrichment and falls
 * back to a search. Raw lists merge recommendations with similar titles and are cached only when
 * neither request hit an outage; the matched providers then pair them through the genre browse
 * index. The two async functions do such a pairing against a catalogue handed in, with the
 * comparison done in a worker that returns only id pairs.
 */
#include "detail_recommendations.h"

#include "framework/caught.h"

#include "genre_browse_index.h"
#include "trending_match.h"

#include "core/arrangement/category_visibility.h"
#include "core/caches/derived_result_caches.h"
#include "core/catalog_store/catalog_compute_gate.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/models/title_normalization.h"
#include "core/storage/local_storage_provider.h"
#include "core/tmdb/tmdb_cells.h"

#include <QJsonArray>

namespace tavoro {

namespace {

QVariantList genreList(const QList<qint64> &ids)
{
    QVariantList out;
    for (qint64 id : ids)
        out.append(id);
    return out;
}

// Keeps first-seen order with the first list ahead, and drops records with id 0: [5, 7] and [7, 0,
// 9] give [5, 7, 9]. For a shared id the first list's record is the one kept.
template<typename T>
QList<T> mergeDedupe(const QList<T> &first, const QList<T> &second)
{
    QList<T> out;
    QSet<qint64> seen;
    for (const QList<T> *list : {&first, &second})
        for (const T &t : *list) {
            if (t.id == 0 || seen.contains(t.id))
                continue;
            seen.insert(t.id);
            out.append(t);
        }
    return out;
}

// The caches are built from the objects, not from the shared pointers, so the caller must keep
// both out parameters alive for as long as it uses the result, also across its co_awaits.
DerivedResultCaches cachesOf(fw::Ref &ref, std::shared_ptr<LocalStorage> &storage, std::shared_ptr<PlaylistCatalogCache> &cache)
{
    storage = ref.read(localStorageProvider);
    cache = ref.read(playlistCatalogCacheProvider);
    return DerivedResultCaches(*storage, *cache);
}

// The id of an enrichment, when it has one; a failed enrichment counts as none.
template<typename P>
QCoro::Task<std::optional<qint64>> enrichedId(fw::Ref &ref, const P &provider)
{
    try {
        const std::optional<EnrichedContent> content = co_await ref.container().readAsync(provider);
        // Zero and negative ids count as missing, so the callers go on to a search.
        if (content && content->tmdbId && *content->tmdbId > 0)
            co_return *content->tmdbId;
    } catch (const std::exception &) {
        fw::logCaught("tavoro.discovery", "reading an enrichment");
    }
    co_return std::nullopt;
}

// A definite "not found" is kept for a while; a failure is tried again after a minute.
template<typename Search>
QCoro::Task<std::optional<qint64>> searchedId(fw::Ref &ref, Search search)
{
    bool failed = false;
    std::optional<qint64> id;
    try {
        // The callers pass lambdas that are coroutines, whose captures live in the closure. Taking
        // search by value keeps that closure in this frame until the search has ended.
        id = co_await search();
    } catch (const std::exception &) {
        failed = true;
    }
    // Failure is tested first, because it also leaves id empty and would otherwise be held as a
    // definite miss. A found id schedules nothing.
    if (failed)
        retryAfterTmdbOutage(ref);
    else if (!id)
        rebuildAfter(ref, recommendations::notFoundLifetime);
    co_return id;
}

struct RawPair {
    QList<TmdbMovie> movies;
    QList<TmdbShow> shows;
};

// Turns only the TMDB outage into an empty list; other exceptions pass through. The flag is raised
// and never cleared, so two requests can share one, and it must outlive the task.
template<typename Record>
QCoro::Task<QList<Record>> orEmptyOnOutage(QCoro::Task<QList<Record>> task, bool &outage)
{
    try {
        co_return co_await std::move(task);
    } catch (const TmdbUnavailableException &) {
        outage = true;
    }
    co_return QList<Record>{};
}

// Reverses tmdbMovieRecItem for cached lists. Items that do not parse are skipped, so the result
// can be shorter than what was stored.
QList<TmdbMovie> moviesFromItems(const QList<QVariantMap> &items)
{
    QList<TmdbMovie> out;
    for (const QVariantMap &item : items)
        if (auto m = TmdbMovie::fromJson(QJsonObject::fromVariantMap(item)))
            out.append(std::move(*m));
    return out;
}

QList<TmdbShow> showsFromItems(const QList<QVariantMap> &items)
{
    QList<TmdbShow> out;
    for (const QVariantMap &item : items)
        if (auto s = TmdbShow::fromJson(QJsonObject::fromVariantMap(item)))
            out.append(std::move(*s));
    return out;
}

// Works in two steps: the index gives stub records, and only the matched ones are hydrated to full
// records. An empty raw list or a missing index gives an empty result.
template<typename Pair, typename Record, typename Tmdb, typename Index, typename Match, typename IdOf, typename Hydrate>
QCoro::Task<QList<Pair>> matchedWithIndex(QList<Tmdb> raw, std::optional<GenreBrowseIndex<Index, Record>> index, QSet<QString> hidden,
                                          Match match, IdOf idOf, Hydrate hydrateFn)
{
    if (raw.isEmpty() || !index)
        co_return QList<Pair>{};
    QList<std::pair<Tmdb, Record>> stubs;
    QSet<qint64> used;
    for (const Tmdb &t : raw) {
        const std::optional<Record> stub = match(*index->index, t);
        // A catalogue entry is used once, for the first title that matches it: if TMDB 11 and 12
        // both match stream 40, only 11 is paired. The second title is not tried against another
        // entry.
        if (!stub || used.contains(idOf(*stub)))
            continue;
        used.insert(idOf(*stub));
        stubs.append({t, *stub});
    }
    QList<Record> stubRecords;
    for (const auto &[t, stub] : stubs)
        stubRecords.append(stub);
    const QList<Record> full = co_await hydrateFn(index, stubRecords);
    // Hydrated records are looked up by id, so the output follows the TMDB order whatever order
    // they come in, and a stub with no full record drops out.
    QHash<qint64, Record> byId;
    for (const Record &r : full)
        byId.insert(idOf(r), r);
    QList<Pair> out;
    for (const auto &[t, stub] : stubs) {
        const auto it = byId.constFind(idOf(stub));
        if (it == byId.constEnd())
            continue;
        // The category is checked on the hydrated record; an entry without a category cannot be
        // hidden.
        if (it->categoryId && hidden.contains(*it->categoryId))
            continue;
        out.append(Pair{t, *it});
    }
    co_return out;
}

} // namespace

QList<TmdbMovie> mergeTmdbMoviesDedupe(const QList<TmdbMovie> &first, const QList<TmdbMovie> &second)
{
    return mergeDedupe(first, second);
}

QList<TmdbShow> mergeTmdbShowsDedupe(const QList<TmdbShow> &first, const QList<TmdbShow> &second)
{
    return mergeDedupe(first, second);
}

// moviesFromItems hands cached items to TmdbMovie::fromJson, so these key names must stay the ones
// it reads. Absent optionals become null values.
QVariantMap tmdbMovieRecItem(const TmdbMovie &m)
{
    return {{"id", m.id},
            {"title", m.title},
            {"original_title", m.originalTitle ? QVariant(*m.originalTitle) : QVariant()},
            {"overview", m.overview},
            {"poster_path", m.posterPath ? QVariant(*m.posterPath) : QVariant()},
            {"backdrop_path", m.backdropPath ? QVariant(*m.backdropPath) : QVariant()},
            {"vote_average", m.voteAverage},
            {"vote_count", m.voteCount},
            {"release_date", m.releaseDate ? QVariant(*m.releaseDate) : QVariant()},
            {"genre_ids", genreList(m.genreIds)}};
}

// Show counterpart, restored by showsFromItems through TmdbShow::fromJson.
QVariantMap tmdbShowRecItem(const TmdbShow &s)
{
    return {{"id", s.id},
            {"name", s.name},
            {"original_name", s.originalName ? QVariant(*s.originalName) : QVariant()},
            {"overview", s.overview},
            {"poster_path", s.posterPath ? QVariant(*s.posterPath) : QVariant()},
            {"backdrop_path", s.backdropPath ? QVariant(*s.backdropPath) : QVariant()},
            {"vote_average", s.voteAverage},
            {"vote_count", s.voteCount},
            {"first_air_date", s.firstAirDate ? QVariant(*s.firstAirDate) : QVariant()},
            {"genre_ids", genreList(s.genreIds)}};
}

// The enrichment is asked first, since its id saves a search. The search takes the title as given
// together with the year, while the series provider normalizes the name and has no year.
const fw::FutureProviderFamily<std::optional<qint64>, EnrichMovieKey> resolvedMovieTmdbIdProvider(
    [](fw::Ref &ref, const EnrichMovieKey &key) -> QCoro::Task<std::optional<qint64>> {
        if (const auto id = co_await enrichedId(ref, enrichMovieProvider(key)))
            co_return id;
        const auto tmdb = ref.read(tmdbServiceProvider);
        const QString title = key.title;
        const std::optional<QString> year = key.year;
        co_return co_await searchedId(ref, [tmdb, title, year]() -> QCoro::Task<std::optional<qint64>> {
            const auto movie = co_await tmdb->searchMovie(title, year);
            co_return movie ? std::optional<qint64>(movie->id) : std::nullopt;
        });
    },
    {.name = "resolvedMovieTmdbIdProvider"});

const fw::FutureProviderFamily<std::optional<qint64>, QString> resolvedSeriesTmdbIdProvider(
    [](fw::Ref &ref, const QString &name) -> QCoro::Task<std::optional<qint64>> {
        if (const auto id = co_await enrichedId(ref, enrichSeriesProvider(name)))
            co_return id;
        // The search text is the normalized name, or the trimmed raw name when normalization
        // leaves nothing. When that is blank too, the answer is none, with no search and no timed
        // rebuild.
        QString title = normalizeVodTitle(name).title.trimmed();
        if (title.isEmpty())
            title = name.trimmed();
        if (title.isEmpty())
            co_return std::nullopt;
        const auto tmdb = ref.read(tmdbServiceProvider);
        co_return co_await searchedId(ref, [tmdb, title]() -> QCoro::Task<std::optional<qint64>> {
            const auto show = co_await tmdb->searchShow(title);
            co_return show ? std::optional<qint64>(show->id) : std::nullopt;
        });
    },
    {.name = "resolvedSeriesTmdbIdProvider"});

const fw::FutureProviderFamily<QList<TmdbMovie>, qint64> rawMovieRecommendationsProvider(
    [](fw::Ref &ref, const qint64 &id) -> QCoro::Task<QList<TmdbMovie>> {
        if (id < 1)
            co_return QList<TmdbMovie>{};
        std::shared_ptr<LocalStorage> storage;
        std::shared_ptr<PlaylistCatalogCache> cache;
        DerivedResultCaches caches = cachesOf(ref, storage, cache);
        // A cached list is returned before the TMDB service is watched, so in that case a change
        // of the service does not rerun this provider.
        if (const auto cached = caches.getCachedTmdbRawRecs(QStringLiteral("movie"), id))
            co_return moviesFromItems(*cached);
        const auto tmdb = ref.watch(tmdbServiceProvider);
        bool outage = false;
        // Both requests are started before either is awaited, so they run side by side.
        // Recommendations go first in the merge, ahead of the similar titles.
        auto recs = orEmptyOnOutage(tmdb->getMovieRecommendations(id), outage);
        auto similar = orEmptyOnOutage(tmdb->getMovieSimilar(id), outage);
        const QList<TmdbMovie> first = co_await std::move(recs);
        const QList<TmdbMovie> second = co_await std::move(similar);
        const QList<TmdbMovie> merged = mergeTmdbMoviesDedupe(first, second);
        // A complete, non-empty list is cached. An outage with something to show is returned
        // uncached, since saving it would keep half a list; an outage with nothing asks for a
        // retry. Empty without an outage is neither cached nor retried.
        if (outage) {
            if (merged.isEmpty())
                retryAfterTmdbOutage(ref);
        } else if (!merged.isEmpty()) {
            QList<QVariantMap> items;
            for (const TmdbMovie &m : merged)
                items.append(tmdbMovieRecItem(m));
            caches.saveCachedTmdbRawRecs(QStringLiteral("movie"), id, items);
        }
        co_return merged;
    },
    {.name = "rawMovieRecommendationsProvider"});

const fw::FutureProviderFamily<QList<TmdbShow>, qint64> rawShowRecommendationsProvider(
    [](fw::Ref &ref, const qint64 &id) -> QCoro::Task<QList<TmdbShow>> {
        if (id < 1)
            co_return QList<TmdbShow>{};
        std::shared_ptr<LocalStorage> storage;
        std::shared_ptr<PlaylistCatalogCache> cache;
        DerivedResultCaches caches = cachesOf(ref, storage, cache);
        // TMDB numbers movies and shows separately, so the same id can name one of each; the kind
        // in the cache key keeps them apart.
        if (const auto cached = caches.getCachedTmdbRawRecs(QStringLiteral("show"), id))
            co_return showsFromItems(*cached);
        const auto tmdb = ref.watch(tmdbServiceProvider);
        bool outage = false;
        auto recs = orEmptyOnOutage(tmdb->getTvRecommendations(id), outage);
        auto similar = orEmptyOnOutage(tmdb->getTvSimilar(id), outage);
        const QList<TmdbShow> first = co_await std::move(recs);
        const QList<TmdbShow> second = co_await std::move(similar);
        const QList<TmdbShow> merged = mergeTmdbShowsDedupe(first, second);
        // As for movies, a partial list is returned but not saved.
        if (outage) {
            if (merged.isEmpty())
                retryAfterTmdbOutage(ref);
        } else if (!merged.isEmpty()) {
            QList<QVariantMap> items;
            for (const TmdbShow &s : merged)
                items.append(tmdbShowRecItem(s));
            caches.saveCachedTmdbRawRecs(QStringLiteral("show"), id, items);
        }
        co_return merged;
    },
    {.name = "rawShowRecommendationsProvider"});

// Depends on the hidden categories, the index and the raw list. Hiding a category reruns the
// pairing here, while the raw list sits in its own provider and need not be fetched again.
const fw::FutureProviderFamily<QList<MatchedRecommendedMovie>, qint64> matchedMovieRecommendationsProvider(
    [](fw::Ref &ref, const qint64 &id) -> QCoro::Task<QList<MatchedRecommendedMovie>> {
        if (id <= 0)
            co_return QList<MatchedRecommendedMovie>{};
        const QSet<QString> hidden = ref.watch(hiddenVodCategoryIdsProvider);
        // Started before the raw list is awaited, so the index can load meanwhile.
        auto indexTask = ref.watchAsync(genreBrowseMovieIndexProvider);
        const QList<TmdbMovie> raw = co_await ref.watchAsync(rawMovieRecommendationsProvider(id));
        if (raw.isEmpty())
            co_return QList<MatchedRecommendedMovie>{};
        const auto index = co_await std::move(indexTask);
        co_return co_await matchedWithIndex<MatchedRecommendedMovie, Movie>(
            raw, index, hidden, &matchTmdbMovieToIndex,
            [](const Movie &m) { return m.streamId; }, &hydrateGenreBrowseMovies);
    },
    {.name = "matchedMovieRecommendationsProvider", .autoDispose = true});

// The show side of the same pairing, with the hidden series categories and seriesId as the
// identity of an entry.
const fw::FutureProviderFamily<QList<MatchedRecommendedShow>, qint64> matchedShowRecommendationsProvider(
    [](fw::Ref &ref, const qint64 &id) -> QCoro::Task<QList<MatchedRecommendedShow>> {
        if (id <= 0)
            co_return QList<MatchedRecommendedShow>{};
        const QSet<QString> hidden = ref.watch(hiddenSeriesCategoryIdsProvider);
        auto indexTask = ref.watchAsync(genreBrowseShowIndexProvider);
        const QList<TmdbShow> raw = co_await ref.watchAsync(rawShowRecommendationsProvider(id));
        if (raw.isEmpty())
            co_return QList<MatchedRecommendedShow>{};
        const auto index = co_await std::move(indexTask);
        co_return co_await matchedWithIndex<MatchedRecommendedShow, Series>(
            raw, index, hidden, &matchTmdbShowToIndex,
            [](const Series &s) { return s.seriesId; }, &hydrateGenreBrowseShows);
    },
    {.name = "matchedShowRecommendationsProvider", .autoDispose = true});

namespace {

// Text reading "null" in any letter case counts as absent, as do an empty string and a value that
// is not a string, so the matchers get no false original title or year.
std::optional<QString> jsonTextIfAny(const QJsonValue &v)
{
    if (!v.isString() || v.toString().isEmpty() || v.toString().compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return v.toString();
}

// Worker: each TMDB title's catalogue id, by TMDB id (years at most one apart), title, original title.
template<typename Record>
struct RecoJob {
    // QList shares its data until written to, so putting the catalogue in the job copies no
    // records.
    QList<Record> catalogue;
    QJsonArray tmdb;
};

QJsonArray matchMovieRecommendationsCompute(const RecoJob<Movie> &job)
{
    // a few rows against the whole catalogue: an index of only the films that can answer them
    QStringList keys;
    // The first pass gathers the title keys and ids the index must be able to answer. They have to
    // come from the same fields the second pass matches with, otherwise a film that pass needs
    // could be absent from the reduced index.
    QSet<qint64> tmdbIds;
    for (const QJsonValue &v : job.tmdb) {
        const QJsonObject row = v.toObject();
        keys.append(_trendingMovieKeys(row.value(QStringLiteral("title")).toString(),
                                       jsonTextIfAny(row.value(QStringLiteral("original"))), {}));
        tmdbIds.insert(qint64(row.value(QStringLiteral("tmdbId")).toDouble()));
    }
    const CatalogMovieTitleMatchIndex index = CatalogMovieTitleMatchIndex::forQueries(job.catalogue, keys, tmdbIds);
    QJsonArray out;
    for (const QJsonValue &v : job.tmdb) {
        const QJsonObject row = v.toObject();
        const auto hit = _matchTrendingMovie(index, row.value(QStringLiteral("title")).toString(),
                                             jsonTextIfAny(row.value(QStringLiteral("original"))),
                                             jsonTextIfAny(row.value(QStringLiteral("year"))), {}, {},
                                             qint64(row.value(QStringLiteral("tmdbId")).toDouble()));
        // Only the two ids travel back; the records are joined by the caller. No entry is claimed,
        // so unlike in matchedWithIndex two TMDB titles can return the same streamId.
        if (hit)
            out.append(QJsonObject{{"iptvId", double(hit->streamId)}, {"tmdbId", row.value(QStringLiteral("tmdbId"))}});
    }
    return out;
}

QJsonArray matchShowRecommendationsCompute(const RecoJob<Series> &job)
{
    // Unlike the movie side, the index is built from the whole catalogue with no query keys, and
    // the match below gets no original title.
    const CatalogSeriesTitleMatchIndex index = seriesMatchIndex(job.catalogue);
    QJsonArray out;
    for (const QJsonValue &v : job.tmdb) {
        const QJsonObject row = v.toObject();
        const auto hit = _matchTrendingShow(index, row.value(QStringLiteral("name")).toString(), std::nullopt,
                                            jsonTextIfAny(row.value(QStringLiteral("year"))),
                                            qint64(row.value(QStringLiteral("tmdbId")).toDouble()));
        if (hit)
            out.append(QJsonObject{{"iptvId", double(hit->seriesId)}, {"tmdbId", row.value(QStringLiteral("tmdbId"))}});
    }
    return out;
}

// The catalogue records the worker matched, by id (a later record of an id replaces an earlier one).
template<typename Record>
QHash<qint64, Record> matchedRecordsById(const QList<Record> &catalogue, const QJsonArray &results, qint64 Record::*id)
{
    // The member pointer lets one scan serve both streamId and seriesId. With no results the
    // catalogue is not walked at all.
    QHash<qint64, Record> byId;
    if (results.isEmpty())
        return byId;
    QSet<qint64> wanted;
    for (const QJsonValue &v : results)
        wanted.insert(qint64(v.toObject().value(QStringLiteral("iptvId")).toDouble()));
    for (const Record &r : catalogue)
        if (wanted.contains(r.*id))
            byId.insert(r.*id, r);
    return byId;
}

} // namespace

// Sends the catalogue and a JSON form of the titles to the worker, then joins the returned id
// pairs with the records held here. With either list empty the worker is not asked.
QCoro::Task<QList<MatchedRecommendedMovie>> matchTmdbMoviesToCatalogAsync(QList<TmdbMovie> tmdb, QList<Movie> catalogue)
{
    if (tmdb.isEmpty() || catalogue.isEmpty())
        co_return QList<MatchedRecommendedMovie>{};
    const RecoJob<Movie> message{catalogue, _trendingMovieMatchPayload(tmdb, {})};
    const QJsonArray results = co_await gatedCatalogCompute(&matchMovieRecommendationsCompute, message, QStringLiteral("reco_movies"));
    // A repeated TMDB id keeps its last record.
    QHash<qint64, TmdbMovie> byTmdb;
    for (const TmdbMovie &t : tmdb)
        byTmdb.insert(t.id, t);
    // only the matched films are looked up: a copy of a large catalogue (or a hash of it) would
    // double the memory the screens hold
    const QHash<qint64, Movie> byId = matchedRecordsById(catalogue, results, &Movie::streamId);
    QList<MatchedRecommendedMovie> out;
    for (const QJsonValue &v : results) {
        const QJsonObject r = v.toObject();
        const auto t = byTmdb.constFind(qint64(r.value(QStringLiteral("tmdbId")).toDouble()));
        const auto m = byId.constFind(qint64(r.value(QStringLiteral("iptvId")).toDouble()));
        // A pair is output only when both ids lead to a record, in the order the worker returned
        // them.
        if (t != byTmdb.constEnd() && m != byId.constEnd())
            out.append({*t, *m});
    }
    co_return out;
}

// Show counterpart of matchTmdbMoviesToCatalogAsync: the same join, on seriesId.
QCoro::Task<QList<MatchedRecommendedShow>> matchTmdbShowsToCatalogAsync(QList<TmdbShow> tmdb, QList<Series> catalogue)
{
    if (tmdb.isEmpty() || catalogue.isEmpty())
        co_return QList<MatchedRecommendedShow>{};
    const RecoJob<Series> message{catalogue, _trendingShowMatchPayload(tmdb)};
    const QJsonArray results = co_await gatedCatalogCompute(&matchShowRecommendationsCompute, message, QStringLiteral("reco_shows"));
    QHash<qint64, TmdbShow> byTmdb;
    for (const TmdbShow &t : tmdb)
        byTmdb.insert(t.id, t);
    // As for movies, only the matched series are gathered from the catalogue, not a hash of all of
    // it.
    const QHash<qint64, Series> byId = matchedRecordsById(catalogue, results, &Series::seriesId);
    QList<MatchedRecommendedShow> out;
    for (const QJsonValue &v : results) {
        const QJsonObject r = v.toObject();
        const auto t = byTmdb.constFind(qint64(r.value(QStringLiteral("tmdbId")).toDouble()));
        const auto s = byId.constFind(qint64(r.value(QStringLiteral("iptvId")).toDouble()));
        if (t != byTmdb.constEnd() && s != byId.constEnd())
            out.append({*t, *s});
    }
    co_return out;
}

} // namespace tavoro
