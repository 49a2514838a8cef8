/*
 * Keeps lists of JSON objects in a key-value box and hands them back as typed lists. A raw list is
 * written as chunks under a fresh prefix, then as a header under "profile|kind"; a read goes from
 * the header to its chunks, decodes the items and remembers them in a memo tied to the header's
 * version. A canonical list is one entry with its signature beside the items, and bypasses the
 * memo. Longer work yields to the event loop, where the box may close or change, so the chunk code
 * fetches the box again after a yield and a chunked read compares the header at its end.
 */
#include "playlist_catalog_cache.h"

#include "catalog_yield.h"
#include "playlist_catalog_cache_keys.h"
#include "framework/caught.h"
#include "framework/clock.h"

#include <QJsonArray>

#include <cmath>

namespace tavoro {

using namespace catalogcache;

namespace {
// Appends the map elements of a stored list (other elements are skipped).
QCoro::Task<> catalogCacheAppendMaps(const BoxValue &list, QList<QJsonObject> &out)
{
    // A value that is no list adds nothing. Both references must outlive the coroutine, which may
    // suspend between elements; the callers here await it at once, with list and output in their
    // own frames.
    const BoxList *items = list.listValue();
    if (!items)
        co_return;
    int seen = 0;
    for (const BoxValue &element : *items) {
        if (element.mapValue())
            out.append(catalogBoxToJson(element).toObject());
        // Skipped elements count too: a list of 600 yields after elements 250 and 500.
        if (++seen % 250 == 0)
            co_await yieldToEventLoop();
    }
}

// The last number newChunkPrefix gave out, shared by all cache objects of the process. It has no
// lock, so saves have to run on one thread.
qint64 g_lastChunkPrefixMicros = 0;
} // namespace

// ---------------------------------------------------------------- JSON <-> box

BoxValue catalogJsonToBox(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool: return BoxValue(value.toBool());
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // The bound lies just under 2^53 (about 9.007e15), so each whole double that passes is
        // exact and fits a qint64. 3.0 becomes the integer 3, while 3.5 and 9.0e15 stay doubles.
        if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.0e15)
            return BoxValue(qint64(d));
        return BoxValue(d);
    }
    case QJsonValue::String: return BoxValue(value.toString());
    case QJsonValue::Array: {
        BoxList out;
        for (const QJsonValue &e : value.toArray())
            out.push_back(catalogJsonToBox(e));
        return BoxValue::list(std::move(out));
    }
    case QJsonValue::Object: {
        BoxMap out;
        const QJsonObject o = value.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            out.emplace_back(BoxValue(it.key()), catalogJsonToBox(it.value()));
        return BoxValue::map(std::move(out));
    }
    // Null and undefined both end here, so the box does not tell them apart.
    default: return BoxValue();
    }
}

QJsonValue catalogBoxToJson(const BoxValue &value)
{
    if (const BoxMap *m = value.mapValue()) {
        QJsonObject o;
        for (const auto &[k, v] : *m) {
            // A box key need not be text, but a JSON key must be; other keys go by their QVariant
            // string. Two keys with the same text end as one member, the later value winning.
            const QString key = k.toText().value_or(k.toVariant().toString());
            o.insert(key, catalogBoxToJson(v));
        }
        return o;
    }
    if (const BoxList *l = value.listValue()) {
        QJsonArray a;
        for (const BoxValue &v : *l)
            a.append(catalogBoxToJson(v));
        return a;
    }
    return QJsonValue::fromVariant(value.toVariant());
}

// ---------------------------------------------------------------- basics

PlaylistCatalogCache::PlaylistCatalogCache(LocalStorage &storage) : m_storage(storage) {}

std::optional<BoxEntries> PlaylistCatalogCache::cacheBox() const
{
    return m_storage.cacheEntries(storagebox::playlistCatalogCache);
}

std::optional<CatalogDiskStore> PlaylistCatalogCache::_catalogDiskStore() const
{
    const auto folder = LocalStorage::appDataDirectory();
    if (!folder || folder->isEmpty())
        return std::nullopt;
    return CatalogDiskStore(*folder);
}

std::optional<QString> PlaylistCatalogCache::_catalogCacheKey(const QString &kind, const OptId &profileId) const
{
    // A given id goes before the scoped profile, even when it is empty: an empty one yields no key
    // instead of falling back. Profile "p1" with kind "vod_movies" gives "p1|vod_movies".
    const std::optional<QString> id = profileId ? profileId : m_storage.scopedProfileId();
    if (!id || id->isEmpty())
        return std::nullopt;
    return *id + QLatin1Char('|') + kind;
}

QString PlaylistCatalogCache::newChunkPrefix(const QString &base) const
{
    // Microseconds of the clock, kept unique within the process so two saves never share a set.
    qint64 micros = fw::Clock::instance().nowMs() * 1000;
    // Two saves in millisecond 5 get 5000 and 5001. If the clock is set back, counting goes on
    // from the last number, so no prefix repeats.
    if (micros <= g_lastChunkPrefixMicros)
        micros = g_lastChunkPrefixMicros + 1;
    g_lastChunkPrefixMicros = micros;
    return base + QLatin1Char('|') + QString::number(micros);
}

// ---------------------------------------------------------------- memo

const std::any *PlaylistCatalogCache::memoLookup(const QString &key, qint64 version)
{
    // There is at most one entry per key, so the first match decides; one of another version stays
    // until memoRemember replaces it. A hit moves to the back as the most recently used, and
    // splice does so without copying the list. The pointer returned is good only while the entry
    // is in the memo: copy from it before any co_await.
    for (auto it = m_memo.begin(); it != m_memo.end(); ++it) {
        if (it->key != key)
            continue;
        if (it->version != version)
            return nullptr;
        m_memo.splice(m_memo.end(), m_memo, it);
        return &m_memo.back().items;
    }
    return nullptr;
}

void PlaylistCatalogCache::memoRemember(const QString &key, qint64 version, std::any items)
{
    // Dropping the old entry first keeps keys unique, which memoLookup relies on. The front is the
    // least recently used: with A, B, C, D held, a hit on A and then a new E drops B.
    forgetMemoKey(key);
    m_memo.push_back({key, version, std::move(items)});
    while (int(m_memo.size()) > kMemoSize)
        m_memo.pop_front();
}

void PlaylistCatalogCache::forgetMemoKey(const QString &key)
{
    m_memo.remove_if([&](const MemoEntry &e) { return e.key == key; });
}

void PlaylistCatalogCache::forgetMemoPrefix(const QString &prefix)
{
    // The prefix should end in the separator: "p1|" takes all kinds of profile p1, while a bare
    // "p1" would also take those of "p10".
    m_memo.remove_if([&](const MemoEntry &e) { return e.key.startsWith(prefix); });
}

// ---------------------------------------------------------------- chunked entries

QCoro::Task<> PlaylistCatalogCache::_saveCachedCatalog(QString kind, QList<QJsonObject> items, OptId profileId)
{
    const auto key = _catalogCacheKey(kind, profileId);
    auto box = cacheBox();
    if (!key || !box)
        co_return;
    // Read before the new header overwrites it: the old prefix and count are needed at the end to
    // delete the old chunks.
    const auto oldHeader = box->get(*key);
    const auto oldPrefix = oldHeader ? catalogCacheChunkPrefix(*oldHeader) : std::nullopt;
    const auto oldCount = oldHeader ? catalogCacheChunkCount(*oldHeader) : std::nullopt;

    // The new chunks stand beside the old set instead of over it, so a reader that comes in during
    // a yield still finds the old header with its own chunks.
    const QString prefix = newChunkPrefix(*key);
    qint64 chunks = 0;
    // 600 items give chunks 0, 1 and 2 with 250, 250 and 100 items. An empty list writes no chunk,
    // only a header with a count of 0.
    for (qsizetype start = 0; start < items.size(); start += kChunkSize, ++chunks) {
        BoxList slice;
        const qsizetype end = std::min<qsizetype>(items.size(), start + kChunkSize);
        for (qsizetype i = start; i < end; ++i)
            slice.push_back(catalogJsonToBox(items.at(i)));
        box->put(catalogCacheChunkKey(prefix, chunks),
                 BoxValue::map({{BoxValue("items"), BoxValue::list(std::move(slice))}}));
        co_await yieldToEventLoop();
        // the store may have closed (shutdown, profile switch) while we yielded
        if (!(box = cacheBox()))
            co_return;
    }
    // The header goes in last, as the step that makes the new list visible. A save that ends
    // earlier leaves the former header and its chunks readable.
    box->put(*key, BoxValue::map({{BoxValue("updatedAt"), BoxValue(fw::Clock::instance().nowMs())},
                                  {BoxValue("chunks"), BoxValue(chunks)},
                                  {BoxValue("chunkPrefix"), BoxValue(prefix)}}));
    co_await yieldToEventLoop();
    // Only now does no header point to the old chunks; deleting them sooner would leave the stored
    // list without its items if the save stopped midway.
    if (oldPrefix && *oldPrefix != prefix)
        co_await deleteChunkSet(*oldPrefix, oldCount);
}

QCoro::Task<> PlaylistCatalogCache::deleteChunkSet(QString prefix, std::optional<qint64> count)
{
    auto box = cacheBox();
    if (!box)
        co_return;
    // With a known count the chunk keys can be worked out, which spares a search through the keys
    // of the box; a count of 0 has nothing to remove.
    if (count && *count >= 0) {
        for (qint64 i = 0; i < *count; ++i) {
            box->remove(catalogCacheChunkKey(prefix, i));
            if ((i + 1) % 20 == 0) {
                co_await yieldToEventLoop();
                if (!(box = cacheBox()))
                    co_return;
            }
        }
        co_return;
    }
    // The marker narrows the match to chunk keys. Where a list's key serves as its own chunk
    // prefix, a match on the bare prefix would take the header along.
    const QString start = prefix + kChunkMarker;
    for (const QString &k : catalogCacheKeysWhere(*box, [&](const QString &t) { return t.startsWith(start); }))
        box->remove(k);
}

// Returns the stored maps and sets version to the header's memo version, or to none when the
// result must not be remembered. The pointer is written after suspensions, so its target has to
// live until the task is done, as the caller's local does.
QCoro::Task<QList<QJsonObject>> PlaylistCatalogCache::readChunkedMaps(QString key, std::optional<qint64> *version)
{
    QList<QJsonObject> out;
    auto box = cacheBox();
    if (!box)
        co_return out;
    const auto header = box->get(key);
    if (!header)
        co_return out;
    *version = catalogCacheMemoVersion(*header);
    const auto count = catalogCacheChunkCount(*header);
    // A missing or zero count leads to the items held in the header itself. A header without a
    // prefix of its own has its chunks under the list's key.
    if (count && *count > 0) {
        const QString prefix = catalogCacheChunkPrefix(*header).value_or(key);
        for (qint64 i = 0; i < *count; ++i) {
            if (const auto chunk = box->get(catalogCacheChunkKey(prefix, i))) {
                if (const auto list = chunk->member(QStringLiteral("items")); list && list->listValue())
                    co_await catalogCacheAppendMaps(*list, out);
            }
            co_await yieldToEventLoop();
            // The box fetched before the yield may be closed by now. The maps gathered so far are
            // dropped, since part of a list must not pass for the whole.
            if (!(box = cacheBox())) {
                *version = std::nullopt;
                co_return QList<QJsonObject>();
            }
        }
    } else if (const auto inlineItems = header->member(QStringLiteral("items")); inlineItems && inlineItems->listValue()) {
        co_await catalogCacheAppendMaps(*inlineItems, out);
    } else {
        *version = std::nullopt; // nothing to remember
        co_return out;
    }
    // A save or delete may have run during the yields: only a list read under an unchanged
    // header is whole.
    const auto after = cacheBox() ? cacheBox()->get(key) : std::nullopt;
    // Each chunked save has a new prefix in its header, so even a save in the same millisecond
    // with the same count is noticed. The reader then gets an empty list, and the cleared version
    // keeps that out of the memo.
    if (!after || !(*after == *header)) {
        *version = std::nullopt;
        co_return QList<QJsonObject>();
    }
    co_return out;
}

// The common path of the raw getters: header, memo, then chunks and decode. Parameters are taken
// by value because the coroutine outlives the calling expression's temporaries.
template<typename T, typename Decode>
QCoro::Task<QList<T>> PlaylistCatalogCache::readTyped(QString kind, OptId profileId, Decode decode)
{
    try {
        const auto key = _catalogCacheKey(kind, profileId);
        auto box = cacheBox();
        if (!key || !box)
            co_return QList<T>();
        const auto header = box->get(*key);
        if (!header)
            co_return QList<T>();
        if (const auto version = catalogCacheMemoVersion(*header)) {
            if (const std::any *hit = memoLookup(*key, *version)) {
                // Readers of one key may ask for different element types, as _readCachedCatalog
                // and getCachedVodMovies do. The pointer form of any_cast gives null for another
                // type, so the list is decoded again and replaces the entry. The hit is copied out
                // before anything can suspend.
                if (const auto *list = std::any_cast<QList<T>>(hit))
                    co_return *list;
            }
        }
        std::optional<qint64> version;
        const QList<QJsonObject> maps = co_await readChunkedMaps(*key, &version);
        // Counts reads that got past the memo, also those that found no maps; an absent header
        // returns earlier and is not counted.
        ++m_decodeCount;
        QList<T> out;
        out.reserve(maps.size());
        int seen = 0;
        for (const QJsonObject &m : maps) {
            out.append(decode(m));
            if (++seen % 250 == 0)
                co_await yieldToEventLoop();
        }
        // This is the version readChunkedMaps confirmed at its end, not the one looked up above;
        // it is none when the entry vanished, changed or held no list.
        if (version)
            memoRemember(*key, *version, std::any(out));
        co_return out;
    } catch (const std::exception &) {
        // One item that fails to decode with a standard exception empties the whole result.
        // Callers can't tell this from a list that was never stored.
        co_return QList<T>();
    }
}

template<typename T>
QCoro::Task<> PlaylistCatalogCache::saveTyped(QString kind, QList<T> items, OptId profileId)
{
    // All items are converted before the save starts, so an exception from toJson() leaves the
    // stored list as it was.
    QList<QJsonObject> maps;
    maps.reserve(items.size());
    for (const T &item : items)
        maps.append(item.toJson());
    co_await _saveCachedCatalog(std::move(kind), std::move(maps), std::move(profileId));
}

QCoro::Task<QList<QJsonObject>> PlaylistCatalogCache::_readCachedCatalog(QString kind, OptId profileId)
{
    // Not a coroutine itself: it hands on the task of readTyped, with a decode that returns each
    // map unchanged.
    return readTyped<QJsonObject>(std::move(kind), std::move(profileId), [](const QJsonObject &m) { return m; });
}

std::optional<qint64> PlaylistCatalogCache::_readCachedCatalogVersion(const QString &kind, OptId profileId) const
{
    try {
        const auto key = _catalogCacheKey(kind, profileId);
        auto box = cacheBox();
        if (!key || !box)
            return std::nullopt;
        const auto header = box->get(*key);
        if (!header)
            return std::nullopt;
        // Only the header is looked at, so this needs no yield and no chunk. The number is the
        // time of the last save in milliseconds, or none if there is no entry.
        return catalogCacheInt(header->member(QStringLiteral("updatedAt")));
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// ---------------------------------------------------------------- canonical entries

QCoro::Task<> PlaylistCatalogCache::_saveCachedCanonicalCatalog(QString kind, QString signature,
                                                                QList<QJsonObject> items, OptId profileId)
{
    try {
        const auto key = _catalogCacheKey(kind, profileId);
        auto box = cacheBox();
        if (!key || !box)
            co_return;
        // The list is encoded in full before the single put, so a reader meets either the old
        // entry or the new one. Signature and items go in together and can't come from different
        // saves.
        BoxList encoded;
        encoded.reserve(items.size());
        for (qsizetype i = 0; i < items.size(); ++i) {
            encoded.push_back(catalogJsonToBox(items.at(i)));
            if ((i + 1) % 250 == 0)
                co_await yieldToEventLoop();
        }
        cacheBox()->put(*key, BoxValue::map({{BoxValue("updatedAt"), BoxValue(fw::Clock::instance().nowMs())},
                                                    {BoxValue("signature"), BoxValue(signature)},
                                                    {BoxValue("items"), BoxValue::list(std::move(encoded))}}));
    } catch (const std::exception &) {
        fw::logCaught("tavoro.catalog", "caching a catalogue list");
    }
}

template<typename T, typename Decode>
QCoro::Task<std::optional<CachedCanonical<T>>> PlaylistCatalogCache::readCanonicalTyped(QString kind, OptId profileId,
                                                                                      Decode decode)
{
    try {
        const auto key = _catalogCacheKey(kind, profileId);
        auto box = cacheBox();
        if (!key || !box)
            co_return std::nullopt;
        // This one value holds signature and items together, so no second look at the box is
        // needed after the yields, unlike in readChunkedMaps.
        const auto entry = box->get(*key);
        if (!entry)
            co_return std::nullopt;
        const auto sig = entry->member(QStringLiteral("signature"));
        const QString signature = sig ? sig->toText().value_or(QString()) : QString();
        const auto items = entry->member(QStringLiteral("items"));
        // Without a signature a caller could not check the items against their inputs, so such an
        // entry counts as absent. An entry with a signature and an empty list is still a result,
        // with no items.
        if (signature.isEmpty() || !items || !items->listValue())
            co_return std::nullopt;
        QList<QJsonObject> maps;
        co_await catalogCacheAppendMaps(*items, maps);
        CachedCanonical<T> out;
        out.signature = signature;
        for (const QJsonObject &m : maps)
            out.items.append(decode(m));
        co_return out;
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

template<typename T>
QCoro::Task<> PlaylistCatalogCache::saveCanonicalTyped(QString kind, QString signature, QList<T> items, OptId profileId)
{
    // As in saveTyped, the conversion is finished before the entry is touched.
    QList<QJsonObject> maps;
    maps.reserve(items.size());
    for (const T &item : items)
        maps.append(item.toJson());
    co_await _saveCachedCanonicalCatalog(std::move(kind), std::move(signature), std::move(maps), std::move(profileId));
}

QCoro::Task<std::optional<CachedCanonical<QJsonObject>>> PlaylistCatalogCache::_readCachedCanonicalCatalog(QString kind,
                                                                                                         OptId profileId)
{
    return readCanonicalTyped<QJsonObject>(std::move(kind), std::move(profileId), [](const QJsonObject &m) { return m; });
}

// ---------------------------------------------------------------- typed operations

#define TAVORO_CATALOG_LIST_OPS(Save, Get, Type, Kind)                                                                 \
    QCoro::Task<> PlaylistCatalogCache::Save(QList<Type> items, OptId profileId)                                      \
    {                                                                                                                  \
        return saveTyped<Type>(Kind, std::move(items), std::move(profileId));                                          \
    }                                                                                                                  \
    QCoro::Task<QList<Type>> PlaylistCatalogCache::Get(OptId profileId)                                               \
    {                                                                                                                  \
        return readTyped<Type>(Kind, std::move(profileId), [](const QJsonObject &m) { return Type::fromJson(m); });   \
    }

// Each use defines a save and a get over the same kind, so the two share one key. The type needs
// toJson() and a static fromJson(). The kind is part of the stored key: with another text, lists
// already saved would no longer be found.
TAVORO_CATALOG_LIST_OPS(saveCachedLiveCategories, getCachedLiveCategories, Category, catalogcachekind::liveCategories)
TAVORO_CATALOG_LIST_OPS(saveCachedVodCategories, getCachedVodCategories, Category, catalogcachekind::vodCategories)
TAVORO_CATALOG_LIST_OPS(saveCachedSeriesCategories, getCachedSeriesCategories, Category,
                        catalogcachekind::seriesCategories)
TAVORO_CATALOG_LIST_OPS(saveCachedLiveStreams, getCachedLiveStreams, StreamItem, catalogcachekind::liveStreams)
TAVORO_CATALOG_LIST_OPS(saveCachedVodMovies, getCachedVodMovies, Movie, catalogcachekind::vodMovies)
TAVORO_CATALOG_LIST_OPS(saveCachedSeries, getCachedSeries, Series, catalogcachekind::series)
#undef TAVORO_CATALOG_LIST_OPS

std::optional<qint64> PlaylistCatalogCache::getCachedLiveStreamsVersion(OptId profileId) const
{
    // Follows the raw list only; saving the canonical list writes under another kind and leaves
    // this number unchanged.
    return _readCachedCatalogVersion(catalogcachekind::liveStreams, std::move(profileId));
}

std::optional<qint64> PlaylistCatalogCache::getCachedVodMoviesVersion(OptId profileId) const
{
    return _readCachedCatalogVersion(catalogcachekind::vodMovies, std::move(profileId));
}

std::optional<qint64> PlaylistCatalogCache::getCachedSeriesVersion(OptId profileId) const
{
    return _readCachedCatalogVersion(catalogcachekind::series, std::move(profileId));
}

#define TAVORO_CATALOG_CANONICAL_OPS(Save, Get, Type, Kind)                                                            \
    QCoro::Task<> PlaylistCatalogCache::Save(QString signature, QList<Type> items, OptId profileId)                    \
    {                                                                                                                  \
        return saveCanonicalTyped<Type>(Kind, std::move(signature), std::move(items), std::move(profileId));           \
    }                                                                                                                  \
    QCoro::Task<std::optional<CachedCanonical<Type>>> PlaylistCatalogCache::Get(OptId profileId)                      \
    {                                                                                                                  \
        return readCanonicalTyped<Type>(Kind, std::move(profileId),                                                    \
                                        [](const QJsonObject &m) { return Type::fromJson(m); });                       \
    }

// These kinds differ from the raw ones, so a profile's raw and canonical lists stand side by side
// and replacing one leaves the other in place.
TAVORO_CATALOG_CANONICAL_OPS(saveCachedCanonicalLiveStreams, getCachedCanonicalLiveStreams, StreamItem,
                             catalogcachekind::liveCanonical)
TAVORO_CATALOG_CANONICAL_OPS(saveCachedCanonicalVodMovies, getCachedCanonicalVodMovies, Movie,
                             catalogcachekind::vodCanonicalMovies)
TAVORO_CATALOG_CANONICAL_OPS(saveCachedCanonicalSeries, getCachedCanonicalSeries, Series,
                             catalogcachekind::seriesCanonical)
#undef TAVORO_CATALOG_CANONICAL_OPS

} // namespace tavoro
