/*
 * Builds the catalogue lists of films, series and channels at three stages: raw (visible entries,
 * one per source), merged (one entry per group) and the one a screen shows. A raw build takes the
 * raw file on disk, then the filtered cache. A merged build takes the merged file, then merges
 * what the raw cell gives, through a signed cache when the list is long. The screen builds for
 * films and series choose between those two cells, while channels do both jobs in one build.
 * Builds watch their inputs through `ref` and check a guard after awaits before working on. Films
 * can also be looked up by id without loading a list.
 */
#include "catalog_list_cells.h"

#include "canonical_catalog_jobs.h"
#include "catalog_disk_reads.h"
#include "catalog_signature.h"
#include "profile_catalog.h"

#include "core/arrangement/category_visibility.h"
#include "core/catalog_store/catalog_cold_window.h"
#include "core/catalog/live_channel_grouping.h"
#include "core/catalog/movie_grouping.h"
#include "core/catalog/series_grouping.h"
#include "core/catalog_store/catalog_compute_gate.h"
#include "core/catalog_store/catalog_publication.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "framework/background_job.h"
#include "framework/build_guard.h"

namespace tavoro {

namespace {

using OptId = std::optional<QString>;

// What differs between the three kinds.
template<typename T> struct CatalogKindCells;

// Static adapter the build templates are written against: each specialisation offers the same
// names, so a step added to a template needs a counterpart in all three. For films `filter` goes
// through the process-wide memo, so the same cached list with the same hidden set is not walked
// twice.
template<>
struct CatalogKindCells<Movie> {
    static const QString &kind() { return catalogkind::movies; }
    static const auto &hidden() { return hiddenVodCategoryIdsProvider; }
    static const auto &raw() { return vodMoviesCatalogRawProvider; }
    static const auto &merged() { return vodMoviesCanonicalCatalogProvider; }
    static QCoro::Task<QList<Movie>> readDisk(QString path, QSet<QString> hidden) { return _readDiskMovies(path, hidden); }
    static QCoro::Task<QList<Movie>> cached(PlaylistCatalogCache &c, OptId id) { return c.getCachedVodMovies(id); }
    static QCoro::Task<QList<Movie>> filter(QList<Movie> l, QSet<QString> h) { return _filterVodCatalogCooperatively(l, h); }
    static std::optional<qint64> version(const PlaylistCatalogCache &c, OptId id) { return c.getCachedVodMoviesVersion(id); }
    static auto cachedMerged(PlaylistCatalogCache &c, OptId id) { return c.getCachedCanonicalVodMovies(id); }
    static auto saveMerged(PlaylistCatalogCache &c, QString sig, QList<Movie> l, OptId id)
    {
        return c.saveCachedCanonicalVodMovies(sig, l, id);
    }
    static QList<Movie> merge(const QList<Movie> &l, const CatalogProfilePreferences &p) { return canonicalMovies(l, p); }
    static QCoro::Task<QList<Movie>> mergeInBackground(QList<Movie> raw, CatalogProfilePreferences prefs)
    {
        // `raw` is copied into the message, not moved, because the rebuild below needs the same
        // list: the job returns ids and changed fields, not whole films.
        auto job = gatedCatalogCompute(&_canonicalMoviePrimariesInBackground, CanonicalJobMessage<Movie>{raw, prefs},
                                       QStringLiteral("canonical_movie_primaries"));
        QList<CanonicalPrimary> primaries = co_await std::move(job);
        co_return co_await _rebuildCanonicalMovies(std::move(raw), std::move(primaries));
    }
};

// Same shape as for films, but `filter` has no memo here: a raw build that falls back to the cache
// walks the whole series list again.
template<>
struct CatalogKindCells<Series> {
    static const QString &kind() { return catalogkind::series; }
    static const auto &hidden() { return hiddenSeriesCategoryIdsProvider; }
    static const auto &raw() { return vodSeriesCatalogRawProvider; }
    static const auto &merged() { return vodSeriesCanonicalCatalogProvider; }
    static QCoro::Task<QList<Series>> readDisk(QString path, QSet<QString> hidden) { return _readDiskSeries(path, hidden); }
    static QCoro::Task<QList<Series>> cached(PlaylistCatalogCache &c, OptId id) { return c.getCachedSeries(id); }
    static QCoro::Task<QList<Series>> filter(QList<Series> l, QSet<QString> h) { return _filterSeriesCatalogCooperatively(l, h); }
    static std::optional<qint64> version(const PlaylistCatalogCache &c, OptId id) { return c.getCachedSeriesVersion(id); }
    static auto cachedMerged(PlaylistCatalogCache &c, OptId id) { return c.getCachedCanonicalSeries(id); }
    static auto saveMerged(PlaylistCatalogCache &c, QString sig, QList<Series> l, OptId id)
    {
        return c.saveCachedCanonicalSeries(sig, l, id);
    }
    static QList<Series> merge(const QList<Series> &l, const CatalogProfilePreferences &p) { return canonicalSeries(l, p); }
    static QCoro::Task<QList<Series>> mergeInBackground(QList<Series> raw, CatalogProfilePreferences prefs)
    {
        auto job = gatedCatalogCompute(&_canonicalSeriesPrimariesInBackground, CanonicalJobMessage<Series>{raw, prefs},
                                       QStringLiteral("canonical_series_primaries"));
        QList<CanonicalPrimary> primaries = co_await std::move(job);
        co_return co_await _rebuildCanonicalSeries(std::move(raw), std::move(primaries));
    }
};

// For channels `readDisk` runs as an urgent job, and visibility depends on the hidden categories
// alone, without the title test films and series get. `merged` names the cell that screens use
// too, so there is no separate screen build for this kind.
template<>
struct CatalogKindCells<StreamItem> {
    static const QString &kind() { return catalogkind::live; }
    static const auto &hidden() { return hiddenLiveCategoryIdsProvider; }
    static const auto &raw() { return liveStreamsCatalogRawProvider; }
    static const auto &merged() { return liveStreamsCatalogProvider; }
    static QCoro::Task<QList<StreamItem>> readDisk(QString path, QSet<QString> hidden) { return _readDiskLive(path, hidden); }
    static QCoro::Task<QList<StreamItem>> cached(PlaylistCatalogCache &c, OptId id) { return c.getCachedLiveStreams(id); }
    static QCoro::Task<QList<StreamItem>> filter(QList<StreamItem> l, QSet<QString> h)
    {
        return _filterLiveCatalogCooperatively(l, h);
    }
    static std::optional<qint64> version(const PlaylistCatalogCache &c, OptId id) { return c.getCachedLiveStreamsVersion(id); }
    static auto cachedMerged(PlaylistCatalogCache &c, OptId id) { return c.getCachedCanonicalLiveStreams(id); }
    static auto saveMerged(PlaylistCatalogCache &c, QString sig, QList<StreamItem> l, OptId id)
    {
        return c.saveCachedCanonicalLiveStreams(sig, l, id);
    }
    static QList<StreamItem> merge(const QList<StreamItem> &l, const CatalogProfilePreferences &p)
    {
        return canonicalLiveStreams(l, p);
    }
    static QCoro::Task<QList<StreamItem>> mergeInBackground(QList<StreamItem> raw, CatalogProfilePreferences prefs)
    {
        auto job = gatedCatalogCompute(&_canonicalLiveIdsInBackground, CanonicalJobMessage<StreamItem>{raw, prefs},
                                       QStringLiteral("canonical_live_ids"));
        // Plain ids are enough here: merging changes no channel fields, so the rebuild picks the
        // raw records in the order of these ids.
        QList<qint64> ids = co_await std::move(job);
        co_return co_await _rebuildCanonicalLive(std::move(raw), std::move(ids));
    }
};

// Empty `items` with `unreadable` false covers several cases: an empty file, a file whose entries
// are all hidden, or a failure other than a decoding error. Callers treat them alike and go on to
// their next source.
template<typename T>
struct DiskRead {
    QList<T> items;
    // the file holds a line that cannot be decoded
    bool unreadable{false};
};

// A failed or empty disk read is not reported: the caller falls back to its next source. A file
// that cannot be decoded is told to the refresh, which writes it again.
template<typename T>
QCoro::Task<DiskRead<T>> readDiskOrEmpty(fw::Ref &ref, QString path, QSet<QString> hidden, OptId profileId)
{
    DiskRead<T> out;
    try {
        out.items = co_await CatalogKindCells<T>::readDisk(path, std::move(hidden));
    } catch (const CatalogReadError &e) {
        qDebug().noquote() << "[CATALOG] disk read of" << CatalogKindCells<T>::kind() << "failed:" << e.what();
        // Set for decoding errors alone. A failure caught by the handler below leaves it false, so
        // the file is not reported for rewriting.
        out.unreadable = true;
    } catch (const std::exception &e) {
        qDebug().noquote() << "[CATALOG] disk read of" << CatalogKindCells<T>::kind() << "failed:" << e.what();
    }
    if (out.unreadable)
        ref.read(catalogUnreadableProvider.notifier()).report(path, profileId);
    co_return out;
}

// Everything the signature depends on, held by value so that the worker does not reach into the
// build's own variables. Whatever else comes to influence the merged list belongs here too, or a
// stale cached merge would still match.
template<typename T>
struct SignatureInput {
    QList<T> raw;
    CatalogProfilePreferences preferences;
    QSet<QString> hidden;
    std::optional<qint64> version;
};

template<typename T>
QString signatureOf(const SignatureInput<T> &in)
{
    return vodCanonicalSignature(in.raw, in.preferences, in.hidden, in.version);
}

// The disk list comes back already filtered by the worker and is returned as it is; the cached
// list is filtered here. An empty disk result is not taken as the answer, the cache is asked as
// well.
template<typename T>
QCoro::Task<QList<T>> buildRawCatalog(fw::Ref &ref)
{
    using K = CatalogKindCells<T>;
    fw::BuildGuard guard(ref);
    watchCatalogLists(ref, K::kind());
    // Waits instead of returning an empty list, which would look like a catalogue with no entries.
    // The wait ends when a newer build overtakes this one.
    if (coldWindowHidesEverything(ref, K::kind()))
        co_await guard.holdUntilOvertaken();
    const ProfileCatalog catalog = ref.watch(profileCatalogProvider);
    const QSet<QString> hidden = ref.watch(K::hidden());
    bool unreadable = false;
    // The last argument picks the file: false for the raw one, true for the merged one, as the
    // merged builds below pass it.
    if (const auto path = _catalogDiskPathIfExists(catalog, K::kind(), false)) {
        DiskRead<T> fromDisk = co_await readDiskOrEmpty<T>(ref, *path, hidden, catalog.profileId);
        guard.check();
        if (!fromDisk.items.isEmpty())
            co_return fromDisk.items;
        // Kept until the cache has been tried. With an undecodable file and 3 visible cached
        // entries the build returns those 3; with none it throws; with a readable but empty file
        // and an empty cache it returns an empty list.
        unreadable = fromDisk.unreadable;
    }
    // The shared pointer stays in the coroutine's frame, so the cache outlives the awaits below.
    const std::shared_ptr<PlaylistCatalogCache> cache = ref.read(playlistCatalogCacheProvider);
    QList<T> cached = co_await K::cached(*cache, catalog.profileId);
    guard.check();
    QList<T> filtered = co_await K::filter(std::move(cached), hidden);
    // nothing else to show: the cell fails, keeping the list it last had, until the refresh has
    // written the file again
    if (unreadable && filtered.isEmpty())
        throw CatalogReadError("the catalogue file cannot be read");
    co_return filtered;
}

// Merges a raw list of more than one entry: on the main thread below 700 entries, else from
// the signed cache or on a worker (the result then cached under its signature).
template<typename T>
QCoro::Task<QList<T>> mergeRawList(fw::Ref &ref, const fw::BuildGuard &guard, QList<T> raw,
                                   CatalogProfilePreferences preferences, QSet<QString> hidden, OptId profileId)
{
    using K = CatalogKindCells<T>;
    if (raw.size() < kCatalogBackgroundMergeFrom)
        co_return K::merge(raw, preferences);
    const std::shared_ptr<PlaylistCatalogCache> cache = ref.read(playlistCatalogCacheProvider);
    // Filled before the first await, so list, preferences, hidden set and version describe the
    // same moment. `raw` and `preferences` are copied because the merge below still needs them.
    SignatureInput<T> input{raw, preferences, hidden, K::version(*cache, profileId)};
    const QString signature = co_await fw::runInBackground(fw::WorkerPool::shared(), std::move(input), &signatureOf<T>);
    guard.check();
    // A hit needs the same signature and a non-empty list; a stored empty list counts as a miss
    // and is merged again.
    if (auto stored = co_await K::cachedMerged(*cache, profileId); stored && stored->signature == signature &&
                                                                   !stored->items.isEmpty())
        co_return stored->items;
    guard.check();
    QList<T> merged = co_await K::mergeInBackground(std::move(raw), std::move(preferences));
    // Checked again after the longest step, before the save, so that an overtaken build does not
    // put its result in the cache.
    guard.check();
    co_await K::saveMerged(*cache, signature, merged, profileId);
    co_return merged;
}

// Merged list for films and series. An empty or undecodable merged file is not an error here: the
// list is then made from the raw cell, and if that cell fails, its exception comes out of the
// await on it.
template<typename T>
QCoro::Task<QList<T>> buildMergedCatalog(fw::Ref &ref)
{
    using K = CatalogKindCells<T>;
    fw::BuildGuard guard(ref);
    watchCatalogLists(ref, K::kind());
    if (coldWindowCanonicalPending(ref, K::kind()))
        co_await guard.holdUntilOvertaken();
    const ProfileCatalog catalog = ref.watch(profileCatalogProvider);
    const QSet<QString> hidden = ref.watch(K::hidden());
    if (const auto path = _catalogDiskPathIfExists(catalog, K::kind(), true)) {
        DiskRead<T> fromDisk = co_await readDiskOrEmpty<T>(ref, *path, hidden, catalog.profileId);
        guard.check();
        if (!fromDisk.items.isEmpty())
            co_return fromDisk.items;
    }
    // Watched after the merged file has been tried: a build answered by that file returns before
    // this line and reaches neither the preferences nor the raw cell.
    CatalogProfilePreferences preferences = ref.watch(catalogProfilePreferencesProvider);
    QList<T> raw = co_await ref.watchAsync(K::raw());
    guard.check();
    // None or one entry leaves nothing to group, and `mergeRawList` expects more than one.
    if (raw.size() <= 1)
        co_return raw;
    co_return co_await mergeRawList<T>(ref, guard, std::move(raw), std::move(preferences), hidden, catalog.profileId);
}

// Chooses between the raw and the merged cell and does no merging itself. Raw wins when the user
// asked for raw sources; otherwise merged is preferred, with raw standing in for very short lists
// and while the cold window serves it.
template<typename T>
QCoro::Task<QList<T>> buildScreenCatalog(fw::Ref &ref)
{
    using K = CatalogKindCells<T>;
    fw::BuildGuard guard(ref);
    const bool showRaw = ref.watch(catalogProfilePreferencesProvider).showRawIptvSources;
    if (!showRaw && !coldWindowCanonicalPending(ref, K::kind())) {
        QList<T> merged = co_await ref.watchAsync(K::merged());
        guard.check();
        if (merged.size() > 1)
            co_return merged;
        // A merged list of none or one is compared with the raw list. Merged 1 from raw 3 is a
        // real group and stays; merged 0 beside raw 1 gives way to the raw entry.
        QList<T> raw = co_await ref.watchAsync(K::raw());
        co_return raw.size() > 1 ? merged : raw;
    }
    QList<T> raw = co_await ref.watchAsync(K::raw());
    guard.check();
    // Reached without `showRaw` when the merged list is still pending. Two or more raw entries
    // that the window does not serve raw must wait for the merged cell, which holds until it is
    // overtaken; none or one is returned at once.
    if (!showRaw && raw.size() > 1 && !coldWindowServesRaw(ref, K::kind()))
        co_return co_await ref.watchAsync(K::merged());
    co_return raw;
}

} // namespace

// Hands on the template's task without being a coroutine itself. `ref` is kept by reference in
// that task and must outlive it.
QCoro::Task<QList<Movie>> buildVodMoviesCatalogRaw(fw::Ref &ref)
{
    return buildRawCatalog<Movie>(ref);
}

QCoro::Task<QList<Series>> buildVodSeriesCatalogRaw(fw::Ref &ref)
{
    return buildRawCatalog<Series>(ref);
}

QCoro::Task<QList<StreamItem>> buildLiveStreamsCatalogRaw(fw::Ref &ref)
{
    return buildRawCatalog<StreamItem>(ref);
}

// `showRawIptvSources` is not tested on this path; the screen build decides whether this cell is
// used.
QCoro::Task<QList<Movie>> buildVodMoviesCanonicalCatalog(fw::Ref &ref)
{
    return buildMergedCatalog<Movie>(ref);
}

QCoro::Task<QList<Series>> buildVodSeriesCanonicalCatalog(fw::Ref &ref)
{
    return buildMergedCatalog<Series>(ref);
}

// Merged and screen list in one: it takes the steps of `buildMergedCatalog`, but decides on raw
// sources itself and waits when the window hides everything, not when the merged list is pending.
QCoro::Task<QList<StreamItem>> buildLiveStreamsCatalog(fw::Ref &ref)
{
    using K = CatalogKindCells<StreamItem>;
    fw::BuildGuard guard(ref);
    watchCatalogLists(ref, K::kind());
    if (coldWindowHidesEverything(ref, K::kind()))
        co_await guard.holdUntilOvertaken();
    // While the window serves raw channels, they are passed on unmerged, before the merged file or
    // the preferences are looked at.
    if (coldWindowServesRaw(ref, K::kind()))
        co_return co_await ref.watchAsync(liveStreamsCatalogRawProvider);
    const ProfileCatalog catalog = ref.watch(profileCatalogProvider);
    CatalogProfilePreferences preferences = ref.watch(catalogProfilePreferencesProvider);
    const QSet<QString> hidden = ref.watch(hiddenLiveCategoryIdsProvider);
    // The merged file holds grouped channels, so it is skipped when raw sources are wanted.
    if (!preferences.showRawIptvSources) {
        if (const auto path = _catalogDiskPathIfExists(catalog, K::kind(), true)) {
            DiskRead<StreamItem> fromDisk = co_await readDiskOrEmpty<StreamItem>(ref, *path, hidden, catalog.profileId);
            guard.check();
            if (!fromDisk.items.isEmpty())
                co_return fromDisk.items;
        }
    }
    QList<StreamItem> raw = co_await ref.watchAsync(liveStreamsCatalogRawProvider);
    guard.check();
    // With raw sources on, a list of any length goes out unmerged.
    if (preferences.showRawIptvSources || raw.size() <= 1)
        co_return raw;
    co_return co_await mergeRawList<StreamItem>(ref, guard, std::move(raw), std::move(preferences), hidden,
                                                catalog.profileId);
}

QCoro::Task<QList<Movie>> buildVodMoviesCatalog(fw::Ref &ref)
{
    return buildScreenCatalog<Movie>(ref);
}

QCoro::Task<QList<Series>> buildVodSeriesCatalog(fw::Ref &ref)
{
    return buildScreenCatalog<Series>(ref);
}

// An empty optional means the file gave no answer: no ids, hidden by the window, no raw file,
// nothing visible found, or a failed read. A map may be partial: if 5 ids are asked for and 3 are
// found and visible, it holds those 3. `ref` is not used after the await, so no guard is needed.
QCoro::Task<std::optional<QHash<qint64, Movie>>> rawCatalogMoviesByIds(fw::Ref &ref, QSet<qint64> ids)
{
    if (ids.isEmpty() || coldWindowHidesEverything(ref, catalogkind::movies))
        co_return std::nullopt;
    watchCatalogFiles(ref, catalogkind::movies);
    const ProfileCatalog catalog = ref.watch(profileCatalogProvider);
    const auto path = _catalogDiskPathIfExists(catalog, catalogkind::movies, false);
    if (!path)
        co_return std::nullopt;
    const QSet<QString> hidden = ref.watch(hiddenVodCategoryIdsProvider);
    try {
        QHash<qint64, Movie> found = co_await _readDiskMoviesByIdsAsCatalog(*path, std::move(ids), hidden);
        if (found.isEmpty())
            co_return std::nullopt;
        co_return found;
    } catch (const std::exception &e) {
        // This includes a file that changed since it was indexed. The index has been forgotten by
        // then, so a later call builds a new one.
        qDebug().noquote() << "[CATALOG] films by id:" << e.what();
        co_return std::nullopt;
    }
}

} // namespace tavoro
