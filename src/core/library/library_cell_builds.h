// The builds behind a library's cells, written once for any record kind. A kind supplies a
// traits struct (see MovieLibraryTraits in vod_library_cells.cpp): its cells, keys and record
// accessors. Included only by the .cpp files that instantiate the cells of a kind.
#pragma once

#include "discovery_result_file.h"
#include "discovery_rows.h"
#include "library_slices.h"
#include "lru_cache.h"

#include "core/arrangement/category_visibility.h"
#include "core/catalog/catalog_sort.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catalog_state/category_item_counts.h"
#include "core/catalog_state/profile_catalog.h"
#include "core/catalog_store/catalog_publication.h"
#include "core/catalog_state/watch_history_notifier.h"
#include "core/catalog_store/atomic_file_replace.h"
#include "core/catalog_store/catalog_compute_gate.h"
#include "core/catalog_store/catalog_disk_store.h"
#include "core/catalog_store/catalog_file_readers.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/catalog_store/catalog_yield.h"
#include "core/history/favorites_notifier.h"
#include "core/prefs/appearance_preferences.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "core/prefs/interface_language.h"
#include "core/profiles/active_profile.h"
#include "framework/background_job.h"
#include "framework/caught.h"
#include "framework/clock.h"
#include "framework/huge_pages.h"

#include <QFileInfo>
#include <QLoggingCategory>

namespace tavoro::librarycells {

inline constexpr qsizetype backgroundMergeFrom = 700;
inline constexpr qsizetype storedResultsKept = 4;

// Merged entries of a slice: small slices here, from 700 on a gated worker.
template<typename Traits>
QCoro::Task<QList<typename Traits::Record>> canonicalSlice(QList<typename Traits::Record> slice,
                                                           CatalogProfilePreferences prefs)
{
    using Record = typename Traits::Record;
    if (slice.size() <= 1)
        co_return slice;
    if (slice.size() < backgroundMergeFrom) {
        co_await yieldToEventLoop();
        co_return Traits::canonical(slice, prefs);
    }
    struct Message {
        QList<Record> items;
        CatalogProfilePreferences prefs;
    };
    co_return co_await gatedCatalogCompute([](const Message &m) { return Traits::canonical(m.items, m.prefs); },
                                           Message{std::move(slice), std::move(prefs)}, Traits::categoryJobName());
}

// A category's records from its shard file, read on a one-shot worker; nothing without a store,
// a profile or the file, or when the file cannot be read (the caller then filters the raw list).
template<typename Record>
std::optional<QList<Record>> readShardRecords(const QString &path)
{
    QList<Record> out;
    try {
        readCatalogJsonlRecords<Record>(path, [&out](Record &&record) { out.append(std::move(record)); });
    } catch (const std::exception &) {
        return std::nullopt;
    }
    return out;
}

template<typename Traits>
QCoro::Task<std::optional<QList<typename Traits::Record>>> readCategoryShard(fw::Ref &ref, const QString &categoryId)
{
    using Record = typename Traits::Record;
    const std::optional<QString> profileId = ref.watch(activeProfileIdProvider);
    const std::optional<CatalogDiskStore> store = ref.watch(catalogDiskStoreProvider);
    if (!store || !profileId || profileId->isEmpty())
        co_return std::nullopt;
    QString path = store->categoryShardPath(*profileId, Traits::catalogKind(), categoryId);
    if (!QFileInfo::exists(path))
        co_return std::nullopt;
    try {
        co_return co_await fw::runInBackground(fw::WorkerPool::shared(), std::move(path), &readShardRecords<Record>);
    } catch (...) {
        fw::logCaught("tavoro.library", "reading a category's shard");
        co_return std::nullopt;
    }
}

template<typename Traits>
QCoro::Task<QList<typename Traits::Record>> buildStreams(fw::Ref &ref)
{
    using Record = typename Traits::Record;
    const std::optional<QString> selected = ref.watch(Traits::selectedCategory());
    const CatalogProfilePreferences prefs = ref.watch(catalogProfilePreferencesProvider);
    if (!selected)
        co_return co_await ref.watchAsync(Traits::screensList());

    QList<Record> slice;
    if (*selected == QLatin1String(librarycategory::favorites)) {
        const QList<qint64> ids = favoriteIdsFromKeys(ref.watch(favoritesProvider), Traits::favoritePrefix());
        if (ids.isEmpty())
            co_return {};
        slice = recordsWithIds(co_await ref.watchAsync(Traits::rawList()), ids, &Traits::idOf);
    } else if (*selected == QLatin1String(librarycategory::downloaded)) {
        const QString key = ref.watch(Traits::downloadIdsKey());
        const QList<qint64> ids = decodeDownloadIdsKey(key);
        if (ids.isEmpty())
            co_return {};
        const QList<Record> raw = co_await ref.watchAsync(Traits::rawList());
        slice = Traits::downloadedSlice(raw, ids);
    } else if (std::optional<QList<Record>> shard = co_await readCategoryShard<Traits>(ref, *selected)) {
        // the catalogue build wrote the category on its own: no walk over the whole list
        if (shard->isEmpty())
            co_return {};
        slice = std::move(*shard);
    } else {
        const QList<Record> raw = co_await ref.watchAsync(Traits::rawList());
        slice = recordsOfCategory(raw, *selected, &Traits::categoryOf);
    }
    if (prefs.showRawIptvSources)
        co_return slice;
    co_return co_await canonicalSlice<Traits>(std::move(slice), prefs);
}

// The last sorts of a kind, so going back to a sort mode or a list seen a moment ago is instant.
// Each entry is an order over its source list, which it holds, so the list stays the very same one.
template<typename Record>
struct SortedSlices {
    using Entry = OrderedList<Record>;
    LruCache<QString, Entry> recent{4};
    static QString keyOf(const QList<Record> &list, CatalogSortMode mode)
    {
        return QString::number(quintptr(list.constData())) + QLatin1Char(':') + QString::number(list.size())
               + QLatin1Char(':') + QString::number(int(mode));
    }
};

// The category's list in the chosen order: an order over the list, never a copy of its records.
template<typename Traits>
QCoro::Task<OrderedList<typename Traits::Record>> buildSortedStreams(fw::Ref &ref)
{
    using Record = typename Traits::Record;
    QList<Record> slice = co_await ref.watchAsync(Traits::streams());
    const CatalogSortMode mode = ref.watch(Traits::sortMode());
    if (mode == CatalogSortMode::provider || slice.size() < 2)
        co_return OrderedList<Record>(std::move(slice));
    static SortedSlices<Record> memo;
    const QString key = SortedSlices<Record>::keyOf(slice, mode);
    if (const auto *hit = memo.recent.find(key); hit && hit->source().constData() == slice.constData())
        co_return *hit;
    OrderedList<Record> sorted =
        co_await sortCatalogOrder(std::move(slice), mode, &Traits::addedOf, &Traits::titleOf, &Traits::ratingOf);
    memo.recent.insert(key, sorted);
    co_return sorted;
}

// The title sort keys of the kind's whole catalogue, made in the background once per catalogue
// file: the first title sort of a large category (or of the favourites, or a search's list) then
// finds every key ready instead of normalising each title while the viewer waits. The value is
// how many titles were keyed.
template<typename Traits>
QCoro::Task<qsizetype> buildTitleKeyWarmUp(fw::Ref &ref)
{
    using Record = typename Traits::Record;
    watchCatalogFiles(ref, Traits::catalogKind());
    const std::optional<QString> profileId = ref.watch(activeProfileIdProvider);
    const std::optional<CatalogDiskStore> store = ref.watch(catalogDiskStoreProvider);
    std::optional<QString> path = _catalogDiskPathIfExists(store, profileId, Traits::catalogKind(), false);
    if (!path)
        co_return 0;
    const auto warm = [](const QString &file) -> qsizetype {
        QList<QString> titles;
        try {
            readCatalogJsonlRecords<Record>(file, [&titles](Record &&record) { titles.append(Traits::titleOf(record)); });
        } catch (const std::exception &) {
            // a file being replaced: the titles read so far are keyed, the next file when published
            fw::logCaught("tavoro.library", "reading the catalogue's titles ahead");
        }
        return catalogsort::warmTitleKeys(titles);
    };
    try {
        co_return co_await CatalogComputeGate::instance().compute(warm, std::move(*path), Traits::titleKeysJobName(),
                                                                  GatePriority::background);
    } catch (...) {
        fw::logCaught("tavoro.library", "keying the catalogue's titles ahead");
    }
    co_return 0;
}

template<typename Traits>
QCoro::Task<QList<typename Traits::Record>> buildDiscoveryFavorites(fw::Ref &ref)
{
    using Record = typename Traits::Record;
    const CatalogProfilePreferences prefs = ref.watch(catalogProfilePreferencesProvider);
    const QList<qint64> ids = favoriteIdsFromKeys(ref.watch(favoritesProvider), Traits::favoritePrefix());
    if (ids.isEmpty())
        co_return {};
    QList<Record> out = recordsWithIds(co_await ref.watchAsync(Traits::rawList()), ids, &Traits::idOf);
    if (prefs.showRawIptvSources)
        co_return out;
    co_return co_await canonicalSlice<Traits>(std::move(out), prefs);
}

// ---- discovery rows

// What a discovery worker is given: the merged file to read, else the list itself.
template<typename Record>
struct DiscoveryJob {
    LibraryDiscoveryInput input;
    std::optional<QString> cataloguePath;
    QList<Record> records;
};

template<typename Record>
struct DiscoveryJobResult {
    LibraryDiscoveryPicks picks;
    LibraryDiscoveryRows<Record> rows;
};

template<typename Traits>
DiscoveryJobResult<typename Traits::Record> runDiscoveryJob(DiscoveryJob<typename Traits::Record> job)
{
    using Record = typename Traits::Record;
    if (job.cataloguePath) {
        job.records.clear();
        readCatalogJsonlRecords<Record>(*job.cataloguePath, [&job](Record &&record) { job.records.append(std::move(record)); });
    }
    job.input.items.reserve(job.records.size());
    // 200,000 items fill tens of megabytes of fresh memory: a fault per page costs more than the filling
    fw::adviseHugePagesForReserve(job.input.items);
    for (const Record &record : job.records)
        job.input.items.append(libraryDiscoveryItem(record));
    DiscoveryJobResult<Record> result;
    result.picks = computeLibraryDiscoveryPicks(job.input);
    result.rows.newArrivals = recordsForIds(job.records, result.picks.newArrivals, &Traits::idOf);
    result.rows.mustWatch = recordsForIds(job.records, result.picks.mustWatch, &Traits::idOf);
    for (const DiscoveryGenreRailPick &rail : result.picks.rails)
        result.rows.rails.append({rail.genre, recordsForIds(job.records, rail.ids, &Traits::idOf)});
    return result;
}

// Process-wide state of a kind's discovery, on the main thread.
template<typename Record>
struct DiscoveryState {
    LibraryDiscoveryGenerations generations;
    QString lastRevalidation;
    // result path -> (signature, rows): a rebuild with an unchanged signature reads no file
    LruCache<QString, std::pair<QString, LibraryDiscoveryRows<Record>>> recent{storedResultsKept};
};

// Computes, writes the draft and publishes it when still the newest; the rows either way.
template<typename Traits>
QCoro::Task<LibraryDiscoveryRows<typename Traits::Record>>
computeAndStore(DiscoveryJob<typename Traits::Record> job, std::optional<QString> resultPath, QString signature,
                QString hiddenStamp, QString rulesStamp, bool background)
{
    using Record = typename Traits::Record;
    DiscoveryState<Record> &state = Traits::discoveryState();
    const int generation = resultPath ? state.generations.start(*resultPath) : 0;
    DiscoveryJobResult<Record> result = co_await CatalogComputeGate::instance().compute(
        &runDiscoveryJob<Traits>, std::move(job), Traits::discoveryJobName(),
        background ? GatePriority::background : GatePriority::normal);
    if (resultPath) {
        const QString draft = LibraryDiscoveryGenerations::draftPath(*resultPath, generation);
        writeDraftFile(draft, libraryDiscoveryResultJson(signature, hiddenStamp, rulesStamp, result.rows));
        try {
            if (QFileInfo::exists(draft)) {
                if (Traits::discoveryState().generations.isNewest(*resultPath, generation))
                    co_await replaceFileAsync(draft, *resultPath);
                else
                    deleteFileQuietly(draft);
            }
        } catch (...) {
            fw::logCaught("tavoro.library", "publishing the discovery result");
        }
        Traits::discoveryState().recent.insert(*resultPath, {signature, result.rows});
    }
    co_return result.rows;
}

template<typename Traits>
QCoro::Task<> revalidate(DiscoveryJob<typename Traits::Record> job, QString resultPath, QString signature,
                         QString hiddenStamp, QString rulesStamp)
{
    try {
        co_await computeAndStore<Traits>(std::move(job), resultPath, signature, hiddenStamp, rulesStamp, true);
    } catch (...) {
        fw::logCaught("tavoro.library", "revalidating the discovery result");
    }
}

template<typename Traits>
QCoro::Task<LibraryDiscoveryRows<typename Traits::Record>> buildDiscoveryRows(fw::Ref &ref)
{
    using Record = typename Traits::Record;
    const std::optional<CatalogDiskStore> store = ref.watch(catalogDiskStoreProvider);
    const std::optional<QString> profileId = ref.watch(activeProfileIdProvider);
    const QString language = ref.watch(tmdbContentLanguageProvider);
    const QStringList preferred =
        ref.select(catalogProfilePreferencesProvider, [](const CatalogProfilePreferences &p) { return p.preferredLanguages; });
    const QSet<QString> hidden = ref.watch(Traits::hiddenCategories());
    const DiscoveryHistorySnapshot history =
        ref.select(resumeHistoryProvider, [](const WatchHistoryEntries &entries) {
            return discoveryHistorySnapshotFromMaps(entries, libraryHistoryType(Traits::kind));
        });
    QHash<QString, QString> categoryNames;
    try {
        for (const Category &category : co_await ref.watchAsync(Traits::categories()))
            categoryNames.insert(category.categoryId, category.categoryName);
    } catch (const std::exception &) {
        // without categories only the titles' own genres name the rails
        fw::logCaught("tavoro.library", "reading the categories for discovery");
    }

    const QDateTime now = fw::Clock::instance().now();
    LibraryDiscoveryInput input;
    input.kind = Traits::kind;
    input.categoryNames = categoryNames;
    input.history = history.entries;
    input.language = language;
    input.preferredLanguages = preferred;
    input.currentYear = now.toLocalTime().date().year();
    input.week = discoveryMustWatchWeek(now);
    input.hiddenCategoryIds = hidden;

    const QString hiddenStamp = libraryDiscoveryHiddenStamp(hidden);
    const QString rulesStamp = libraryDiscoveryRulesStamp(preferred);
    LibraryDiscoverySignatureParts parts{language, preferred, 0, 0, categoryNames, history.signature, hiddenStamp, input.week};

    std::optional<QString> cataloguePath;
    std::optional<QString> resultPath;
    if (store && profileId && !profileId->isEmpty()) {
        const QString canonical = store->canonicalPath(*profileId, Traits::catalogKind());
        if (const QFileInfo info(canonical); info.exists()) {
            cataloguePath = canonical;
            resultPath = store->derivedPath(*profileId, Traits::discoveryResultName());
            parts.catalogueBytes = info.size();
            parts.catalogueModifiedMs = info.lastModified().toMSecsSinceEpoch();
        }
    }

    DiscoveryState<Record> &state = Traits::discoveryState();
    if (resultPath) {
        const QString signature = libraryDiscoverySignature(parts);
        if (const auto *recent = state.recent.find(*resultPath); recent && recent->first == signature)
            co_return recent->second;
        if (const std::optional<QJsonObject> stored = readLibraryDiscoveryResultFile(*resultPath);
            stored && stored->value(QStringLiteral("hidden")).toString() == hiddenStamp
            && stored->value(QStringLiteral("rules")).toString() == rulesStamp) {
            LibraryDiscoveryRows<Record> rows = libraryDiscoveryRowsFromJson<Record>(*stored);
            if (stored->value(QStringLiteral("signature")).toString() != signature && state.lastRevalidation != signature) {
                state.lastRevalidation = signature;
                revalidate<Traits>({input, cataloguePath, {}}, *resultPath, signature, hiddenStamp, rulesStamp);
            }
            co_return rows;
        }
        co_return co_await computeAndStore<Traits>({input, cataloguePath, {}}, resultPath, signature, hiddenStamp,
                                                   rulesStamp, false);
    }
    // no merged file yet: the list in memory, nothing stored
    QList<Record> records = co_await ref.watchAsync(Traits::canonicalList());
    co_return co_await computeAndStore<Traits>({input, std::nullopt, std::move(records)}, std::nullopt, QString(),
                                               hiddenStamp, rulesStamp, false);
}

// ---- the full lists behind the must-watch and new-arrivals rails

template<typename Record>
struct BrowseListJob {
    LibraryDiscoveryInput input;
    QList<Record> records;
    QList<Record> newArrivalsRow;
    bool newArrivals{false};
};

template<typename Traits>
QList<typename Traits::Record> runBrowseListJob(BrowseListJob<typename Traits::Record> job)
{
    using Record = typename Traits::Record;
    job.input.items.reserve(job.records.size());
    fw::adviseHugePagesForReserve(job.input.items);
    for (const Record &record : job.records)
        job.input.items.append(libraryDiscoveryItem(record));
    QList<qint64> rowIds;
    for (const Record &record : job.newArrivalsRow)
        rowIds.append(Traits::idOf(record));
    if (!job.newArrivals) {
        const QSet<qint64> excluded(rowIds.cbegin(), rowIds.cend());
        return recordsForIds(job.records, computeLibraryMustWatchBrowseIds(job.input, excluded), &Traits::idOf);
    }
    // the row stays as it is (it may come from the stored result); the rest is looked up
    const QList<qint64> ids = computeLibraryNewArrivalsBrowseIds(job.input, rowIds);
    return job.newArrivalsRow + recordsForIds(job.records, ids.mid(rowIds.size()), &Traits::idOf);
}

// Always computed live on a gated worker; the watch history is read once, not watched.
template<typename Traits>
QCoro::Task<QList<typename Traits::Record>> buildBrowseList(fw::Ref &ref, bool newArrivals)
{
    using Record = typename Traits::Record;
    const QString language = ref.watch(tmdbContentLanguageProvider);
    const QStringList preferred =
        ref.select(catalogProfilePreferencesProvider, [](const CatalogProfilePreferences &p) { return p.preferredLanguages; });
    const QSet<QString> hidden = ref.watch(Traits::hiddenCategories());
    const LibraryDiscoveryRows<Record> rows = co_await ref.watchAsync(Traits::discoveryRows());
    QList<Record> records = co_await ref.watchAsync(Traits::canonicalList());

    const QDateTime now = fw::Clock::instance().now();
    BrowseListJob<Record> job;
    job.input.kind = Traits::kind;
    job.input.language = language;
    job.input.preferredLanguages = preferred;
    job.input.currentYear = now.toLocalTime().date().year();
    job.input.week = discoveryMustWatchWeek(now);
    job.input.hiddenCategoryIds = hidden;
    if (!newArrivals)
        job.input.history =
            discoveryHistorySnapshotFromMaps(ref.read(resumeHistoryProvider), libraryHistoryType(Traits::kind)).entries;
    job.records = std::move(records);
    job.newArrivalsRow = rows.newArrivals;
    job.newArrivals = newArrivals;
    co_return co_await gatedCatalogCompute(&runBrowseListJob<Traits>, std::move(job), Traits::browseJobName(newArrivals));
}

} // namespace tavoro::librarycells
