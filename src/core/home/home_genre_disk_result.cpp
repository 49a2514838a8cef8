/*
 * Produces the home page's genre rails from the catalogue files and keeps the result in a file per
 * profile. The provider's build gathers the watch history, hidden categories, category names and
 * genre popularity, and condenses them into a signature. A stored result with the same hidden
 * categories is returned at once, and if its signature is out of date a background run is
 * scheduled; otherwise the build waits for a fresh computation. Both kinds of run pass through the
 * compute gate, work on a shared worker and write a draft first. A generation number per result
 * path tells an older run that a newer one has taken over.
 */
#include "home_genre_disk_result.h"

#include "home_cell_support.h"
#include "home_genre_catalog_memo.h"

#include "core/arrangement/category_visibility.h"
#include "core/caches/derived_result_caches.h"
#include "core/catalog_state/watch_history_notifier.h"
#include "core/catalog_store/atomic_file_replace.h"
#include "core/catalog_store/catalog_cold_window.h"
#include "core/catalog_store/catalog_compute_gate.h"
#include "core/catalog_store/catalog_file_readers.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/discovery/home_genre_computation.h"
#include "core/prefs/interface_language.h"
#include "core/prefs/preference_cell.h"
#include "core/profiles/active_profile.h"
#include "core/storage/local_storage_provider.h"
#include "core/tmdb/tmdb_cells.h"
#include "framework/background_job.h"
#include "framework/caught.h"
#include "framework/clock.h"
#include "framework/worker_pool.h"

#include <QDate>
#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>

namespace tavoro {

namespace {

const QString kDiskMovies = QStringLiteral("movies");
const QString kDiskSeries = QStringLiteral("series");

// The signature last revalidated in the background (main thread only).
std::optional<QString> &revalidationMark()
{
    // Starts empty in each run of the program and holds a single signature, the latest one
    // scheduled.
    static std::optional<QString> mark;
    return mark;
}

// Selector for the history cell. A history that is still loading or has failed gives the signature
// of an empty one, so the build does not need a loaded history to start.
QString historySignatureOf(const fw::AsyncValue<WatchHistoryEntries> &value)
{
    const WatchHistoryEntries *history = value.valueOrNull();
    return discoveryHistorySnapshotFromMaps(history ? *history : WatchHistoryEntries{}).signature;
}

// Uses the history at hand, or waits for it once. It reads instead of watching, since the build
// already follows the signature; a failed load counts as an empty history.
QCoro::Task<WatchHistoryEntries> currentHistory(fw::Ref &ref)
{
    if (const WatchHistoryEntries *now = ref.read(watchHistoryProvider).valueOrNull())
        co_return *now;
    try {
        co_return co_await ref.container().readAsync(watchHistoryProvider);
    } catch (const std::exception &) {
        co_return WatchHistoryEntries{};
    }
}

// Only feeds the log line. One existing scoring file of either kind is enough for "scoring".
QString scoringSourceLabel(const _HomeGenreDiskArgs &args)
{
    for (const QString &path : {args.movieScoringPath, args.seriesScoringPath})
        if (!path.isEmpty() && QFileInfo::exists(path))
            return QStringLiteral("scoring");
    return QStringLiteral("canonical");
}

// Turns the popularity lists into JSON, one array per key, because _genrePopularityEntriesFromRaw
// takes its input in that form.
QJsonObject popularityJson(const GenrePopularity &popularity)
{
    QJsonObject out;
    for (auto it = popularity.cbegin(); it != popularity.cend(); ++it) {
        QJsonArray list;
        for (const QVariantMap &entry : it.value())
            list.append(QJsonObject::fromVariantMap(entry));
        out.insert(it.key(), list);
    }
    return out;
}

// Fetches the full records of the chosen ids. An unused kind has an empty path and a kind without
// rails has no ids; neither touches the disk. The id field's name depends on the kind.
QHash<qint64, QJsonObject> hydrateRecords(const QString &path, const QSet<qint64> &ids, bool series)
{
    if (path.isEmpty() || ids.isEmpty())
        return {};
    return readCatalogJsonlByIds(path, series ? QStringLiteral("series_id") : QStringLiteral("stream_id"), ids);
}

// The part that runs once the gate lets it in, which may be well after the generation was taken.
QCoro::Task<QJsonObject> genreRailsJob(_HomeGenreDiskArgs args, QString draft, int generation, bool background)
{
    // A background run that was overtaken while it queued gives up before doing any work;
    // revalidate drops its empty result. A foreground run goes on regardless, because a build is
    // waiting for its rows.
    if (background && homeGenreCacheGeneration(args.resultPath) != generation)
        co_return QJsonObject{};
    const QString target = args.resultPath;
    // The last callback tells publishDraftAfter whether this run is still the newest one for the
    // target.
    co_return co_await publishDraftAfter<QJsonObject>(
        draft, target, [args, draft]() { return _isolateHomeGenreDiskCompute(args, draft); },
        [target, generation]() { return homeGenreCacheGeneration(target) == generation; });
}

// Runs detached, so it takes its arguments by value and deals with exceptions itself; there is no
// caller to receive them.
QCoro::Task<> revalidate(_HomeGenreDiskArgs args)
{
    try {
        co_await _runHomeGenreDiskCompute(std::move(args), true);
    } catch (const fw::ClockStopped &) {
        // the program ends before its turn came: nothing failed
    } catch (const std::exception &e) {
        qDebug().noquote() << "[CATALOG] genre rails revalidation failed:" << e.what();
    }
}

// A missing title or date is stored as a null value under its key. The original title differs: for
// shows the key is left out altogether.
QVariantMap popularityEntry(const std::optional<QString> &title, const std::optional<QString> &original,
                            const std::optional<QString> &date, bool withOriginal)
{
    QVariantMap entry;
    entry.insert(QStringLiteral("title"), title ? QVariant(*title) : QVariant());
    if (withOriginal)
        entry.insert(QStringLiteral("originalTitle"), original ? QVariant(*original) : QVariant());
    entry.insert(QStringLiteral("date"), date ? QVariant(*date) : QVariant());
    return entry;
}

// One page of TMDB titles for the given genres, most voted first, reduced to the few fields that
// popularity needs.
QCoro::Task<QList<QVariantMap>> discoverPopularityPage(std::shared_ptr<const TmdbService> tmdb, DiscoveryContentKind kind,
                                                       QList<int> genreIds, int page)
{
    TmdbDiscoverQuery query;
    query.genreIds = genreIds;
    // Shows get a lower vote threshold than films, 50 against 200.
    query.minVoteCount = kind == DiscoveryContentKind::movie ? 200 : 50;
    query.page = page;
    // Today's date is the upper limit for the release date.
    query.releasedBefore = QDate::currentDate().toString(Qt::ISODate);
    query.sortBy = QStringLiteral("vote_count.desc");
    QList<QVariantMap> out;
    if (kind == DiscoveryContentKind::movie) {
        for (const TmdbMovie &m : co_await tmdb->discoverMovies(query))
            out.append(popularityEntry(m.title, m.originalTitle, m.releaseDate, true));
    } else {
        for (const TmdbShow &s : co_await tmdb->discoverShows(query))
            out.append(popularityEntry(s.name, std::nullopt, s.firstAirDate, false));
    }
    co_return out;
}

// The inputs that should trigger a rebuild are watched before the first wait; what follows works
// on those values. A result of nullopt means that no rails can be offered now, be it for want of a
// store, a profile or a needed file, or because of an error.
QCoro::Task<std::optional<_HomeGenreDiskResult>> buildHomeGenreDiskResult(fw::Ref &ref)
{
    // rebuilt when the history's signature changes, not on every change of the history
    (void)ref.select(watchHistoryProvider, &historySignatureOf);
    const std::optional<CatalogDiskStore> store = ref.watch(catalogDiskStoreProvider);
    if (!store)
        co_return std::nullopt;
    const std::optional<QString> profile = ref.watch(activeProfileIdProvider);
    if (!profile || profile->isEmpty())
        co_return std::nullopt;
    const QString profileId = *profile;
    const QString language = ref.watch(tmdbContentLanguageProvider);
    const QSet<QString> hiddenMovies = ref.watch(hiddenVodCategoryIdsProvider);
    const QSet<QString> hiddenSeries = ref.watch(hiddenSeriesCategoryIdsProvider);
    // Films and series are stamped separately and joined, so a change in either list changes the
    // stamp.
    const QString hiddenStamp = hiddenCategoriesStamp(hiddenMovies) + QLatin1Char('#') + hiddenCategoriesStamp(hiddenSeries);
    // Nothing is computed while a canonical file is still pending; the build waits here until a
    // rebuild replaces it.
    if (coldWindowCanonicalPending(ref, kDiskMovies) || coldWindowCanonicalPending(ref, kDiskSeries))
        co_await ref.untilRebuilt();
    // Read, not watched: a change in these services alone does not rebuild the rails.
    const std::shared_ptr<LocalStorage> storage = ref.read(localStorageProvider);
    const std::shared_ptr<PlaylistCatalogCache> cache = ref.read(playlistCatalogCacheProvider);
    const std::shared_ptr<const TmdbService> tmdb = ref.read(tmdbServiceProvider);

    const WatchHistoryEntries history = co_await currentHistory(ref);
    const QList<QVariantMap> payload = _homeGenreHistoryPayload(history, fw::Clock::instance().nowMs());
    bool movieHistory = false;
    bool seriesHistory = false;
    for (const QVariantMap &entry : payload) {
        movieHistory = movieHistory || entry.value(QStringLiteral("type")).toString() == QStringLiteral("movie");
        seriesHistory = seriesHistory || entry.value(QStringLiteral("type")).toString() == QStringLiteral("series");
    }
    // A kind is required if the history contains it, or if the history lacks the other kind. Films
    // only: films are required, series are not. An empty history, or one with both kinds: both are
    // required.
    const bool moviesRequired = movieHistory || !seriesHistory;
    const bool seriesRequired = seriesHistory || !movieHistory;
    const QString movieCanonical = store->canonicalPath(profileId, kDiskMovies);
    const QString seriesCanonical = store->canonicalPath(profileId, kDiskSeries);
    const bool movieFile = QFileInfo::exists(movieCanonical);
    const bool seriesFile = QFileInfo::exists(seriesCanonical);
    // One missing required file is enough to give up.
    if ((moviesRequired && !movieFile) || (seriesRequired && !seriesFile))
        co_return std::nullopt;
    // A kind that is not required still takes part when its file exists. Past the check above, a
    // used kind therefore had its file when it was looked up.
    const bool moviesUsed = moviesRequired || movieFile;
    const bool seriesUsed = seriesRequired || seriesFile;

    try {
        _HomeGenreDiskArgs args;
        if (moviesUsed)
            args.movieCategoryNames =
                co_await _categoryNames([cache, profileId] { return cache->getCachedVodCategories(profileId); });
        if (seriesUsed)
            args.seriesCategoryNames =
                co_await _categoryNames([cache, profileId] { return cache->getCachedSeriesCategories(profileId); });
        args.periodIndex = currentGenreRotationPeriod(fw::Clock::instance().nowMs());
        // These scores come from stored preferences and only choose the families whose popularity
        // is fetched; the rails' own scores come out of the computation later.
        const HomeGenrePreferenceScores seeded = _seededGenrePreferenceScores(*storage, language);
        if (moviesUsed)
            args.moviePopularity = co_await _fetchGenrePopularity(
                genrePopularitySource(tmdb, storage, cache, DiscoveryContentKind::movie, language),
                _genrePopularityFamilies(seeded.movieScores, DiscoveryContentKind::movie, args.periodIndex));
        if (seriesUsed)
            args.seriesPopularity = co_await _fetchGenrePopularity(
                genrePopularitySource(tmdb, storage, cache, DiscoveryContentKind::series, language),
                _genrePopularityFamilies(seeded.seriesScores, DiscoveryContentKind::series, args.periodIndex));
        // Has to come after the category names and the popularity, as both are part of it. A kind
        // that is left out passes no path.
        args.signature = _homeGenreDiskSignature(
            hiddenStamp, discoveryHistorySnapshotFromMaps(history).signature, language, args.movieCategoryNames,
            moviesUsed ? std::optional<QString>(movieCanonical) : std::nullopt, args.periodIndex,
            _popularitySignature(args.moviePopularity, args.seriesPopularity), args.seriesCategoryNames,
            seriesUsed ? std::optional<QString>(seriesCanonical) : std::nullopt);
        // An empty path marks a kind as unused: the index built from it is empty and no records
        // are looked up.
        args.movieCanonicalPath = moviesUsed ? movieCanonical : QString();
        args.seriesCanonicalPath = seriesUsed ? seriesCanonical : QString();
        args.movieScoringPath = moviesUsed ? store->scoringIndexPath(profileId, kDiskMovies) : QString();
        args.seriesScoringPath = seriesUsed ? store->scoringIndexPath(profileId, kDiskSeries) : QString();
        args.resultPath = homeGenreDiskPath(*store, profileId);
        args.history = payload;
        args.language = language;
        args.hiddenMovieCategoryIds = hiddenMovies;
        args.hiddenSeriesCategoryIds = hiddenSeries;
        args.hiddenStamp = hiddenStamp;

        const std::optional<QJsonObject> stored = _readHomeGenreCacheFile(args.resultPath);
        // The hidden stamp must match before stored rows may be shown, as they could otherwise
        // contain titles from a category hidden since. A signature that differs for another reason
        // only makes the rows out of date, which is acceptable until the background run is done.
        if (stored && stored->value(QStringLiteral("hidden")).toString() == hiddenStamp) {
            _HomeGenreDiskResult result = _diskResultFromRaw(*stored, language);
            _persistGenreAffinity(ref, result.preferences.movieScores, result.preferences.seriesScores);
            if (stored->value(QStringLiteral("signature")).toString() != args.signature &&
                revalidationMark() != args.signature) {
                // Set before scheduling, so further builds with the same signature do not queue
                // the same work. With A stored and B current, the first build schedules B and a
                // second one finds the mark and skips it; a change to C schedules again.
                revalidationMark() = args.signature;
                _scheduleHomeGenreRevalidate(args);
            }
            co_return result;
        }
        // No usable stored result, so this build waits for the computation, which runs as a
        // foreground job.
        const QJsonObject computed = co_await _runHomeGenreDiskCompute(args);
        _HomeGenreDiskResult result = _diskResultFromRaw(computed, language);
        _persistGenreAffinity(ref, result.preferences.movieScores, result.preferences.seriesScores);
        co_return result;
    } catch (const std::exception &e) {
        // Any standard exception above, from the category names to the computation, ends here and
        // leaves the page without genre rails instead of failing the provider.
        qDebug().noquote() << "[CATALOG] genre rails unavailable:" << e.what();
        co_return std::nullopt;
    }
}

} // namespace

// Picks at most three families from the pool for this period, so the popularity requests stay few
// and the choice can change with periodIndex.
QStringList _genrePopularityFamilies(const QList<HomeGenreScore> &scores, DiscoveryContentKind kind, int periodIndex)
{
    // The pool function works on JSON rows, so the scores are put into that form first.
    QJsonArray rows;
    for (const HomeGenreScore &s : scores)
        rows.append(QJsonObject{{QStringLiteral("familyKey"), s.familyKey}, {QStringLiteral("score"), s.score}});
    QStringList families;
    for (const QJsonValue &row : _rotatedGenreFamilyPool(rows, kind, periodIndex)) {
        // Counts the families taken, not the rows seen: a pool of a, an empty key, b, c and d
        // gives a, b and c.
        if (families.size() >= 3)
            break;
        const QString key = row.toObject().value(QStringLiteral("familyKey")).toString();
        if (!key.isEmpty())
            families.append(key);
    }
    return families;
}

// Bundles the genre lookup, cache access and page fetch for one kind and language. The closures
// hold their own shared pointers and copies, so the source can outlive the call that made it.
GenrePopularitySource genrePopularitySource(std::shared_ptr<const TmdbService> tmdb, std::shared_ptr<LocalStorage> storage,
                                            std::shared_ptr<PlaylistCatalogCache> cache, DiscoveryContentKind kind,
                                            QString language)
{
    const QString kindWord = kind == DiscoveryContentKind::movie ? QStringLiteral("movie") : QStringLiteral("show");
    GenrePopularitySource source;
    source.genreIds = [kind](const QString &family) { return discoveryGenreTmdbIds(family, kind); };
    source.readCached = [storage, cache, kindWord, language](const QString &family) -> std::optional<QList<QVariantMap>> {
        try {
            return DerivedResultCaches(*storage, *cache).getCachedTmdbGenrePopularity(kindWord, family, language);
        } catch (const std::exception &) {
            // A cache that cannot be read counts as a miss.
            return std::nullopt;
        }
    };
    source.storeCached = [storage, cache, kindWord, language](const QString &family, const QList<QVariantMap> &items) {
        try {
            DerivedResultCaches(*storage, *cache).saveCachedTmdbGenrePopularity(kindWord, family, language, items);
        } catch (const std::exception &) {
            // Failing to store is only logged; the fetched popularity remains usable for this run.
            fw::logCaught("tavoro.home", "caching genre popularity");
        }
    };
    source.fetchPage = [tmdb, kind](QList<int> genreIds, int page) {
        return discoverPopularityPage(tmdb, kind, std::move(genreIds), page);
    };
    return source;
}

// Worker body in two passes. The first reads the catalogue into light indexes, or reuses the kept
// ones, and ranks ids; the second fetches full records for just the ids that made it into a rail.
// Whole records of the entire catalogue are thus never gathered here.
QJsonObject _homeGenreDiskCompute(const _HomeGenreDiskArgs &args, const QString &draftPath)
{
    QElapsedTimer watch;
    watch.start();
    const std::shared_ptr<const HomeGenreCatalogIndex> movies =
        homeGenreCatalogIndexFromDisk(DiscoveryContentKind::movie, args.movieCanonicalPath, args.movieScoringPath,
                                      args.hiddenMovieCategoryIds, args.movieCategoryNames, args.language);
    const std::shared_ptr<const HomeGenreCatalogIndex> series =
        homeGenreCatalogIndexFromDisk(DiscoveryContentKind::series, args.seriesCanonicalPath, args.seriesScoringPath,
                                      args.hiddenSeriesCategoryIds, args.seriesCategoryNames, args.language);
    qInfo().noquote() << QStringLiteral("[CATALOG] genre rails pass 1: %1ms movies=%2 series=%3 source=%4")
                             .arg(watch.elapsed())
                             .arg(movies->size())
                             .arg(series->size())
                             .arg(scoringSourceLabel(args));

    // the worker holds the records already: the computation is handed them without the map form
    QJsonArray history;
    for (const QVariantMap &entry : args.history)
        history.append(QJsonObject::fromVariantMap(entry));
    HomeGenreProfileInput profile;
    profile.history = _historyPayloadItemsFromRaw(history);
    profile.moviePopularity = _genrePopularityEntriesFromRaw(popularityJson(args.moviePopularity));
    profile.seriesPopularity = _genrePopularityEntriesFromRaw(popularityJson(args.seriesPopularity));
    profile.periodIndex = args.periodIndex;
    const QJsonObject computed = homeGenreComputation(*movies, *series, profile);

    const QJsonArray computedRows = computed.value(QStringLiteral("rows")).toArray();
    // Ids are collected over all rows before any lookup, so each file is read once per kind, and a
    // title that appears in several rails is asked for once.
    QSet<qint64> movieIds;
    QSet<qint64> seriesIds;
    for (const QJsonValue &row : computedRows) {
        if (!row.isObject() || !row.toObject().value(QStringLiteral("ids")).isArray())
            continue;
        const bool isSeries = row.toObject().value(QStringLiteral("kind")).toString() == QStringLiteral("series");
        for (const QJsonValue &id : row.toObject().value(QStringLiteral("ids")).toArray())
            (isSeries ? seriesIds : movieIds).insert(_readIntValue(id));
    }
    const QHash<qint64, QJsonObject> movieRecords = hydrateRecords(args.movieCanonicalPath, movieIds, false);
    const QHash<qint64, QJsonObject> seriesRecords = hydrateRecords(args.seriesCanonicalPath, seriesIds, true);

    QJsonArray rows;
    for (const QJsonValue &value : computedRows) {
        if (!value.isObject())
            continue;
        const QJsonObject row = value.toObject();
        const bool isSeries = row.value(QStringLiteral("kind")).toString() == QStringLiteral("series");
        const QHash<qint64, QJsonObject> &records = isSeries ? seriesRecords : movieRecords;
        QJsonArray items;
        // Keeps the ranked order and drops ids whose record was not found: with ids 7, 3, 9 and no
        // record for 3, the rail holds 7 and 9.
        for (const QJsonValue &id : row.value(QStringLiteral("ids")).toArray())
            if (const auto it = records.constFind(_readIntValue(id)); it != records.cend())
                items.append(*it);
        // A rail whose records are all missing is left out instead of being shown empty.
        if (items.isEmpty())
            continue;
        rows.append(QJsonObject{{QStringLiteral("kind"), row.value(QStringLiteral("kind"))},
                                {QStringLiteral("familyKey"), row.value(QStringLiteral("familyKey"))},
                                {QStringLiteral("score"), row.value(QStringLiteral("score"))},
                                {QStringLiteral("items"), items}});
    }
    // The signature and hidden stamp are stored with the rows because the next build compares
    // exactly these two to decide whether the file can be used and whether it is out of date.
    const QJsonObject result{{QStringLiteral("signature"), args.signature},
                             {QStringLiteral("hidden"), args.hiddenStamp},
                             {QStringLiteral("movieScores"), computed.value(QStringLiteral("movieScores"))},
                             {QStringLiteral("seriesScores"), computed.value(QStringLiteral("seriesScores"))},
                             {QStringLiteral("watchedMovieIds"), computed.value(QStringLiteral("watchedMovieIds"))},
                             {QStringLiteral("watchedSeriesIds"), computed.value(QStringLiteral("watchedSeriesIds"))},
                             {QStringLiteral("rows"), rows}};
    // Goes to the draft, not to the result path, so readers of the result do not see a
    // half-written file.
    writeDraftFile(draftPath, result);
    return result;
}

// Moves the arguments and the draft path into one pair, the single input that the background job
// receives.
QCoro::Task<QJsonObject> _isolateHomeGenreDiskCompute(_HomeGenreDiskArgs args, QString draftPath)
{
    co_return co_await fw::runInBackground(fw::WorkerPool::shared(), std::make_pair(std::move(args), std::move(draftPath)),
                                           [](const std::pair<_HomeGenreDiskArgs, QString> &in) {
                                               return _homeGenreDiskCompute(in.first, in.second);
                                           });
}

// The generation is taken before queueing at the gate, not after. A later request for the same
// result path thus makes this one outdated even while it is still waiting.
QCoro::Task<QJsonObject> _runHomeGenreDiskCompute(_HomeGenreDiskArgs args, bool background)
{
    const int generation = takeHomeGenreCacheGeneration(args.resultPath);
    // The generation is part of the name, so overlapping runs write separate drafts: generation 4
    // writes the result path followed by ".4.tmp".
    const QString draft = args.resultPath + QLatin1Char('.') + QString::number(generation) + QStringLiteral(".tmp");
    co_return co_await runGatedCatalogIsolate(
        [args, draft, generation, background]() { return genreRailsJob(args, draft, generation, background); },
        QStringLiteral("genre_rails"), background);
}

void _scheduleHomeGenreRevalidate(_HomeGenreDiskArgs args)
{
    // runs on by itself; nobody waits for it
    revalidate(std::move(args));
}

const fw::FutureProvider<std::optional<_HomeGenreDiskResult>> _homeGenreDiskResultProvider(
    &buildHomeGenreDiskResult, {.name = "_homeGenreDiskResultProvider"});

// For callers that hold a Ref; the variant below does the same for code that only has the
// container. The result file stays, so the next build can still start from it.
void invalidateHomeGenreDiskResult(fw::Ref &ref)
{
    ref.invalidate(_homeGenreDiskResultProvider);
}

void invalidateHomeGenreDiskResultForWidget(fw::ProviderContainer &container)
{
    container.invalidate(_homeGenreDiskResultProvider);
}

} // namespace tavoro
