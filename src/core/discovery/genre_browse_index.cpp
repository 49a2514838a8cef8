/*
 * Builds the title match indexes for movies and series, turns their matches back into full
 * records, and describes the search index files of the active profile. Both index providers go
 * through buildGenreIndex(), which prefers the canonical file and falls back to the catalogue in
 * memory; the result carries either the file's path or a map of records, and hydrate() reads from
 * whichever is set. The search configuration is separate: it looks the files up each time it is
 * computed, and the two invalidate functions force that to happen again.
 */
#include "genre_browse_index.h"

#include "core/arrangement/category_visibility.h"
#include "core/catalog_store/catalog_cold_window.h"
#include "core/catalog_store/catalog_compute_gate.h"
#include "core/catalog_store/catalog_file_readers.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/profiles/active_profile.h"
#include "framework/background_job.h"
#include "framework/caught.h"
#include "framework/worker_pool.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

namespace tavoro {

namespace {

// Bundles the inputs of the disk build into one value, so that the compute function needs neither
// the ref nor the store.
struct DiskIndexArgs {
    QString scoringPath;
    QString canonicalPath;
    QSet<QString> hidden;
};

// Index and Record are named by the caller and the other parameters deduced, so one body serves
// movies and series. The disk path returns early; a missing store, profile or file, or a failed
// read, leads on to the catalogue in memory.
template<typename Index, typename Record, typename FromDisk, typename FromRecords, typename IdOf>
QCoro::Task<std::optional<GenreBrowseIndex<Index, Record>>>
buildGenreIndex(fw::Ref &ref, QString kind, const fw::NotifierProvider<HiddenCategoriesNotifier> &hiddenProvider,
                const fw::FutureProvider<QList<Record>> &catalogProvider, FromDisk fromDisk, FromRecords fromRecords,
                IdOf idOf, QString label)
{
    // Store, profile and hidden categories are all watched before the first suspension, so a
    // change to any of them rebuilds the index whichever path is taken.
    const std::optional<CatalogDiskStore> store = ref.watch(catalogDiskStoreProvider);
    const std::optional<QString> profile = ref.watch(activeProfileIdProvider);
    const QSet<QString> hidden = ref.watch(hiddenProvider);
    if (store && profile && !profile->isEmpty()) {
        // While the canonical file is reported pending, the build waits to be rebuilt instead of
        // loading the whole catalogue through the fallback.
        if (coldWindowCanonicalPending(ref, kind))
            co_await ref.untilRebuilt();
        const QString canonical = store->canonicalPath(*profile, kind);
        if (QFileInfo::exists(canonical)) {
            try {
                const DiskIndexArgs args{store->scoringIndexPath(*profile, kind), canonical, hidden};
                // The lambda captures only fromDisk by value; paths and hidden ids arrive through
                // args, so nothing in it refers to this coroutine's frame.
                std::shared_ptr<const Index> index = co_await gatedCatalogCompute(
                    [fromDisk](const DiskIndexArgs &a) {
                        return std::make_shared<const Index>(fromDisk(a.scoringPath, a.canonicalPath, a.hidden));
                    },
                    args, label);
                // The path is set and the record map left null, which tells hydrate() to fetch
                // records from the file. Only the match index stays in memory.
                co_return GenreBrowseIndex<Index, Record>{std::move(index), canonical, nullptr};
            } catch (const std::exception &) {
                // the catalogue in memory serves instead
                fw::logCaught("tavoro.discovery", "reading the genre index from disk");
            }
        }
    }
    // Watched only here, so an index built from disk neither loads the full catalogue nor rebuilds
    // when it changes.
    const QList<Record> catalogue = co_await ref.watchAsync(catalogProvider);
    // An empty catalogue gives no index at all, and hydrate() answers a missing index with an
    // empty list.
    if (catalogue.isEmpty())
        co_return std::nullopt;
    std::shared_ptr<const Index> index = co_await gatedCatalogCompute(
        [fromRecords](const QList<Record> &records) { return std::make_shared<const Index>(fromRecords(records)); }, catalogue,
        label + QStringLiteral("_memfallback"));
    // When an id occurs twice, the later record replaces the earlier one.
    auto byId = std::make_shared<QHash<qint64, Record>>();
    for (const Record &record : catalogue)
        byId->insert(idOf(record), record);
    co_return GenreBrowseIndex<Index, Record>{std::move(index), std::nullopt, std::move(byId)};
}

// The arguments are taken by value because the coroutine suspends during the file read and must
// own what it uses afterwards. Stubs 9, 4, 9 with only 9 known give the record of 9 twice: order
// and repeats are kept, the unknown id is dropped.
template<typename Record, typename Index, typename IdOf>
QCoro::Task<QList<Record>> hydrate(std::optional<GenreBrowseIndex<Index, Record>> index, QList<Record> stubs, QString idKey,
                                   IdOf idOf)
{
    if (!index || stubs.isEmpty())
        co_return QList<Record>{};
    QList<Record> out;
    if (index->byId) {
        for (const Record &stub : stubs)
            if (const auto it = index->byId->constFind(idOf(stub)); it != index->byId->constEnd())
                out.append(*it);
        co_return out;
    }
    if (!index->catalogPath)
        co_return out;
    // The ids are gathered first so that one pass over the file, on a worker, serves all stubs.
    QSet<qint64> ids;
    for (const Record &stub : stubs)
        ids.insert(idOf(stub));
    const QString path = *index->catalogPath;
    const QHash<qint64, QJsonObject> records = co_await fw::runInBackground(
        fw::WorkerPool::shared(), ids, [path, idKey](const QSet<qint64> &wanted) { return readCatalogJsonlByIds(path, idKey, wanted); });
    // Walking the stubs rather than the hash restores their order, since a QHash has none of its
    // own.
    for (const Record &stub : stubs)
        if (const auto it = records.constFind(idOf(stub)); it != records.constEnd())
            out.append(Record::fromJson(*it));
    co_return out;
}

// Empty when there is no store, no profile or no such file, so a path in the configuration existed
// when it was computed.
std::optional<QString> searchIndexPathIfExists(const std::optional<CatalogDiskStore> &store, const std::optional<QString> &profile,
                                               const QString &kind)
{
    if (!store || !profile || profile->isEmpty())
        return std::nullopt;
    const QString path = store->searchIndexPath(*profile, kind);
    return QFileInfo::exists(path) ? std::optional<QString>(path) : std::nullopt;
}

// QSet iterates in an arbitrary order; sorting makes equal sets give equal text. The order is that
// of strings, so 7 and 12 become "12,7".
QString sortedJoined(const QSet<QString> &ids)
{
    QStringList list(ids.begin(), ids.end());
    std::sort(list.begin(), list.end());
    return list.join(QLatin1Char(','));
}

} // namespace

const fw::FutureProvider<std::optional<GenreBrowseMovieIndex>> genreBrowseMovieIndexProvider(
    [](fw::Ref &ref) -> QCoro::Task<std::optional<GenreBrowseMovieIndex>> {
        co_return co_await buildGenreIndex<CatalogMovieTitleMatchIndex, Movie>(
            ref, QStringLiteral("movies"), hiddenVodCategoryIdsProvider, genreBrowseMovieCatalogProvider, &_movieIndexFromDisk,
            &movieMatchIndex, [](const Movie &m) { return m.streamId; },
            QStringLiteral("genre_browse_movie_index"));
    },
    {.name = "genreBrowseMovieIndexProvider", .autoDispose = true, .disposeDelay = genreBrowseLinger});

const fw::FutureProvider<std::optional<GenreBrowseShowIndex>> genreBrowseShowIndexProvider(
    [](fw::Ref &ref) -> QCoro::Task<std::optional<GenreBrowseShowIndex>> {
        co_return co_await buildGenreIndex<CatalogSeriesTitleMatchIndex, Series>(
            ref, QStringLiteral("series"), hiddenSeriesCategoryIdsProvider, genreBrowseSeriesCatalogProvider, &_showIndexFromDisk,
            &seriesMatchIndex, [](const Series &s) { return s.seriesId; },
            QStringLiteral("genre_browse_show_index"));
    },
    {.name = "genreBrowseShowIndexProvider", .autoDispose = true, .disposeDelay = genreBrowseLinger});

QCoro::Task<QList<Movie>> hydrateGenreBrowseMovies(std::optional<GenreBrowseMovieIndex> index, QList<Movie> stubs)
{
    // The key names the JSON field that holds the same id the lambda returns; if the two differed,
    // records read from disk would not match their stubs.
    return hydrate<Movie>(std::move(index), std::move(stubs), QStringLiteral("stream_id"), [](const Movie &m) { return m.streamId; });
}

QCoro::Task<QList<Series>> hydrateGenreBrowseShows(std::optional<GenreBrowseShowIndex> index, QList<Series> stubs)
{
    return hydrate<Series>(std::move(index), std::move(stubs), QStringLiteral("series_id"), [](const Series &s) { return s.seriesId; });
}

const fw::Provider<std::optional<HomeSearchConfig>> homeSearchServiceConfigProvider(
    [](fw::Ref &ref) -> std::optional<HomeSearchConfig> {
        const std::optional<QString> profile = ref.watch(activeProfileIdProvider);
        const std::optional<CatalogDiskStore> store = ref.watch(catalogDiskStoreProvider);
        const QSet<QString> hiddenVod = ref.watch(hiddenVodCategoryIdsProvider);
        const QSet<QString> hiddenSeries = ref.watch(hiddenSeriesCategoryIdsProvider);
        const QSet<QString> hiddenLive = ref.watch(hiddenLiveCategoryIdsProvider);
        // A first catalogue publishes each kind's index as soon as that kind is built, while the
        // refresh goes on with the others: look again then, not only once the refresh ends.
        ref.select(catalogColdWindowProvider, [](const CatalogColdWindowState &s) {
            // One bit for each kind that is ready: the first and third give 1 + 4 = 5. The number
            // itself is not used below; a change in it makes the provider compute again, while
            // other changes of the cold window state do not.
            int built = 0;
            for (qsizetype i = 0; i < coldwindow::kKinds.size(); ++i) {
                if (s.stageFor(coldwindow::kKinds.at(i)) == ColdCatalogStage::canonicalReady)
                    built |= 1 << i;
            }
            return built;
        });
        HomeSearchConfig config;
        config.moviesIndexPath = searchIndexPathIfExists(store, profile, QStringLiteral("movies"));
        config.seriesIndexPath = searchIndexPathIfExists(store, profile, QStringLiteral("series"));
        config.liveIndexPath = searchIndexPathIfExists(store, profile, QStringLiteral("live"));
        // One index file is enough for a configuration; the kinds without a file keep an empty
        // path.
        if (!config.moviesIndexPath && !config.seriesIndexPath && !config.liveIndexPath)
            return std::nullopt;
        // Profile p1 with a single file of 2048 bytes starts the signature as p1|path:2048:time.
        // Size and modification time are included because a refresh can rewrite a file under the
        // same path.
        QString signature = profile.value_or(QString());
        for (const auto &path : {config.moviesIndexPath, config.seriesIndexPath, config.liveIndexPath}) {
            if (!path)
                continue;
            const QFileInfo info(*path);
            signature += QLatin1Char('|') + *path + QLatin1Char(':') + QString::number(info.size()) + QLatin1Char(':') +
                         QString::number(info.lastModified().toMSecsSinceEpoch());
        }
        // Each hidden set has its own prefix, so moving an id from one kind to another changes the
        // signature too.
        signature += QStringLiteral("|hv:") + sortedJoined(hiddenVod) + QStringLiteral("|hs:") + sortedJoined(hiddenSeries) +
                     QStringLiteral("|hl:") + sortedJoined(hiddenLive);
        config.signature = signature;
        config.hiddenVodCategoryIds = QStringList(hiddenVod.begin(), hiddenVod.end());
        config.hiddenSeriesCategoryIds = QStringList(hiddenSeries.begin(), hiddenSeries.end());
        config.hiddenLiveCategoryIds = QStringList(hiddenLive.begin(), hiddenLive.end());
        return config;
    },
    {.name = "homeSearchServiceConfigProvider"});

// File sizes and times are read only while the provider computes, so a file rewritten in place
// goes unnoticed until a call like this one.
void invalidateHomeSearchIndex(fw::Ref &ref)
{
    ref.invalidate(homeSearchServiceConfigProvider);
}

// The same for callers that hold the container instead of a provider's ref.
void invalidateHomeSearchIndexForWidget(fw::ProviderContainer &container)
{
    container.invalidate(homeSearchServiceConfigProvider);
}

} // namespace tavoro
