/*
 * Turns the ids in the watch history into what the rails need: titles read from the raw catalogue
 * files, the ids still visible, TMDB identities, official titles and episode codes. The two
 * history-in-catalogue cells do the disk reads, and the visible-id and identity cells derive from
 * them. watchContinueWatchingRail then combines whatever those cells hold at that moment without
 * waiting for them. In the catalogue results, nothing means the catalogue could not be asked,
 * while an empty set or hash means there was nothing to ask for or nothing was found.
 */
#include "continue_watching_cells.h"

#include "home_artwork_lookup.h"

#include "core/arrangement/category_visibility.h"
#include "core/arrangement/recent_items.h"
#include "core/catalog_state/catalog_disk_reads.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catalog_state/profile_catalog.h"
#include "core/catalog_state/source_variant_index.h"
#include "core/catalog_store/catalog_cold_window.h"
#include "core/catalog_store/catalog_publication.h"
#include "core/models/title_normalization.h"
#include "core/storage/local_storage_provider.h"
#include "framework/build_guard.h"
#include "framework/caught.h"

#include <QDebug>

namespace tavoro {

namespace {

// Selects the ids as text, so a new progress or watched time on the same titles gives an equal key
// and no rebuild. Ids 12 and 7 give "7,12" whichever was watched last.
QString historyIdsKeyOf(fw::Ref &ref, const QString &type, bool recent)
{
    return ref.select(watchHistoryProvider, [type, recent](const fw::AsyncValue<WatchHistoryEntries> &v) {
        const WatchHistoryEntries *history = v.valueOrNull();
        // A history without a value yields the same "" as one without titles of this type; the
        // builders below answer both with an empty result, not with nothing.
        if (!history)
            return QString();
        return recent ? _recentHistoryIdsKey(*history, type) : _historyIdsKey(*history, type);
    });
}

// Scans the list the cell holds at this moment and returns the first item with the id. It neither
// waits for a loading list nor subscribes to it.
template<typename T>
std::optional<T> currentValue(fw::Ref &ref, const fw::FutureProvider<QList<T>> &cell, qint64 id,
                              qint64 (*idOf)(const T &))
{
    const fw::AsyncValue<QList<T>> &now = ref.read(cell);
    // A list in error counts as absent, even if it still carries a value.
    if (!now.hasValue() || now.hasError())
        return std::nullopt;
    for (const T &item : *now.valueOrNull()) {
        if (idOf(item) == id)
            return item;
    }
    return std::nullopt;
}

qint64 movieIdOf(const Movie &m)
{
    return m.streamId;
}
qint64 seriesIdOf(const Series &s)
{
    return s.seriesId;
}

// One title by id: from the raw file when it exists, else the raw list as it is now.
template<typename T>
QCoro::Task<std::optional<T>> lookupCatalogTitle(fw::Ref &ref, qint64 id, QSet<QString> hidden)
{
    constexpr bool isMovie = std::is_same_v<T, Movie>;
    const QString &kind = isMovie ? catalogkind::movies : catalogkind::series;
    if (id < 1 || coldWindowHidesEverything(ref, kind))
        co_return std::nullopt;
    // Called before the file is looked for, so the result depends on the catalogue files even when
    // none exists yet.
    watchCatalogFiles(ref, kind);
    const ProfileCatalog catalog = ref.watch(profileCatalogProvider);
    if (const auto path = _catalogDiskPathIfExists(catalog, kind, false)) {
        QHash<qint64, T> found;
        // Resolved at compile time: the other reader returns a hash of the other type, which could
        // not be assigned to found.
        if constexpr (isMovie)
            found = co_await _readDiskMoviesByIds(*path, {id}, std::move(hidden));
        else
            found = co_await _readDiskSeriesByIds(*path, {id}, std::move(hidden));
        if (const auto it = found.constFind(id); it != found.cend())
            co_return *it;
        // Once the file exists its answer is final: an id it does not yield is not searched for in
        // the raw list.
        co_return std::nullopt;
    }
    if constexpr (isMovie)
        co_return currentValue<Movie>(ref, vodMoviesCatalogRawProvider, id, &movieIdOf);
    else
        co_return currentValue<Series>(ref, vodSeriesCatalogRawProvider, id, &seriesIdOf);
}

// Stands in for a look-up when there is no artwork service. Having the same task type, it lets the
// await loop in buildIdentities still reach the catalogue's own TMDB id.
QCoro::Task<std::optional<OfficialArtwork>> noArtwork()
{
    co_return std::nullopt;
}

// A blank title counts as none, so a card is never given an empty name.
std::optional<QString> trimmedTitle(const std::optional<OfficialArtwork> &art)
{
    if (!art)
        return std::nullopt;
    const QString t = art->title.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

// Maps the most recent history ids to TMDB ids. found is taken by value and so lives in the
// coroutine frame: the look-ups receive references into it and may still be running after the
// first suspension.
template<typename T, typename Lookup>
QCoro::Task<OptionalIdentities> buildIdentities(fw::Ref &ref, const QString &type, QHash<qint64, T> found,
                                                Lookup lookup)
{
    const QSet<qint64> ids = _idsOfKey(historyIdsKeyOf(ref, type, true));
    std::shared_ptr<HomeArtworkLookup> artwork = ref.read(homeArtworkLookupProvider);
    // Started together, awaited together.
    std::vector<std::pair<qint64, QCoro::Task<std::optional<OfficialArtwork>>>> running;
    for (const qint64 id : ids) {
        // History ids the catalogue did not yield get no identity, whatever the artwork service
        // might know.
        const auto it = found.constFind(id);
        if (it == found.cend())
            continue;
        if (artwork)
            running.emplace_back(id, lookup(*artwork, *it));
        else
            running.emplace_back(id, noArtwork());
    }
    ContinueWatchingIdentities identities;
    for (auto &[id, task] : running) {
        std::optional<OfficialArtwork> art;
        // Caught per title, so one failed look-up neither loses the other identities nor prevents
        // the fallback below for its own title.
        try {
            art = co_await std::move(task);
        } catch (const std::exception &e) {
            qDebug().noquote() << "[HISTORY] artwork look-up failed:" << e.what();
        }
        // A positive id from the artwork wins over the catalogue's. Artwork 550 with catalogue 603
        // gives 550; artwork 0 or none gives 603. With neither positive, the title is left out of
        // the result.
        if (art && art->tmdbId && *art->tmdbId > 0)
            identities.insert(id, *art->tmdbId);
        else if (const auto own = found.value(id).tmdbId; own && *own >= 1)
            identities.insert(id, *own);
    }
    co_return identities;
}

} // namespace

// Indexes the permitted channels by id, then walks the recent ids, which is what keeps their
// order. The index stores list positions instead of copies; if a stream id occurs twice, the later
// channel wins.
QCoro::Task<QList<StreamItem>> buildLiveRecentChannels(fw::Ref &ref)
{
    const QList<qint64> recent = ref.watch(recentLiveChannelsProvider);
    if (recent.isEmpty())
        co_return QList<StreamItem>{};
    const QSet<QString> hidden = ref.watch(hiddenLiveCategoryIdsProvider);
    const QList<StreamItem> channels = co_await ref.watchAsync(liveStreamsCatalogRawProvider);
    QHash<qint64, qsizetype> byId;
    for (qsizetype i = 0; i < channels.size(); ++i) {
        const StreamItem &c = channels.at(i);
        // A channel without a category cannot be hidden by one and stays.
        if (!c.categoryId || !hidden.contains(*c.categoryId))
            byId.insert(c.streamId, i);
    }
    QList<StreamItem> out;
    for (const qint64 id : recent) {
        if (const auto it = byId.constFind(id); it != byId.cend())
            out.append(channels.at(*it));
    }
    co_return out;
}

// Gives channels the shape of history entries so that they can be merged with films and series.
// The watched times are read from storage once the channels have arrived; an unknown time becomes
// 0 and sorts behind known ones.
QCoro::Task<WatchHistoryEntries> buildContinueWatchingLive(fw::Ref &ref)
{
    const QList<StreamItem> channels = co_await ref.watchAsync(liveRecentChannelsProvider);
    if (channels.isEmpty())
        co_return WatchHistoryEntries{};
    const QHash<qint64, qint64> watchedAt = getRecentLiveWatchedAt(*ref.read(localStorageProvider));
    WatchHistoryEntries out;
    for (const StreamItem &channel : channels) {
        out.append(QVariantMap{{historyfield::type, continuewatching::live},
                               {historyfield::id, channel.streamId},
                               {historyfield::name, channel.name},
                               {historyfield::poster, channel.streamIcon ? QVariant(*channel.streamIcon) : QVariant()},
                               {historyfield::timestamp, watchedAt.value(channel.streamId, 0)}});
    }
    co_return out;
}

QCoro::Task<HistoryMoviesInCatalog> buildHistoryMoviesInCatalog(fw::Ref &ref)
{
    const QString key = historyIdsKeyOf(ref, continuewatching::movie, false);
    // The value is unused; watching it makes this cell read the catalogue again when the variant
    // index changes.
    ref.watch(movieSourceVariantIndexProvider);
    if (coldWindowHidesEverything(ref, catalogkind::movies))
        co_return std::nullopt;
    watchCatalogFiles(ref, catalogkind::movies);
    const ProfileCatalog catalog = ref.watch(profileCatalogProvider);
    QSet<QString> hidden = ref.watch(hiddenVodCategoryIdsProvider);
    // Checked after the watches above, so the dependencies are registered even when there is
    // nothing to read. The result is an empty hash, which the visible-id cell turns into an empty
    // set, not into nothing.
    if (key.isEmpty())
        co_return QHash<qint64, Movie>{};
    const auto path = _catalogDiskPathIfExists(catalog, catalogkind::movies, false);
    if (!path)
        co_return std::nullopt;
    co_return co_await _readDiskMoviesByIds(*path, _idsOfKey(key), std::move(hidden));
}

// Follows the same steps as the films but also returns the ids asked for. That lets
// buildContinueWatchingSeriesTitle tell a series missing from the catalogue from one that was
// never looked up.
QCoro::Task<std::optional<_SeriesByIds>> buildHistorySeriesInCatalog(fw::Ref &ref)
{
    const QString key = historyIdsKeyOf(ref, continuewatching::series, false);
    ref.watch(seriesSourceVariantIndexProvider);
    if (coldWindowHidesEverything(ref, catalogkind::series))
        co_return std::nullopt;
    watchCatalogFiles(ref, catalogkind::series);
    const ProfileCatalog catalog = ref.watch(profileCatalogProvider);
    QSet<QString> hidden = ref.watch(hiddenSeriesCategoryIdsProvider);
    if (key.isEmpty())
        co_return _SeriesByIds{};
    const auto path = _catalogDiskPathIfExists(catalog, catalogkind::series, false);
    if (!path)
        co_return std::nullopt;
    QSet<qint64> ids = _idsOfKey(key);
    // ids is passed without a move because it is returned below.
    QHash<qint64, Series> found = co_await _readDiskSeriesByIds(*path, ids, std::move(hidden));
    co_return _SeriesByIds{std::move(ids), std::move(found)};
}

QCoro::Task<VisibleTitleIds> buildContinueWatchingVisibleMovieIds(fw::Ref &ref)
{
    const HistoryMoviesInCatalog found = co_await ref.watchAsync(_historyMoviesInCatalogProvider);
    // Passed on as nothing, not as an empty set, which would claim that no film of the history is
    // visible.
    if (!found)
        co_return std::nullopt;
    const QList<qint64> ids = found->keys();
    co_return QSet<qint64>(ids.cbegin(), ids.cend());
}

QCoro::Task<VisibleTitleIds> buildContinueWatchingVisibleSeriesIds(fw::Ref &ref)
{
    const std::optional<_SeriesByIds> found = co_await ref.watchAsync(_historySeriesInCatalogProvider);
    if (!found)
        co_return std::nullopt;
    const QList<qint64> ids = found->seriesById.keys();
    co_return QSet<qint64>(ids.cbegin(), ids.cend());
}

QCoro::Task<OptionalIdentities> buildContinueWatchingMovieIdentities(fw::Ref &ref)
{
    if (historyIdsKeyOf(ref, continuewatching::movie, true).isEmpty())
        co_return ContinueWatchingIdentities{};
    // Created before the await so that it can notice a newer build that starts during the wait.
    fw::BuildGuard guard(ref);
    HistoryMoviesInCatalog found = co_await ref.watchAsync(_historyMoviesInCatalogProvider);
    // Its arrival rebuilds this cell: only the newest build looks artwork up.
    guard.check();
    if (!found)
        co_return std::nullopt;
    co_return co_await buildIdentities<Movie>(ref, continuewatching::movie, std::move(*found),
                                              [](HomeArtworkLookup &l, const Movie &m) { return l.movieArtwork(m); });
}

// Works like the film version; the requested ids are dropped here, since buildIdentities skips
// whatever is not in the found hash.
QCoro::Task<OptionalIdentities> buildContinueWatchingSeriesIdentities(fw::Ref &ref)
{
    if (historyIdsKeyOf(ref, continuewatching::series, true).isEmpty())
        co_return ContinueWatchingIdentities{};
    fw::BuildGuard guard(ref);
    std::optional<_SeriesByIds> found = co_await ref.watchAsync(_historySeriesInCatalogProvider);
    // Its arrival rebuilds this cell: only the newest build looks artwork up.
    guard.check();
    if (!found)
        co_return std::nullopt;
    co_return co_await buildIdentities<Series>(ref, continuewatching::series, std::move(found->seriesById),
                                               [](HomeArtworkLookup &l, const Series &s) { return l.seriesArtwork(s); });
}

QCoro::Task<std::optional<Movie>> buildContinueWatchingMovieCard(fw::Ref &ref, const qint64 &streamId)
{
    try {
        // Awaited inside the try: handing the task on unawaited would let a read error escape the
        // catch, and the cell would end in error instead of holding nothing.
        co_return co_await lookupCatalogTitle<Movie>(ref, streamId, {});
    } catch (const std::exception &e) {
        qDebug().noquote() << "[HISTORY] film" << streamId << "not read:" << e.what();
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<Series>> buildContinueWatchingSeriesCard(fw::Ref &ref, const qint64 &seriesId)
{
    try {
        co_return co_await lookupCatalogTitle<Series>(ref, seriesId, {});
    } catch (const std::exception &e) {
        qDebug().noquote() << "[HISTORY] series" << seriesId << "not read:" << e.what();
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QString>> buildContinueWatchingMovieTitle(fw::Ref &ref, const ContinueWatchingMovieTitleKey &key)
{
    const QString name = key.name.trimmed();
    // "Movie 42" for id 42 is a placeholder name that would match no real title, so no look-up is
    // made. The same name under another id is looked up as usual.
    if (name.isEmpty() || name == QStringLiteral("Movie ") + QString::number(key.id))
        co_return std::nullopt;
    // The search uses the cleaned title and passes the year separately.
    const NormalizedTitle title = normalizeVodTitle(name);
    const QString clean = title.title.trimmed();
    std::shared_ptr<HomeArtworkLookup> artwork = ref.read(homeArtworkLookupProvider);
    if (clean.isEmpty() || !artwork)
        co_return std::nullopt;
    try {
        co_return trimmedTitle(co_await artwork->movieArtworkByTitle(clean, title.year));
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QString>> buildContinueWatchingSeriesTitle(fw::Ref &ref, const qint64 &seriesId)
{
    try {
        // The series as the rail's catalogue cell found it, else looked up directly.
        std::optional<Series> series;
        std::optional<_SeriesByIds> inCatalog;
        // A failure of the catalogue cell is caught separately, so the direct look-up below still
        // gets its turn.
        try {
            inCatalog = co_await ref.watchAsync(_historySeriesInCatalogProvider);
        } catch (const std::exception &) {
            fw::logCaught("tavoro.home", "finding a watched series in the catalogue");
        }
        // If the catalogue cell already asked for this id, its answer stands: a series it did not
        // find is not read a second time. The direct look-up serves ids outside that set, and the
        // case where the cell has no result.
        if (inCatalog && inCatalog->ids.contains(seriesId)) {
            if (const auto it = inCatalog->seriesById.constFind(seriesId); it != inCatalog->seriesById.cend())
                series = *it;
        } else {
            series = co_await lookupCatalogTitle<Series>(ref, seriesId, ref.watch(hiddenSeriesCategoryIdsProvider));
        }
        std::shared_ptr<HomeArtworkLookup> artwork = ref.read(homeArtworkLookupProvider);
        if (!series || !artwork)
            co_return std::nullopt;
        co_return trimmedTitle(co_await artwork->seriesArtwork(*series));
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

// Tries the name first because that needs no request. The show's episode list is fetched only with
// lookupSheet set and both ids at least 1; a failed fetch is logged and ends as no code.
QCoro::Task<std::optional<QString>> buildContinueWatchingEpisodeCode(fw::Ref &ref, const ContinueWatchingEpisodeCodeKey &key)
{
    if (auto code = continueWatchingEpisodeCodeFromName(key.name))
        co_return code;
    if (!key.lookupSheet || key.seriesId < 1 || key.episodeId < 1)
        co_return std::nullopt;
    std::shared_ptr<HomeArtworkLookup> lookup = ref.read(homeArtworkLookupProvider);
    if (!lookup)
        co_return std::nullopt;
    try {
        const std::optional<SeriesInfo> info = co_await lookup->seriesInfo(key.seriesId);
        if (!info)
            co_return std::nullopt;
        const QString wanted = QString::number(key.episodeId);
        // The first matching episode decides: season 2, episode 5 gives "S2 E5".
        for (const EpisodeWithSeason &e : orderedEpisodesWithSeasonFlat(*info)) {
            if (episodeIdsMatch(e.episode.id, wanted))
                co_return continueWatchingEpisodeCode(int(e.season), int(e.episode.episodeNum));
        }
    } catch (const std::exception &) {
        fw::logCaught("tavoro.home", "finding the code of a watched episode");
    }
    co_return std::nullopt;
}

WatchHistoryEntries watchContinueWatchingRail(fw::Ref &ref, ContinueWatchingScope scope)
{
    // Subscribes to the cell and returns its value, or a default one while it loads or has failed:
    // an empty list for entries, nothing for the optional types. The rail can thus be drawn early
    // and is refined as cells arrive.
    const auto current = [&ref](const auto &cell) {
        const auto &v = ref.watch(cell);
        using V = std::decay_t<decltype(*v.valueOrNull())>;
        return v.hasValue() && !v.hasError() ? *v.valueOrNull() : V{};
    };
    const WatchHistoryEntries history = current(watchHistoryProvider);
    const auto seriesVariants = current(seriesSourceVariantIndexProvider);
    const auto movieVariants = current(movieSourceVariantIndexProvider);
    const VisibleTitleIds visibleMovies = current(continueWatchingVisibleMovieIdsProvider);
    const VisibleTitleIds visibleSeries = current(continueWatchingVisibleSeriesIdsProvider);
    const OptionalIdentities movieIdentities = current(continueWatchingMovieIdentitiesProvider);
    const OptionalIdentities seriesIdentities = current(continueWatchingSeriesIdentitiesProvider);
    // Works on the whole history, both types at once; the scope is applied afterwards by
    // continueWatchingRail.
    const WatchHistoryEntries visible = visibleContinueWatching(history, movieIdentities, movieVariants, seriesIdentities,
                                                                seriesVariants, visibleMovies, visibleSeries);
    WatchHistoryEntries live;
    // The film and series rails do not watch the live cell, so on their own they do not cause the
    // channel list to load.
    if (scope == ContinueWatchingScope::everything)
        live = current(continueWatchingLiveProvider);
    return continueWatchingRail(scope, visible, live);
}

} // namespace tavoro
