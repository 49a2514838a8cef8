/*
 * Translates between what the device stores and what the account exchanges, for watch history,
 * favourites and the set of profiles marked as unsynced. Movies need care: local history calls
 * them "movie", while favourites and uploads use "vod". Full downloads are compared with the local
 * entries and with a remembered list of what the account held at the last sync, which tells a
 * removal on one side from an addition on the other. History downloads are written under the
 * history lock, which upsertLocked expects its callers to hold.
 */
#include "history_sync.h"

#include "core/models/json_write.h"
#include "core/models/loose_values.h"
#include "core/storage/preference_keys.h"
#include "favorites_store.h"
#include "framework/clock.h"
#include "history_values.h"
#include "watch_history_store.h"
#include "framework/utf8_data.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace tavoro {

namespace {

// Trimmed text of a value; empty or "null" counts as absent.
std::optional<QString> historySyncCleanText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    const QString text = value.toString().trimmed();
    if (text.isEmpty() || text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return text;
}

std::optional<qint64> historySyncItemId(const QString &text)
{
    // Blanks around the number are allowed, but the rest must be a whole number: " 42 " gives 42,
    // "42a" gives none.
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

QJsonValue historySyncPresent(const QJsonObject &o, const char *first, const char *second)
{
    // A null under the first name counts as missing, so {"item_id": null, "id": 7} gives 7. A 0 or
    // an empty text is a present value and is returned without a look at the second name.
    const QJsonValue v = o.value(QLatin1String(first));
    return (v.isUndefined() || v.isNull()) ? o.value(QLatin1String(second)) : v;
}

} // namespace

// Accepts both names of a movie, so it can be asked before or after the type conversions below.
bool HistorySync::_isValidSyncType(const QString &type)
{
    return type == QLatin1String("live") || type == QLatin1String("vod") || type == QLatin1String("movie")
        || type == QLatin1String("series");
}

QString HistorySync::_toBackendSyncType(const QString &localType)
{
    return localType == QLatin1String("movie") ? QStringLiteral("vod") : localType;
}

// Account records typed "vod" and "movie" both end up as "movie" and so meet at one local history
// key. Favourites must not go through this, because their keys use "vod".
QString HistorySync::_fromBackendSyncType(const QString &backendType)
{
    return backendType == QLatin1String("vod") ? QStringLiteral("movie") : backendType;
}

// Expects the local type, so convert first: "movie" with id 7 gives "Movie 7", while "vod" would
// fall through to "Stream 7".
QString HistorySync::_fallbackHistoryName(const QString &type, qint64 id)
{
    if (type == QLatin1String("movie"))
        return QStringLiteral("Movie ") + QString::number(id);
    if (type == QLatin1String("series"))
        return QStringLiteral("Episode ") + QString::number(id);
    return QStringLiteral("Stream ") + QString::number(id);
}

// ---------------------------------------------------------------- history upload

std::optional<BackendHistoryEntry> HistorySync::_historyMapToBackendEntry(const QVariantMap &entry)
{
    const QString localType = entry.value(historyfield::type).toString();
    const QString type = _toBackendSyncType(localType);
    if (!_isValidSyncType(type))
        return std::nullopt;
    const qint64 id = readIntValue(entry.value(historyfield::id));
    if (id <= 0)
        return std::nullopt;
    const qint64 position = readIntValue(entry.value(historyfield::lastPositionMs));
    qint64 duration = readIntValue(entry.value(historyfield::durationMs));
    const qint64 seriesId = readIntValue(entry.value(historyfield::seriesId));
    const qint64 timestamp = readIntValue(entry.value(historyfield::timestamp));
    const double progress = readDoubleValue(entry.value(historyfield::progress));
    // Rebuilds a missing duration from the watched share: 30000 ms at progress 0.25 gives 120000
    // ms, sent as 120 s. The check on progress also prevents a division by zero.
    if (duration < 1 && progress > 0 && position > 0)
        duration = historyvalues::roundHalfAway(double(position) / progress);

    BackendHistoryEntry record;
    record.type = type;
    record.itemId = QString::number(id);
    record.positionSeconds = historyvalues::roundHalfAway(double(position) / 1000.0);
    record.durationSeconds = historyvalues::roundHalfAway(double(duration) / 1000.0);
    if (localType == QLatin1String("series") && seriesId > 0)
        record.seriesId = seriesId;
    // Without a usable timestamp watchedAt stays unset. When such a record comes back,
    // upsertLocked lets it create an entry but not change an existing one.
    if (timestamp >= 1)
        record.watchedAt = QDateTime::fromMSecsSinceEpoch(timestamp);
    return record;
}

QList<BackendHistoryEntry> HistorySync::getBackendHistorySnapshot() const
{
    QList<BackendHistoryEntry> out;
    for (const QVariantMap &entry : WatchHistoryStore(m_storage).getWatchHistory()) {
        if (auto record = _historyMapToBackendEntry(entry))
            out.append(std::move(*record));
    }
    return out;
}

// Collects the descriptive fields that _historyMapToBackendEntry does not fill, as the JSON array
// text that _applyBackendHistoryMetadata reads. Types are written in the account's form, so a
// local "movie" appears as "vod".
QString HistorySync::_backendHistoryMetadataSnapshot() const
{
    QByteArray json("[");
    bool first = true;
    for (const QVariantMap &entry : WatchHistoryStore(m_storage).getWatchHistory()) {
        const QString type = _toBackendSyncType(entry.value(historyfield::type).toString());
        if (!_isValidSyncType(type))
            continue;
        const qint64 id = readIntValue(entry.value(historyfield::id));
        if (id <= 0)
            continue;
        const auto name = historySyncCleanText(entry.value(historyfield::name));
        const auto poster = historySyncCleanText(entry.value(historyfield::poster));
        const auto ext = historySyncCleanText(entry.value(historyfield::ext));
        const qint64 seriesId = readIntValue(entry.value(historyfield::seriesId));
        // An object with just a type and an id would change nothing when applied, so it is not
        // written.
        if (!name && !poster && !ext && seriesId <= 0)
            continue;
        JsonObjectWriter writer;
        writer.field("type", QStringView(type)).field("item_id", QStringView(QString::number(id)));
        if (name)
            writer.field("name", QStringView(*name));
        if (poster)
            writer.field("poster", QStringView(*poster));
        if (ext)
            writer.field("ext", QStringView(*ext));
        if (seriesId > 0)
            writer.field("series_id", seriesId);
        // The comma depends on what was written so far, not on the loop position, because skipped
        // entries would otherwise leave stray commas and break the array.
        if (!first)
            json.append(',');
        first = false;
        json.append(writer.finish());
    }
    json.append(']');
    return QString::fromUtf8(json);
}

// Only completes entries that are already stored and never creates one. History records therefore
// have to be merged first if their new entries are to receive names and posters from this text.
QCoro::Task<> HistorySync::_applyBackendHistoryMetadata(QString text)
{
    text = text.trimmed();
    if (text.isEmpty())
        co_return;
    const QJsonDocument doc = fw::parseJsonData(text.toUtf8());
    if (!doc.isArray())
        co_return;
    const QJsonArray elements = doc.array();
    // Held for the whole loop, since each entry is read, changed and written back as one map.
    auto guard = co_await m_storage.historyLock().lock();
    ProfileEntries entries = m_storage.profileEntries(storagebox::watchHistory);
    if (!entries.isAvailable())
        co_return;
    for (const QJsonValue &element : elements) {
        if (!element.isObject())
            continue;
        const QJsonObject o = element.toObject();
        const QString backendType = o.value("type").isString() ? o.value("type").toString() : QString();
        if (!_isValidSyncType(backendType))
            continue;
        const QString type = _fromBackendSyncType(backendType);
        if (type == QLatin1String("live"))
            continue;
        const qint64 id = readIntValue(historySyncPresent(o, "item_id", "id").toVariant());
        if (id < 1)
            continue;
        const QString inner = WatchHistoryStore::innerKey(type, id);
        const auto stored = entries.get(inner);
        const BoxMap *existing = stored ? stored->mapValue() : nullptr;
        if (!existing)
            continue;
        const auto name = historySyncCleanText(o.value("name").toVariant());
        const auto poster = historySyncCleanText(o.value("poster").toVariant());
        const auto ext = historySyncCleanText(o.value("ext").toVariant());
        const qint64 seriesId = readIntValue(historySyncPresent(o, "series_id", "seriesId").toVariant());
        // Works on a copy of the whole map, so position, timestamp and other members survive. A
        // field missing from the metadata leaves the local value alone; the account cannot blank a
        // name this way.
        BoxMap map = *existing;
        if (name)
            historyvalues::setMember(map, historyfield::name, *name);
        if (poster)
            historyvalues::setMember(map, historyfield::poster, *poster);
        if (ext)
            historyvalues::setMember(map, historyfield::ext, *ext);
        if (seriesId > 0)
            historyvalues::setMember(map, historyfield::seriesId, seriesId);
        entries.put(inner, BoxValue::map(map));
    }
}

// ---------------------------------------------------------------- history download

QCoro::Task<> HistorySync::upsertHistoryFromBackend(QList<BackendHistoryEntry> records)
{
    if (records.isEmpty())
        co_return;
    auto guard = co_await m_storage.historyLock().lock();
    // Read under the lock: a removal that ran just before has already left its marker.
    upsertLocked(records, WatchHistoryStore(m_storage)._historyTombstones());
}

// The caller must hold the history lock from reading the tombstones until this returns. Records
// with an unknown type or an unreadable id are passed over, and the rest still apply.
void HistorySync::upsertLocked(const QList<BackendHistoryEntry> &records, const HistoryTombstones &tombstones)
{
    ProfileEntries entries = m_storage.profileEntries(storagebox::watchHistory);
    if (!entries.isAvailable())
        return;
    for (const BackendHistoryEntry &record : records) {
        if (!_isValidSyncType(record.type))
            continue;
        const QString type = _fromBackendSyncType(record.type);
        const auto id = historySyncItemId(record.itemId);
        if (!id)
            continue;
        const QString inner = WatchHistoryStore::innerKey(type, *id);
        // The entry was removed on this device; without this check the account's copy would bring
        // it straight back.
        if (tombstones.contains(inner))
            continue;
        const auto stored = entries.get(inner);
        const BoxMap *existing = stored ? stored->mapValue() : nullptr;
        // An existing entry changes only for a record with a real watch time. The fallbacks to
        // updatedAt and the clock below therefore serve new entries alone.
        if (existing && !record.watchedAt)
            continue;
        qint64 time;
        if (record.watchedAt)
            time = record.watchedAt->toMSecsSinceEpoch();
        else if (record.updatedAt)
            time = record.updatedAt->toMSecsSinceEpoch();
        else
            time = fw::Clock::instance().nowMs();
        // On equal times the local entry stays, so applying the same download twice changes
        // nothing the second time.
        if (existing && historyvalues::readInt(stored->member(historyfield::timestamp)) >= time)
            continue;
        // Starting from the stored map keeps its name, poster and ext, which these records do not
        // set. A new entry gets a generated name, which later metadata can replace.
        BoxMap map;
        if (existing)
            map = *existing;
        else
            map = {{historyfield::type, type}, {historyfield::id, *id}, {historyfield::name, _fallbackHistoryName(type, *id)}};
        historyvalues::setMember(map, historyfield::type, type);
        historyvalues::setMember(map, historyfield::id, *id);
        if (type == QLatin1String("series") && record.seriesId && *record.seriesId > 0)
            historyvalues::setMember(map, historyfield::seriesId, *record.seriesId);
        // Records count in seconds, the store in milliseconds: 90 s of 360 s becomes 90000 of
        // 360000, progress 0.25. A zero duration gives progress 0 instead of a division by zero.
        const qint64 positionMs = record.positionSeconds * 1000;
        const qint64 durationMs = record.durationSeconds * 1000;
        historyvalues::setMember(map, historyfield::progress, durationMs == 0 ? 0.0 : double(positionMs) / double(durationMs));
        historyvalues::setMember(map, historyfield::lastPositionMs, positionMs);
        historyvalues::setMember(map, historyfield::durationMs, durationMs);
        historyvalues::setMember(map, historyfield::timestamp, time);
        entries.put(inner, BoxValue::map(map));
    }
}

// Merges the download, then removes what the account has dropped. An entry goes only if the
// account listed it at the last sync, no longer lists it, and it was not watched here since. Any
// other local entry missing from the download stays, as it may not have been uploaded yet.
QCoro::Task<> HistorySync::replaceHistoryFromBackend(QList<BackendHistoryEntry> records)
{
    // One hold of the lock for the merge and the removals, so nothing slips in between.
    auto guard = co_await m_storage.historyLock().lock();
    upsertLocked(records, WatchHistoryStore(m_storage)._historyTombstones());

    QStringList remoteKeys;
    QSet<QString> remoteSet;
    for (const BackendHistoryEntry &record : records) {
        if (!_isValidSyncType(record.type))
            continue;
        const auto id = historySyncItemId(record.itemId);
        if (!id || *id < 1)
            continue;
        const QString inner = WatchHistoryStore::innerKey(_fromBackendSyncType(record.type), *id);
        // A "vod" and a "movie" record with the same id give the same key, which is kept once. The
        // list preserves the download's order for storing.
        if (!remoteSet.contains(inner)) {
            remoteSet.insert(inner);
            remoteKeys.append(inner);
        }
    }

    const HistoryRemoteSeen seen = _historyRemoteSeen();
    ProfileEntries entries = m_storage.profileEntries(storagebox::watchHistory);
    // Without an earlier list nothing is removed, so a first sync cannot wipe the local history.
    if (seen.keys && seen.at > 0 && entries.isAvailable()) {
        const QSet<QString> seenKeys(seen.keys->cbegin(), seen.keys->cend());
        for (const ProfileEntries::Entry &stored : entries.entries()) {
            if (remoteSet.contains(stored.innerKey) || !seenKeys.contains(stored.innerKey))
                continue;
            // With seen.at at 1000, an entry stamped 900 is removed and one stamped 1100 stays,
            // because it was played after that sync.
            if (historyvalues::readInt(stored.value.member(historyfield::timestamp)) <= seen.at)
                entries.remove(stored.innerKey);
        }
    }
    // Stores the account's keys, not the local ones, and only after the old list was used above. A
    // key that exists only here must not look like one the account had, or the next replace could
    // remove it.
    _writeHistoryRemoteSeen(remoteKeys);
}

// Unreadable text or an error leaves keys unset, and replaceHistoryFromBackend then skips its
// removals. Losing this list may keep stale entries but deletes none.
HistoryRemoteSeen HistorySync::_historyRemoteSeen() const
{
    HistoryRemoteSeen seen;
    try {
        const QString text = m_storage.readProfileText(prefkeys::historyRemoteSeen);
        if (text.isEmpty())
            return seen;
        const QJsonDocument doc = fw::parseJsonData(text.toUtf8());
        if (!doc.isObject())
            return seen;
        const QJsonObject o = doc.object();
        seen.at = readIntValue(o.value("at").toVariant());
        if (o.value("keys").isArray()) {
            QStringList keys;
            for (const QJsonValue &v : o.value("keys").toArray())
                keys.append(v.isString() ? v.toString() : v.toVariant().toString());
            seen.keys = keys;
        }
    } catch (const std::exception &) {
        return {};
    }
    return seen;
}

void HistorySync::_writeHistoryRemoteSeen(const QStringList &innerKeys)
{
    JsonObjectWriter writer;
    writer.field("at", fw::Clock::instance().nowMs()).field("keys", QJsonValue(QJsonArray::fromStringList(innerKeys)));
    m_storage.writeProfileText(prefkeys::historyRemoteSeen, QString::fromUtf8(writer.finish()));
}

// ---------------------------------------------------------------- favourites

std::optional<BackendFavorite> HistorySync::_favoriteKeyToBackendFavorite(const QString &innerKey)
{
    // Parsing also settles the type, so a stored "movie_12" is uploaded as "vod" with id "12".
    const auto parsed = FavoritesStore::parseFavoriteKey(innerKey);
    if (!parsed)
        return std::nullopt;
    return BackendFavorite{parsed->type, parsed->id};
}

QList<BackendFavorite> HistorySync::getBackendFavoritesSnapshot() const
{
    QList<BackendFavorite> out;
    for (const QString &key : FavoritesStore(m_storage).allFavorites()) {
        if (auto record = _favoriteKeyToBackendFavorite(key))
            out.append(*record);
    }
    return out;
}

namespace {

// The account's "movie" is the local "vod", so a downloaded movie matches the key the views write.
std::optional<QString> historySyncFavoriteInnerKey(const BackendFavorite &record)
{
    if (!HistorySync::_isValidSyncType(record.type))
        return std::nullopt;
    const auto id = historySyncItemId(record.itemId);
    if (!id || *id < 1)
        return std::nullopt;
    const QString type = record.type == QLatin1String("movie") ? QStringLiteral("vod") : record.type;
    return FavoritesStore::_innerFavoriteKey(type, *id);
}

} // namespace

// Only adds favourites and removes none, so a local one the account lacks stays. Use
// replaceFavoritesFromBackend to carry removals over as well.
QCoro::Task<> HistorySync::mergeFavoritesFromBackend(QList<BackendFavorite> records)
{
    ProfileEntries entries = FavoritesStore(m_storage).favoriteEntries();
    if (!entries.isAvailable())
        co_return;
    std::optional<QSet<QString>> base = _favoritesSyncedBase();
    bool baseGrew = false;
    for (const BackendFavorite &record : records) {
        const auto inner = historySyncFavoriteInnerKey(record);
        if (!inner || entries.contains(*inner))
            continue;
        // removed here since the last sync and not uploaded yet: the removal stands
        if (base && base->contains(*inner))
            continue;
        entries.put(*inner, BoxValue(*inner));
        // The key is now on both sides, so it joins the base. Otherwise removing it here later
        // would look like an addition by the account, and the next download would restore it.
        if (base) {
            base->insert(*inner);
            baseGrew = true;
        }
    }
    if (baseGrew)
        _writeFavoritesSyncedBase(*base);
}

// Three-way merge of local keys, account keys and the base from the last sync. With base {vod_1,
// vod_2}, local {vod_2, live_3} and account {vod_1, vod_2, series_4}, vod_1 goes because it was
// removed here, and the result is {vod_2, live_3, series_4}. It differs from the account, so true
// is returned: there is something to upload.
QCoro::Task<bool> HistorySync::replaceFavoritesFromBackend(QList<BackendFavorite> records, bool keepBothWithoutBase)
{
    ProfileEntries entries = FavoritesStore(m_storage).favoriteEntries();
    if (!entries.isAvailable())
        co_return false;
    QStringList remoteKeys;
    QSet<QString> remote;
    for (const BackendFavorite &record : records) {
        if (const auto inner = historySyncFavoriteInnerKey(record); inner && !remote.contains(*inner)) {
            remote.insert(*inner);
            remoteKeys.append(*inner);
        }
    }
    QSet<QString> local;
    for (const QString &key : FavoritesStore(m_storage).allFavorites())
        local.insert(key);
    // Without a stored base one has to be assumed. Taking the common keys makes every other key
    // count as new, so both sides are kept. Taking all local keys makes those missing from the
    // account count as removed there, so the account wins.
    const QSet<QString> base = _favoritesSyncedBase().value_or(keepBothWithoutBase ? local & remote : local);
    const auto keep = [&](const QString &key) {
        // A base key missing from either side was removed there and goes. A key outside the base
        // is new, so being on one side is enough.
        return base.contains(key) ? local.contains(key) && remote.contains(key) : local.contains(key) || remote.contains(key);
    };
    for (const ProfileEntries::Entry &stored : entries.entries()) {
        // Entries whose key is on neither side go too.
        if (!keep(stored.innerKey))
            entries.remove(stored.innerKey);
    }
    QSet<QString> merged;
    for (const QString &key : local) {
        if (keep(key))
            merged.insert(key);
    }
    for (const QString &key : remoteKeys) {
        if (!keep(key))
            continue;
        merged.insert(key);
        if (!entries.contains(key))
            entries.put(key, BoxValue(key));
    }
    // The base becomes what the account holds, not the merged set, so local changes still count as
    // unsynced. A missing base differs even from an empty account set and is written then too.
    if (_favoritesSyncedBase() != remote)
        _writeFavoritesSyncedBase(remote);
    co_return merged != remote;
}

// No base and an empty base are different answers. A stored "[]" gives an empty set, while missing
// or unreadable text gives none, and replaceFavoritesFromBackend then assumes a base of its own.
std::optional<QSet<QString>> HistorySync::_favoritesSyncedBase() const
{
    try {
        const QString text = m_storage.readProfileText(prefkeys::favoritesSyncedBase);
        if (text.isEmpty())
            return std::nullopt;
        const QJsonDocument doc = fw::parseJsonData(text.toUtf8());
        if (!doc.isArray())
            return std::nullopt;
        QSet<QString> out;
        for (const QJsonValue &v : doc.array()) {
            if (v.isString())
                out.insert(v.toString());
        }
        return out;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

void HistorySync::_writeFavoritesSyncedBase(const QSet<QString> &innerKeys)
{
    QStringList sorted(innerKeys.cbegin(), innerKeys.cend());
    // A QSet has no fixed order; sorting makes equal sets give the same stored text.
    std::sort(sorted.begin(), sorted.end());
    m_storage.writeProfileText(prefkeys::favoritesSyncedBase,
                               QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(sorted)).toJson(QJsonDocument::Compact)));
}

// Pass the list that was really uploaded, not the current favourites. One added during the upload
// is then missing from the base and hasUnsyncedFavorites still reports it.
void HistorySync::markFavoritesSynced(const QList<BackendFavorite> &uploaded)
{
    QSet<QString> keys;
    for (const BackendFavorite &record : uploaded) {
        if (const auto inner = historySyncFavoriteInnerKey(record))
            keys.insert(*inner);
    }
    _writeFavoritesSyncedBase(keys);
}

bool HistorySync::hasUnsyncedFavorites() const
{
    const QStringList keys = FavoritesStore(m_storage).allFavorites();
    // Removals count as well as additions, since whole sets are compared. A missing base reads as
    // empty, so a profile without favourites has nothing to upload.
    return _favoritesSyncedBase().value_or(QSet<QString>()) != QSet<QString>(keys.cbegin(), keys.cend());
}

// ---------------------------------------------------------------- unsynced profiles

QSet<QString> HistorySync::getDirtyRemoteProfileIds() const
{
    // Missing, malformed or unreadable text means no profile is marked, and a later mark writes a
    // fresh list.
    try {
        const auto stored = m_storage.readPreference(prefkeys::dirtyRemoteProfileIds);
        const auto text = stored ? stored->toText() : std::nullopt;
        if (!text || text->isEmpty())
            return {};
        const QJsonDocument doc = fw::parseJsonData(text->toUtf8());
        if (!doc.isArray())
            return {};
        QSet<QString> out;
        for (const QJsonValue &v : doc.array())
            out.insert(v.isString() ? v.toString() : v.toVariant().toString());
        return out;
    } catch (const std::exception &) {
        return {};
    }
}

void HistorySync::writeDirtySet(const QSet<QString> &ids)
{
    QStringList sorted(ids.cbegin(), ids.cend());
    std::sort(sorted.begin(), sorted.end());
    m_storage.writePreference(prefkeys::dirtyRemoteProfileIds,
                              BoxValue(QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(sorted)).toJson(QJsonDocument::Compact))));
}

void HistorySync::markRemoteProfileDirty(const QString &profileId)
{
    if (profileId.isEmpty())
        return;
    // The whole set is read, changed and written back, so marks of other profiles survive and
    // marking one twice has no further effect.
    QSet<QString> ids = getDirtyRemoteProfileIds();
    ids.insert(profileId);
    writeDirtySet(ids);
}

void HistorySync::clearRemoteProfileDirty(const QString &profileId)
{
    if (profileId.isEmpty())
        return;
    QSet<QString> ids = getDirtyRemoteProfileIds();
    // Takes out this one id; an id that was not marked leaves the set as it was.
    ids.remove(profileId);
    writeDirtySet(ids);
}

} // namespace tavoro
