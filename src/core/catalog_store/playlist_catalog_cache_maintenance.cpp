// Deleting, copying, pruning and compacting the catalogue cache of a profile.
#include "playlist_catalog_cache.h"

#include "framework/caught.h"

#include "catalog_yield.h"
#include "playlist_catalog_cache_keys.h"

namespace tavoro {

using namespace catalogcache;

// ---------------------------------------------------------------- maintenance

QCoro::Task<> PlaylistCatalogCache::_deleteCatalogCacheEntry(QString entryKey)
{
    auto box = cacheBox();
    if (!box)
        co_return;
    // The header is the only record of the chunk prefix and count, so both are taken from it
    // before it is removed.
    const auto header = box->get(entryKey);
    const auto prefix = header ? catalogCacheChunkPrefix(*header) : std::nullopt;
    const auto count = header ? catalogCacheChunkCount(*header) : std::nullopt;
    box->remove(entryKey);
    if (prefix)
        co_await deleteChunkSet(*prefix, count);
    // The box is fetched again because it may have gone while deleteChunkSet was suspended. The
    // sweep then removes chunks the header did not name: for entry "p1|live" it matches
    // "p1|live|chunk:0" and "p1|live|x|chunk:0", but not "p1|live2|chunk:0", because of the
    // trailing bar.
    if ((box = cacheBox())) {
        const QString start = entryKey + QLatin1Char('|');
        for (const QString &k : catalogCacheKeysWhere(
                 *box, [&](const QString &t) { return t.startsWith(start) && t.contains(kChunkMarker); }))
            box->remove(k);
    }
    forgetMemoKey(entryKey);
}

// Removes only the box entries of the three raw lists; the profile's files stay. The category
// entries are left alone too.
QCoro::Task<> PlaylistCatalogCache::deleteDiskBackedRawPlaylistCacheForProfile(QString profileId)
{
    if (profileId.isEmpty())
        co_return;
    // a named array lives in the coroutine's frame; a braced list's array may not outlive a suspension
    const QString kinds[] = {catalogcachekind::liveStreams, catalogcachekind::vodMovies, catalogcachekind::series};
    for (const QString &kind : kinds) {
        co_await _deleteCatalogCacheEntry(profileId + QLatin1Char('|') + kind);
        co_await yieldToEventLoop();
    }
}

// Same scheme for the derived lists. Again no file is touched, which is what lets
// pruneDiskBackedPlaylistPayloadCache drop the box copies of a catalogue that is on disk.
QCoro::Task<> PlaylistCatalogCache::deleteDiskBackedCanonicalPlaylistCacheForProfile(QString profileId)
{
    if (profileId.isEmpty())
        co_return;
    const QString kinds[] = {catalogcachekind::liveCanonical, catalogcachekind::vodCanonicalMovies, catalogcachekind::vodCanonicalIds,
                             catalogcachekind::seriesCanonical};
    for (const QString &kind : kinds) {
        co_await _deleteCatalogCacheEntry(profileId + QLatin1Char('|') + kind);
        co_await yieldToEventLoop();
    }
}

QCoro::Task<> PlaylistCatalogCache::deletePlaylistCatalogCacheForProfile(QString profileId)
{
    // An empty id would turn the prefix below into a bare "|", which belongs to no profile.
    if (profileId.isEmpty())
        co_return;
    // Files go first and do not depend on the box, so they are deleted even when no box is open.
    if (const auto store = _catalogDiskStore())
        store->deleteProfile(profileId);
    if (!cacheBox())
        co_return;
    const QString prefix = profileId + QLatin1Char('|');
    forgetMemoPrefix(prefix);
    // The keys are collected once, up front. Each round fetches the box anew, since it can close
    // during the yield; keys added after the collection are not seen by this loop.
    for (const QString &k : catalogCacheKeysWhere(*cacheBox(), [&](const QString &t) { return t.startsWith(prefix); })) {
        if (auto box = cacheBox())
            box->remove(k);
        co_await yieldToEventLoop();
    }
}

QCoro::Task<> PlaylistCatalogCache::_deletePlaylistCatalogCacheExcept()
{
    if (const auto store = _catalogDiskStore())
        store->deleteAllExcept(kArchiveProfile);
    if (cacheBox()) {
        // Headers and chunks survive only if their key starts with the archive id and a bar, so
        // the archive's chunk prefixes have to begin that way too.
        const QString keep = kArchiveProfile + QLatin1Char('|');
        for (const QString &k : catalogCacheKeysWhere(*cacheBox(), [&](const QString &t) { return !t.startsWith(keep); })) {
            if (auto box = cacheBox())
                box->remove(k);
            co_await yieldToEventLoop();
        }
        // Whole-number keys are no profile's either.
        if (auto box = cacheBox()) {
            for (const BoxKey &k : box->keys())
                if (k.isNumber())
                    box->remove(k);
        }
    }
    // Clears the whole memo, including anything remembered for the archive, which is then read
    // from the box again.
    m_memo.clear();
}

// Works in two phases. The first plans the copy and checks that every header and chunk exists,
// returning false with the target untouched if one is missing. The second empties the target and
// writes. A false result from the second phase means the target has lost its former catalogue and
// may hold part of the new one, so the caller has to treat it as unusable.
QCoro::Task<bool> PlaylistCatalogCache::copyPlaylistCatalogCacheFromProfile(QString sourceProfileId,
                                                                           QString targetProfileId)
{
    const QString source = sourceProfileId.trimmed();
    const QString target = targetProfileId.trimmed();
    if (!cacheBox() || source.isEmpty() || target.isEmpty() || source == target)
        co_return false;
    const auto store = _catalogDiskStore();
    // When the raw lists are on disk, copyProfile carries them and the plan covers just the three
    // category entries; otherwise all six entries must be in the box.
    const bool diskRaw = store && store->hasRawCatalog(source);

    struct PlannedCopy {
        QString kind;
        BoxValue root;
        std::optional<qint64> chunkCount;
        QString sourcePrefix;
    };
    std::vector<PlannedCopy> plan;
    for (const QString &kind : {catalogcachekind::liveCategories, catalogcachekind::liveStreams,
                                catalogcachekind::vodCategories, catalogcachekind::vodMovies,
                                catalogcachekind::seriesCategories, catalogcachekind::series}) {
        if (diskRaw && (kind == catalogcachekind::liveStreams || kind == catalogcachekind::vodMovies ||
                        kind == catalogcachekind::series))
            continue;
        const QString sourceKey = source + QLatin1Char('|') + kind;
        const auto header = cacheBox()->get(sourceKey);
        if (!header)
            co_return false;
        const auto count = catalogCacheChunkCount(*header);
        // Chunks of a header without a prefix are looked up under the entry's own key.
        const QString prefix = catalogCacheChunkPrefix(*header).value_or(sourceKey);
        // No count means the header holds the whole value itself. A count of 3 requires the chunks
        // 0, 1 and 2; zero or less requires none.
        if (count && *count > 0) {
            for (qint64 i = 0; i < *count; ++i) {
                if (!cacheBox()->contains(catalogCacheChunkKey(prefix, i)))
                    co_return false;
            }
        }
        plan.push_back({kind, catalogCacheDeepCopy(*header), count, prefix});
    }

    // Must stay after the planning loop, because it destroys the target's catalogue.
    co_await deletePlaylistCatalogCacheForProfile(target);
    try {
        if (diskRaw && !store->copyProfile(source, target))
            co_return false;
        for (const PlannedCopy &copy : plan) {
            const QString targetKey = target + QLatin1Char('|') + copy.kind;
            BoxValue root = copy.root;
            if (copy.chunkCount) {
                // A negative stored count becomes 0, so the copied header never carries one.
                const qint64 count = std::max<qint64>(0, *copy.chunkCount);
                // The copy gets its own prefix, so deleting the source's chunks later cannot take
                // the target's with them.
                const QString newPrefix = newChunkPrefix(targetKey + QStringLiteral("|copy"));
                for (qint64 i = 0; i < count; ++i) {
                    auto box = cacheBox();
                    // Looked up again although planning saw it: the yields in between let other
                    // code remove chunks or close the box.
                    const auto chunk = box ? box->get(catalogCacheChunkKey(copy.sourcePrefix, i)) : std::nullopt;
                    if (!chunk)
                        co_return false;
                    box->put(catalogCacheChunkKey(newPrefix, i), catalogCacheDeepCopy(*chunk));
                    // Yields after the chunks with index 19, 39 and so on, to keep the event loop
                    // running during a long copy.
                    if ((i + 1) % 20 == 0)
                        co_await yieldToEventLoop();
                }
                BoxMap fields = root.mapValue() ? *root.mapValue() : BoxMap{};
                // Overwrites the first field of that name or appends a new one, leaving the
                // header's other fields as they were.
                auto setField = [&fields](const QString &name, BoxValue value) {
                    for (auto &[k, v] : fields) {
                        if (k.toText() == name) {
                            v = std::move(value);
                            return;
                        }
                    }
                    fields.emplace_back(BoxValue(name), std::move(value));
                };
                setField(QStringLiteral("chunks"), BoxValue(count));
                setField(QStringLiteral("chunkPrefix"), BoxValue(newPrefix));
                root = BoxValue::map(std::move(fields));
            }
            auto box = cacheBox();
            if (!box)
                co_return false;
            // The header is written after its chunks, so a reader that finds it also finds what it
            // points to.
            box->put(targetKey, root);
            forgetMemoKey(targetKey);
            co_await yieldToEventLoop();
        }
    } catch (const std::exception &) {
        co_return false;
    }
    co_return true;
}

// One list in the box, raw or derived, is enough, and failing that one catalogue file. Box entries
// holding only categories do not count.
bool PlaylistCatalogCache::hasAnyPlaylistCatalogContent(const QString &profileId) const
{
    if (profileId.isEmpty())
        return false;
    if (auto box = cacheBox()) {
        for (const QString &kind : {catalogcachekind::liveStreams, catalogcachekind::vodMovies, catalogcachekind::series,
                                    catalogcachekind::liveCanonical, catalogcachekind::vodCanonicalMovies,
                                    catalogcachekind::vodCanonicalIds, catalogcachekind::seriesCanonical}) {
            if (box->contains(profileId + QLatin1Char('|') + kind))
                return true;
        }
    }
    const auto store = _catalogDiskStore();
    return store && store->hasAnyCatalogFile(profileId);
}

QCoro::Task<> PlaylistCatalogCache::pruneDiskBackedPlaylistPayloadCache()
{
    const auto store = _catalogDiskStore();
    if (!store)
        co_return;
    for (const ViewerProfile &profile : m_storage.getViewerProfiles()) {
        // Raw and derived lists are tested separately, so a box copy is dropped only when the
        // store reports its own group on disk.
        if (store->hasRawCatalog(profile.id))
            co_await deleteDiskBackedRawPlaylistCacheForProfile(profile.id);
        if (store->hasCanonicalCatalog(profile.id))
            co_await deleteDiskBackedCanonicalPlaylistCacheForProfile(profile.id);
    }
}

void PlaylistCatalogCache::_compactPlaylistCatalogBox()
{
    try {
        if (auto box = cacheBox())
            box->compact();
    } catch (...) {
        // A failed compaction is logged and goes no further; callers carry on with the box
        // uncompacted.
        fw::logCaught("tavoro.catalog", "compacting the catalogue cache");
    }
}

} // namespace tavoro
