#include "playlist_catalog_cache.h"

#include "catalog_yield.h"
#include "framework/clock.h"

#include <QJsonArray>

#include <cmath>

namespace tavoro {

namespace {
const QString kChunkMarker = QStringLiteral("|chunk:");
const QString kArchiveProfile = QStringLiteral("__playlist_archive__");

std::optional<QString> catalogCacheChunkPrefix(const BoxValue &header)
{
    const auto v = header.member(QStringLiteral("chunkPrefix"));
    if (!v)
        return std::nullopt;
    const auto text = v->toText();
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

std::optional<qint64> catalogCacheInt(const std::optional<BoxValue> &v)
{
    return v ? v->toWholeNumber() : std::nullopt;
}

std::optional<qint64> catalogCacheChunkCount(const BoxValue &header)
{
    return catalogCacheInt(header.member(QStringLiteral("chunks")));
}

// "updatedAt" as the memo uses it: only a stored integer.
std::optional<qint64> catalogCacheMemoVersion(const BoxValue &header)
{
    const auto v = header.member(QStringLiteral("updatedAt"));
    return v ? v->toInt() : std::nullopt;
}

QString catalogCacheChunkKey(const QString &prefix, qint64 i)
{
    return prefix + kChunkMarker + QString::number(i);
}

std::vector<QString> catalogCacheKeysWhere(const BoxEntries &box, const std::function<bool(const QString &)> &matches)
{
    std::vector<QString> out;
    for (const BoxKey &key : box.keys()) {
        if (key.isText() && matches(key.text()))
            out.push_back(key.text());
    }
    return out;
}

// Appends the map elements of a stored list (other elements are skipped).
QCoro::Task<> catalogCacheAppendMaps(const BoxValue &list, QList<QJsonObject> &out)
{
    const BoxList *items = list.listValue();
    if (!items)
        co_return;
    int seen = 0;
    for (const BoxValue &element : *items) {
        if (element.mapValue())
            out.append(catalogBoxToJson(element).toObject());
        if (++seen % 250 == 0)
            co_await yieldToEventLoop();
    }
}

BoxValue catalogCacheDeepCopy(const BoxValue &value)
{
    return catalogJsonToBox(catalogBoxToJson(value));
}

qint64 g_lastChunkPrefixMicros = 0;
} // namespace

// ---------------------------------------------------------------- JSON <-> box

BoxValue catalogJsonToBox(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool: return BoxValue(value.toBool());
    case QJsonValue::Double: {
        const double d = value.toDouble();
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
    default: return BoxValue();
    }
}

QJsonValue catalogBoxToJson(const BoxValue &value)
{
    if (const BoxMap *m = value.mapValue()) {
        QJsonObject o;
        for (const auto &[k, v] : *m) {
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
    const std::optional<QString> id = profileId ? profileId : m_storage.scopedProfileId();
    if (!id || id->isEmpty())
        return std::nullopt;
    return *id + QLatin1Char('|') + kind;
}

QString PlaylistCatalogCache::newChunkPrefix(const QString &base) const
{
    // Microseconds of the clock, kept unique within the process so two saves never share a set.
    qint64 micros = fw::Clock::instance().nowMs() * 1000;
    if (micros <= g_lastChunkPrefixMicros)
        micros = g_lastChunkPrefixMicros + 1;
    g_lastChunkPrefixMicros = micros;
    return base + QLatin1Char('|') + QString::number(micros);
}

// ---------------------------------------------------------------- memo

const std::any *PlaylistCatalogCache::memoLookup(const QString &key, qint64 version)
{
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
    m_memo.remove_if([&](const MemoEntry &e) { return e.key.startsWith(prefix); });
}

// ---------------------------------------------------------------- chunked entries

QCoro::Task<> PlaylistCatalogCache::_saveCachedCatalog(QString kind, QList<QJsonObject> items, OptId profileId)
{
    const auto key = _catalogCacheKey(kind, profileId);
    auto box = cacheBox();
    if (!key || !box)
        co_return;
    const auto oldHeader = box->get(*key);
    const auto oldPrefix = oldHeader ? catalogCacheChunkPrefix(*oldHeader) : std::nullopt;
    const auto oldCount = oldHeader ? catalogCacheChunkCount(*oldHeader) : std::nullopt;

    const QString prefix = newChunkPrefix(*key);
    qint64 chunks = 0;
    for (qsizetype start = 0; start < items.size(); start += kChunkSize, ++chunks) {
        BoxList slice;
        const qsizetype end = std::min<qsizetype>(items.size(), start + kChunkSize);
        for (qsizetype i = start; i < end; ++i)
            slice.push_back(catalogJsonToBox(items.at(i)));
        box->put(catalogCacheChunkKey(prefix, chunks),
                 BoxValue::map({{BoxValue("items"), BoxValue::list(std::move(slice))}}));
        co_await yieldToEventLoop();
    }
    box->put(*key, BoxValue::map({{BoxValue("updatedAt"), BoxValue(fw::Clock::instance().nowMs())},
                                  {BoxValue("chunks"), BoxValue(chunks)},
                                  {BoxValue("chunkPrefix"), BoxValue(prefix)}}));
    co_await yieldToEventLoop();
    if (oldPrefix && *oldPrefix != prefix)
        co_await deleteChunkSet(*oldPrefix, oldCount);
}

QCoro::Task<> PlaylistCatalogCache::deleteChunkSet(QString prefix, std::optional<qint64> count)
{
    auto box = cacheBox();
    if (!box)
        co_return;
    if (count && *count >= 0) {
        for (qint64 i = 0; i < *count; ++i) {
            box->remove(catalogCacheChunkKey(prefix, i));
            if ((i + 1) % 20 == 0)
                co_await yieldToEventLoop();
        }
        co_return;
    }
    const QString start = prefix + kChunkMarker;
    for (const QString &k : catalogCacheKeysWhere(*box, [&](const QString &t) { return t.startsWith(start); }))
        box->remove(k);
}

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
    if (count && *count > 0) {
        const QString prefix = catalogCacheChunkPrefix(*header).value_or(key);
        for (qint64 i = 0; i < *count; ++i) {
            if (const auto chunk = box->get(catalogCacheChunkKey(prefix, i))) {
                if (const auto list = chunk->member(QStringLiteral("items")); list && list->listValue())
                    co_await catalogCacheAppendMaps(*list, out);
            }
            co_await yieldToEventLoop();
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
    if (!after || !(*after == *header)) {
        *version = std::nullopt;
        co_return QList<QJsonObject>();
    }
    co_return out;
}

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
                if (const auto *list = std::any_cast<QList<T>>(hit))
                    co_return *list;
            }
        }
        std::optional<qint64> version;
        const QList<QJsonObject> maps = co_await readChunkedMaps(*key, &version);
        ++m_decodeCount;
        QList<T> out;
        out.reserve(maps.size());
        int seen = 0;
        for (const QJsonObject &m : maps) {
            out.append(decode(m));
            if (++seen % 250 == 0)
                co_await yieldToEventLoop();
        }
        if (version)
            memoRemember(*key, *version, std::any(out));
        co_return out;
    } catch (const std::exception &) {
        co_return QList<T>();
    }
}

template<typename T>
QCoro::Task<> PlaylistCatalogCache::saveTyped(QString kind, QList<T> items, OptId profileId)
{
    QList<QJsonObject> maps;
    maps.reserve(items.size());
    for (const T &item : items)
        maps.append(item.toJson());
    co_await _saveCachedCatalog(std::move(kind), std::move(maps), std::move(profileId));
}

QCoro::Task<QList<QJsonObject>> PlaylistCatalogCache::_readCachedCatalog(QString kind, OptId profileId)
{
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
        const auto entry = box->get(*key);
        if (!entry)
            co_return std::nullopt;
        const auto sig = entry->member(QStringLiteral("signature"));
        const QString signature = sig ? sig->toText().value_or(QString()) : QString();
        const auto items = entry->member(QStringLiteral("items"));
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

TAVORO_CATALOG_CANONICAL_OPS(saveCachedCanonicalLiveStreams, getCachedCanonicalLiveStreams, StreamItem,
                             catalogcachekind::liveCanonical)
TAVORO_CATALOG_CANONICAL_OPS(saveCachedCanonicalVodMovies, getCachedCanonicalVodMovies, Movie,
                             catalogcachekind::vodCanonicalMovies)
TAVORO_CATALOG_CANONICAL_OPS(saveCachedCanonicalSeries, getCachedCanonicalSeries, Series,
                             catalogcachekind::seriesCanonical)
#undef TAVORO_CATALOG_CANONICAL_OPS

// ---------------------------------------------------------------- maintenance

QCoro::Task<> PlaylistCatalogCache::_deleteCatalogCacheEntry(QString entryKey)
{
    auto box = cacheBox();
    if (!box)
        co_return;
    const auto header = box->get(entryKey);
    const auto prefix = header ? catalogCacheChunkPrefix(*header) : std::nullopt;
    const auto count = header ? catalogCacheChunkCount(*header) : std::nullopt;
    box->remove(entryKey);
    if (prefix)
        co_await deleteChunkSet(*prefix, count);
    if ((box = cacheBox())) {
        const QString start = entryKey + QLatin1Char('|');
        for (const QString &k : catalogCacheKeysWhere(
                 *box, [&](const QString &t) { return t.startsWith(start) && t.contains(kChunkMarker); }))
            box->remove(k);
    }
    forgetMemoKey(entryKey);
}

QCoro::Task<> PlaylistCatalogCache::deleteDiskBackedRawPlaylistCacheForProfile(QString profileId)
{
    if (profileId.isEmpty())
        co_return;
    for (const QString &kind : {catalogcachekind::liveStreams, catalogcachekind::vodMovies, catalogcachekind::series}) {
        co_await _deleteCatalogCacheEntry(profileId + QLatin1Char('|') + kind);
        co_await yieldToEventLoop();
    }
}

QCoro::Task<> PlaylistCatalogCache::deleteDiskBackedCanonicalPlaylistCacheForProfile(QString profileId)
{
    if (profileId.isEmpty())
        co_return;
    for (const QString &kind : {catalogcachekind::liveCanonical, catalogcachekind::vodCanonicalMovies,
                                catalogcachekind::vodCanonicalIds, catalogcachekind::seriesCanonical}) {
        co_await _deleteCatalogCacheEntry(profileId + QLatin1Char('|') + kind);
        co_await yieldToEventLoop();
    }
}

QCoro::Task<> PlaylistCatalogCache::deletePlaylistCatalogCacheForProfile(QString profileId)
{
    if (profileId.isEmpty())
        co_return;
    if (const auto store = _catalogDiskStore())
        store->deleteProfile(profileId);
    if (!cacheBox())
        co_return;
    const QString prefix = profileId + QLatin1Char('|');
    forgetMemoPrefix(prefix);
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
    m_memo.clear();
}

QCoro::Task<bool> PlaylistCatalogCache::copyPlaylistCatalogCacheFromProfile(QString sourceProfileId,
                                                                           QString targetProfileId)
{
    const QString source = sourceProfileId.trimmed();
    const QString target = targetProfileId.trimmed();
    if (!cacheBox() || source.isEmpty() || target.isEmpty() || source == target)
        co_return false;
    const auto store = _catalogDiskStore();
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
        const QString prefix = catalogCacheChunkPrefix(*header).value_or(sourceKey);
        if (count && *count > 0) {
            for (qint64 i = 0; i < *count; ++i) {
                if (!cacheBox()->contains(catalogCacheChunkKey(prefix, i)))
                    co_return false;
            }
        }
        plan.push_back({kind, catalogCacheDeepCopy(*header), count, prefix});
    }

    co_await deletePlaylistCatalogCacheForProfile(target);
    try {
        if (diskRaw && !store->copyProfile(source, target))
            co_return false;
        for (const PlannedCopy &copy : plan) {
            const QString targetKey = target + QLatin1Char('|') + copy.kind;
            BoxValue root = copy.root;
            if (copy.chunkCount) {
                const qint64 count = std::max<qint64>(0, *copy.chunkCount);
                const QString newPrefix = newChunkPrefix(targetKey + QStringLiteral("|copy"));
                for (qint64 i = 0; i < count; ++i) {
                    auto box = cacheBox();
                    const auto chunk = box ? box->get(catalogCacheChunkKey(copy.sourcePrefix, i)) : std::nullopt;
                    if (!chunk)
                        co_return false;
                    box->put(catalogCacheChunkKey(newPrefix, i), catalogCacheDeepCopy(*chunk));
                    if ((i + 1) % 20 == 0)
                        co_await yieldToEventLoop();
                }
                BoxMap fields = root.mapValue() ? *root.mapValue() : BoxMap{};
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
            box->put(targetKey, root);
            forgetMemoKey(targetKey);
            co_await yieldToEventLoop();
        }
    } catch (const std::exception &) {
        co_return false;
    }
    co_return true;
}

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
    }
}

} // namespace tavoro
