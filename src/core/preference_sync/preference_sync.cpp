/*
 * Keeps a profile's preferences in step with the copy held by its account. Settings are turned
 * into key and text pairs by getBackendPreferencesSnapshot(), and
 * refreshPendingPreferenceChanges() compares their hashes with stored records to find what changed
 * locally and when. preferencesToPush() selects from that result, markPreferencesSynced() moves
 * the baseline, and applyBackendPreferences() merges a download into the local values. These steps
 * share one JSON text in profile storage, which is read whole, altered and written back whole, so
 * a state read before another method has written it is out of date.
 */
#include "preference_sync.h"

#include "core/arrangement/category_visibility.h"
#include "core/arrangement/live_channel_arrangement.h"
#include "core/arrangement/live_favorite_folders.h"
#include "core/arrangement/recent_items.h"
#include "core/catalog_store/catalog_hash.h"
#include "core/history/history_sync.h"
#include "core/models/catalog_language.h"
#include "core/models/catalog_profile_preferences.h"
#include "core/models/json_write.h"
#include "core/models/loose_values.h"
#include "core/prefs/appearance_preferences.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "core/prefs/interface_language.h"
#include "core/prefs/playback_preferences.h"
#include "core/prefs/refresh_preferences.h"
#include "core/sports/sports_interests.h"
#include "core/storage/preference_keys.h"
#include "framework/clock.h"
#include "framework/utf8_data.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace tavoro {

namespace {

namespace syncedkey {
const QString tmdbLang = QStringLiteral("tmdb_lang");
const QString hiddenVod = QStringLiteral("hidden_vod_category_ids");
const QString hiddenSeries = QStringLiteral("hidden_series_category_ids");
const QString hiddenLive = QStringLiteral("hidden_live_category_ids");
const QString historyMetadata = QStringLiteral("history_metadata");
} // namespace syncedkey

QString prefSyncJsonList(const QStringList &items)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(items)).toJson(QJsonDocument::Compact));
}

// A QSet has no fixed order, so without sorting the same ids could give different texts and hashes
// and look like a change. The order is by text, not number: 7 and 12 become ["12","7"].
QString prefSyncSortedSet(const QSet<QString> &ids)
{
    QStringList sorted(ids.cbegin(), ids.cend());
    std::sort(sorted.begin(), sorted.end());
    return prefSyncJsonList(sorted);
}

std::optional<qint64> prefSyncWholeNumber(const QJsonValue &v)
{
    // Integers parse as 64-bit integers and keep every digit; anything else is not one.
    if (v.toVariant().typeId() == QMetaType::LongLong)
        return v.toInteger();
    return std::nullopt;
}

} // namespace

// For these keys the record keeps the whole value last in step, not just its hash, because
// applyBackendPreferences() needs the members to tell a removal from an addition.
const QSet<QString> PreferenceSync::memberMergedKeys{syncedkey::hiddenVod, syncedkey::hiddenSeries, syncedkey::hiddenLive};

// These keys have no sync record and are never pending; preferencesToPush() sends them whenever
// they are in the snapshot.
const QStringList PreferenceSync::groupKeys{syncedkey::historyMetadata, prefkeys::genreAffinity, prefkeys::sportsWatches};

// Keys that are tracked, and accepted from a download, only while ownsDeviceValues() is true.
const QSet<QString> PreferenceSync::deviceKeys{
    syncedkey::tmdbLang, prefkeys::appAppearanceMode, prefkeys::liveStreamExt, prefkeys::vodCategoryOrderIds,
    prefkeys::seriesCategoryOrderIds, prefkeys::liveCategoryOrderIds, prefkeys::catalogPreferredLanguages,
    prefkeys::catalogAudioPreference, prefkeys::catalogSubtitlePreference, prefkeys::catalogQualityPreference,
    prefkeys::catalogShowRawIptvSources};

// The hash is cast to a signed number so that it survives storage: a value beyond the qint64 range
// would not read back as a whole number, and its record would be dropped. It may be negative,
// which is fine as it is only compared for equality.
qint64 PreferenceSync::_preferenceValueHash(const QString &value)
{
    return qint64(fnv1aCombineString(kFnvOffsetBasis, value));
}

// True only when the storage is scoped to a named profile and that profile is the active one. With
// no scope or an empty id the answer is false.
bool PreferenceSync::ownsDeviceValues() const
{
    const auto scoped = m_storage.scopedProfileId();
    return scoped && !scoped->isEmpty() && scoped == m_storage.activeProfileId();
}

// For a profile that is not active, tmdb_lang is left alone while hidden_vod_category_ids is still
// tracked. Both the pending check and the baseline update go through this test, so a key cannot be
// in one and not the other.
bool PreferenceSync::tracks(const QString &key) const
{
    return !groupKeys.contains(key) && (!deviceKeys.contains(key) || ownsDeviceValues());
}

// ---------------------------------------------------------------- snapshot

QList<BackendPreference> PreferenceSync::getBackendPreferencesSnapshot() const
{
    // The texts are encoded afresh from what the getters return, so they can differ from a
    // downloaded text with the same meaning. Hashes of local values must come from here to be
    // comparable between calls. No entry carries a change time; those are kept in the sync
    // records.
    LocalStorage &s = m_storage;
    const CatalogProfilePreferences catalog = getCatalogProfilePreferences(s);
    QList<BackendPreference> out;
    auto add = [&out](const QString &key, const QString &value) { out.append({key, value, std::nullopt}); };
    add(syncedkey::tmdbLang, getTmdbContentLanguage(s));
    add(prefkeys::appAppearanceMode, appAppearanceModeStorageWord(getAppAppearanceMode(s)));
    add(prefkeys::liveStreamExt, getDefaultLiveStreamExt(s));
    add(syncedkey::hiddenVod, prefSyncSortedSet(getHiddenVodCategoryIds(s)));
    add(syncedkey::hiddenSeries, prefSyncSortedSet(getHiddenSeriesCategoryIds(s)));
    add(syncedkey::hiddenLive, prefSyncSortedSet(getHiddenLiveCategoryIds(s)));
    add(prefkeys::vodCategoryOrderIds, prefSyncJsonList(getVodCategoryOrderIds(s)));
    add(prefkeys::seriesCategoryOrderIds, prefSyncJsonList(getSeriesCategoryOrderIds(s)));
    add(prefkeys::liveCategoryOrderIds, prefSyncJsonList(getLiveCategoryOrderIds(s)));
    add(prefkeys::liveFavoriteFolders, getLiveFavoriteFoldersRaw(s));
    add(prefkeys::liveChannelArrangement, getLiveChannelArrangementRaw(s));
    add(prefkeys::vodRecentCategoryIds, prefSyncJsonList(getRecentCategoryIds(s, QStringLiteral("vod"))));
    add(prefkeys::seriesRecentCategoryIds, prefSyncJsonList(getRecentCategoryIds(s, QStringLiteral("series"))));
    add(prefkeys::liveRecentCategoryIds, prefSyncJsonList(getRecentCategoryIds(s, QStringLiteral("live"))));
    add(prefkeys::liveRecentStreamIds, _encodeRecentLiveStreamIds(getRecentLiveStreamIds(s)));
    add(prefkeys::liveRecentWatchedAt, _encodeRecentLiveWatchedAt(getRecentLiveWatchedAt(s)));
    add(prefkeys::sportsWatches, getSportsWatchesRaw(s));
    for (const QString &layout : {prefkeys::homeSectionLayout, prefkeys::movieDiscoverySectionLayout,
                                  prefkeys::seriesDiscoverySectionLayout, prefkeys::liveDiscoverySectionLayout,
                                  prefkeys::sportsEntryLayout})
        add(layout, s.readProfileText(layout));
    add(prefkeys::catalogPreferredLanguages, prefSyncJsonList(catalog.preferredLanguages));
    add(prefkeys::catalogAudioPreference, storageWord(catalog.audioPreference));
    add(prefkeys::catalogSubtitlePreference, storageWord(catalog.subtitlePreference));
    add(prefkeys::catalogQualityPreference, storageWord(catalog.qualityPreference));
    add(prefkeys::catalogShowRawIptvSources, catalog.showRawIptvSources ? QStringLiteral("true") : QStringLiteral("false"));
    // A missing value goes out as empty text, which applyOne() ignores on the receiving side, so
    // it does not erase an affinity stored there.
    add(prefkeys::genreAffinity, getGenreAffinity(s).value_or(QString()));
    add(syncedkey::historyMetadata, HistorySync(s)._backendHistoryMetadataSnapshot());
    return out;
}

// ---------------------------------------------------------------- sync state

PreferenceSyncState PreferenceSync::_readPreferenceSyncState() const
{
    PreferenceSyncState state;
    // A text that is not a JSON object, or an exception while reading, gives an empty state.
    // refreshPendingPreferenceChanges() then treats every tracked key as seen for the first time
    // and reports nothing pending.
    try {
        const QString text = m_storage.readProfileText(prefkeys::preferenceSyncState);
        const QJsonDocument doc = fw::parseJsonData(text.toUtf8());
        if (!doc.isObject())
            return state;
        // QJsonObject sorts keys; the stored order is recovered from the text.
        const QJsonObject object = doc.object();
        const QByteArray utf8 = text.toUtf8();
        QList<std::pair<qsizetype, QString>> positions;
        for (auto it = object.begin(); it != object.end(); ++it) {
            // The key is escaped by the same function that wrote it and followed directly by a
            // colon, as in _writePreferenceSyncState(), so the bytes match. For
            // {"b":{...},"a":{...}} the key b is found at position 1 and a later, which restores
            // the order b, a.
            QByteArray quoted;
            appendJsonString(quoted, it.key());
            positions.append({utf8.indexOf(quoted + ':'), it.key()});
        }
        std::sort(positions.begin(), positions.end());
        for (const auto &[position, key] : positions) {
            const QJsonValue value = object.value(key);
            if (!value.isObject())
                continue;
            const QJsonObject record = value.toObject();
            const auto synced = prefSyncWholeNumber(record.value("s"));
            const auto observed = prefSyncWholeNumber(record.value("o"));
            // Both hashes are required. A record without one is dropped and its key starts over
            // with a new baseline.
            if (!synced || !observed)
                continue;
            const QJsonValue base = record.value("v");
            // The fields are, in order, the local change time, the observed hash, the synced hash
            // and the base text. The two hashes have the same type, so swapping them would compile
            // and go unnoticed.
            state.set(key, {prefSyncWholeNumber(record.value("t")), *observed, *synced,
                            base.isString() ? std::optional<QString>(base.toString()) : std::nullopt});
        }
    } catch (const std::exception &) {
        return {};
    }
    return state;
}

// Written by hand because QJsonObject would sort the keys and lose state.order. A key changed at
// 1000 looks like "key":{"s":5,"o":9,"t":1000}, where s is the hash last in step and o the hash
// last seen. The change time t and the base text v are left out when absent.
void PreferenceSync::_writePreferenceSyncState(const PreferenceSyncState &state)
{
    QByteArray json("{");
    bool first = true;
    for (const QString &key : state.order) {
        const PreferenceSyncRecord &r = state.records.value(key);
        if (!first)
            json.append(',');
        first = false;
        appendJsonString(json, key);
        json.append(":{\"s\":").append(QByteArray::number(r.synced)).append(",\"o\":").append(QByteArray::number(r.observed));
        if (r.localAt)
            json.append(",\"t\":").append(QByteArray::number(*r.localAt));
        if (r.base) {
            json.append(",\"v\":");
            appendJsonString(json, *r.base);
        }
        json.append('}');
    }
    json.append('}');
    m_storage.writeProfileText(prefkeys::preferenceSyncState, QString::fromUtf8(json));
}

// ---------------------------------------------------------------- pending changes

QMap<QString, qint64> PreferenceSync::refreshPendingPreferenceChanges()
{
    // The result maps each locally changed key to the time of its change in milliseconds. Without
    // a scoped profile it is empty and no state is read or written.
    QMap<QString, qint64> pending;
    const auto profile = m_storage.scopedProfileId();
    if (!profile || profile->isEmpty())
        return pending;
    PreferenceSyncState state = _readPreferenceSyncState();
    const qint64 now = fw::Clock::instance().nowMs();
    bool changed = false;
    for (const BackendPreference &entry : getBackendPreferencesSnapshot()) {
        if (!tracks(entry.key))
            continue;
        const qint64 h = _preferenceValueHash(entry.value);
        const std::optional<QString> asBase = memberMergedKeys.contains(entry.key) ? std::optional<QString>(entry.value) : std::nullopt;
        const auto found = state.records.constFind(entry.key);
        // A key without a record takes its present value as the baseline. It is not pending, since
        // nothing shows that it was changed after a sync.
        if (found == state.records.cend()) {
            state.set(entry.key, {std::nullopt, h, h, asBase});
            changed = true;
            continue;
        }
        const PreferenceSyncRecord r = found.value();
        if (h != r.synced) {
            // The time is that of the latest edit, not of the latest check. With synced 5 and
            // observed 5, hash 9 seen at 1000 is stamped 1000; seen again at 2000 it keeps 1000;
            // hash 11 at 3000 is stamped 3000. Stamping each check would make an old edit beat a
            // newer download.
            const qint64 changeAt = h != r.observed ? now : r.localAt.value_or(now);
            if (r.observed != h || r.localAt != std::optional<qint64>(changeAt)) {
                // The synced hash and base stay as they were, because they describe the value last
                // in step and not this edit.
                state.set(entry.key, {changeAt, h, r.synced, r.base});
                changed = true;
            }
            pending.insert(entry.key, changeAt);
        } else if (r.observed != h || r.localAt || (asBase && r.base != asBase)) {
            state.set(entry.key, {std::nullopt, h, h, asBase});
            changed = true;
        }
    }
    if (changed)
        _writePreferenceSyncState(state);
    return pending;
}

QList<BackendPreference> PreferenceSync::preferencesToPush(const QList<BackendPreference> &snapshot)
{
    // This call may update the stored records as well as read them. The values sent come from the
    // snapshot passed in, while pending is worked out from storage at this moment.
    const QMap<QString, qint64> pending = refreshPendingPreferenceChanges();
    QList<BackendPreference> out;
    for (const BackendPreference &entry : snapshot) {
        if (pending.contains(entry.key) || groupKeys.contains(entry.key))
            out.append(entry);
    }
    return out;
}

// The baseline is taken from the entries given, not from storage. If an entry differs from the
// local value, the key becomes pending at the next refresh, and applyBackendPreferences() relies
// on this for merged values.
void PreferenceSync::markPreferencesSynced(const QList<BackendPreference> &entries)
{
    const auto profile = m_storage.scopedProfileId();
    if (!profile || profile->isEmpty())
        return;
    PreferenceSyncState state = _readPreferenceSyncState();
    bool changed = false;
    for (const BackendPreference &entry : entries) {
        if (!tracks(entry.key))
            continue;
        const qint64 h = _preferenceValueHash(entry.value);
        const PreferenceSyncRecord baseline{std::nullopt, h, h,
                                            memberMergedKeys.contains(entry.key) ? std::optional<QString>(entry.value) : std::nullopt};
        const auto found = state.records.constFind(entry.key);
        // An equal baseline is not written again. One that still has a local change time differs
        // and is replaced, which clears the pending edit.
        if (found == state.records.cend() || found.value() != baseline) {
            state.set(entry.key, baseline);
            changed = true;
        }
    }
    if (changed)
        _writePreferenceSyncState(state);
}

// ---------------------------------------------------------------- applying downloads

QCoro::Task<> PreferenceSync::applyOne(const BackendPreference &preference)
{
    // One branch per key; a key that matches none leaves storage untouched. No branch checks
    // change times, so the caller must already have decided that the value should be taken.
    LocalStorage &s = m_storage;
    const QString &key = preference.key;
    const QString &value = preference.value;
    if (key == syncedkey::tmdbLang) {
        setTmdbContentLanguage(s, value);
    } else if (key == prefkeys::appAppearanceMode) {
        const QString word = value.trimmed().toLower();
        // Anything other than these two words, including blank text, selects the dark mode. Case
        // and surrounding spaces do not matter.
        const bool light = word == QLatin1String("light") || word == QLatin1String("clair");
        setAppAppearanceMode(s, light ? AppAppearanceMode::light : AppAppearanceMode::dark);
    } else if (key == prefkeys::liveStreamExt) {
        setDefaultLiveStreamExt(s, value);
    } else if (key == syncedkey::hiddenVod) {
        setHiddenVodCategoryIds(s, readStringSetValue(value));
    } else if (key == syncedkey::hiddenSeries) {
        setHiddenSeriesCategoryIds(s, readStringSetValue(value));
    } else if (key == syncedkey::hiddenLive) {
        setHiddenLiveCategoryIds(s, readStringSetValue(value));
    } else if (key == prefkeys::vodCategoryOrderIds) {
        setVodCategoryOrderIds(s, readStringListValue(value));
    } else if (key == prefkeys::seriesCategoryOrderIds) {
        setSeriesCategoryOrderIds(s, readStringListValue(value));
    } else if (key == prefkeys::liveCategoryOrderIds) {
        setLiveCategoryOrderIds(s, readStringListValue(value));
    } else if (key == prefkeys::liveFavoriteFolders) {
        setLiveFavoriteFoldersRaw(s, value);
    } else if (key == prefkeys::liveChannelArrangement) {
        setLiveChannelArrangementRaw(s, value);
    } else if (key == prefkeys::vodRecentCategoryIds) {
        setRecentCategoryIds(s, QStringLiteral("vod"), readStringListValue(value));
    } else if (key == prefkeys::seriesRecentCategoryIds) {
        setRecentCategoryIds(s, QStringLiteral("series"), readStringListValue(value));
    } else if (key == prefkeys::liveRecentCategoryIds) {
        setRecentCategoryIds(s, QStringLiteral("live"), readStringListValue(value));
    } else if (key == prefkeys::liveRecentStreamIds) {
        QList<qint64> ids;
        for (const QString &text : readStringListValue(value)) {
            bool ok = false;
            const qint64 id = text.toLongLong(&ok);
            // Entries that are not whole numbers are skipped, and the remaining ids keep their
            // order.
            if (ok)
                ids.append(id);
        }
        setRecentLiveStreamIds(s, ids);
    } else if (key == prefkeys::liveRecentWatchedAt) {
        setRecentLiveWatchedAt(s, _decodeRecentLiveWatchedAt(value));
    } else if (key == prefkeys::sportsWatches) {
        // Combined with the stored interests instead of replacing them, since this key has no sync
        // record that could show which side changed.
        const SportsInterests merged = SportsInterests::decode(getSportsWatchesRaw(s)).mergedWith(SportsInterests::decode(value));
        setSportsWatchesRaw(s, merged.encode());
    } else if (key == prefkeys::homeSectionLayout || key == prefkeys::movieDiscoverySectionLayout
               || key == prefkeys::seriesDiscoverySectionLayout || key == prefkeys::liveDiscoverySectionLayout
               || key == prefkeys::sportsEntryLayout) {
        s.writeProfileText(key, value);
    } else if (key == prefkeys::catalogPreferredLanguages) {
        setCatalogPreferredLanguages(s, normalizeCatalogPreferredLanguages(QJsonValue(value)));
    } else if (key == prefkeys::catalogAudioPreference) {
        setCatalogAudioPreference(s, catalogAudioPreferenceFromStorage(QVariant(value.trimmed())));
    } else if (key == prefkeys::catalogSubtitlePreference) {
        setCatalogSubtitlePreference(s, catalogSubtitlePreferenceFromStorage(QVariant(value.trimmed())));
    } else if (key == prefkeys::catalogQualityPreference) {
        setCatalogQualityPreference(s, catalogQualityPreferenceFromStorage(QVariant(value.trimmed())));
    } else if (key == prefkeys::catalogShowRawIptvSources) {
        setCatalogShowRawIptvSources(s, readBoolValue(value));
    } else if (key == prefkeys::genreAffinity) {
        if (!value.trimmed().isEmpty())
            setGenreAffinity(s, value);
    } else if (key == syncedkey::historyMetadata) {
        co_await HistorySync(s)._applyBackendHistoryMetadata(value);
    }
}

QCoro::Task<QSet<QString>> PreferenceSync::applyBackendPreferences(QList<BackendPreference> downloaded)
{
    // Runs first so that edits made since the last check have a time before downloads are compared
    // with them. The state is read after it because the call may have written new records.
    const QMap<QString, qint64> pending = refreshPendingPreferenceChanges();
    const bool deviceValuesOurs = ownsDeviceValues();
    const PreferenceSyncState syncState = _readPreferenceSyncState();
    // Taken before the loop, so the three-way merge below sees the local values as they were
    // before this download changed anything.
    QHash<QString, QString> localValues;
    for (const BackendPreference &entry : getBackendPreferencesSnapshot())
        localValues.insert(entry.key, entry.value);
    // Keys in skipped did not end up with the downloaded value and are returned to the caller.
    // Those in applied get a baseline from storage, while mergedAway keeps the downloaded entries
    // whose merge gave something else.
    QSet<QString> skipped;
    QSet<QString> applied;
    QList<BackendPreference> mergedAway;
    for (const BackendPreference &preference : downloaded) {
        // Another profile's device values would change what the profile in use sees.
        if (deviceKeys.contains(preference.key) && !deviceValuesOurs)
            continue;
        if (preference.key == prefkeys::liveFavoriteFolders) {
            // merged entry by entry, so neither side's rename, deletion or filing is lost; a
            // result the account does not have yet stays pending and goes up at once
            const LiveFavoriteFolders remote = LiveFavoriteFolders::decode(preference.value);
            const LiveFavoriteFolders merged = LiveFavoriteFolders::decode(getLiveFavoriteFoldersRaw(m_storage)).mergedWith(remote);
            setLiveFavoriteFoldersRaw(m_storage, merged.encode());
            if (merged == remote) {
                applied.insert(preference.key);
            } else {
                skipped.insert(preference.key);
                mergedAway.append(preference);
            }
            continue;
        }
        if (preference.key == prefkeys::liveChannelArrangement) {
            // merged entry by entry like the folders when both sides carry change times; a record
            // from an older version is taken or left whole below
            const LiveChannelArrangement remote = LiveChannelArrangement::decode(preference.value);
            const LiveChannelArrangement local = LiveChannelArrangement::decode(getLiveChannelArrangementRaw(m_storage));
            // If either side lacks change times the key leaves this block and is settled by the
            // pending check further down.
            if (remote.timed && local.timed) {
                const LiveChannelArrangement merged = local.mergedWith(remote);
                setLiveChannelArrangementRaw(m_storage, merged.encode());
                if (merged == remote) {
                    applied.insert(preference.key);
                } else {
                    skipped.insert(preference.key);
                    mergedAway.append(preference);
                }
                continue;
            }
        }
        if (memberMergedKeys.contains(preference.key)) {
            // Three-way against the value last in step: a member either side added is kept, one
            // either side removed goes. Without a known base nothing counts as removed.
            const QString localText = localValues.value(preference.key);
            const QSet<QString> local = readStringSetValue(localText);
            const QSet<QString> remote = readStringSetValue(preference.value);
            const PreferenceSyncRecord record = syncState.records.value(preference.key);
            // The starting base is what both sides share, so nothing counts as removed: {1,2} and
            // {2,3} give {1,2,3}. A better base is used only if its hash matches the synced one:
            // first the stored text, then the local value, then the downloaded one.
            QSet<QString> base = local & remote;
            if (record.base && _preferenceValueHash(*record.base) == record.synced)
                base = readStringSetValue(*record.base);
            else if (_preferenceValueHash(localText) == record.synced)
                base = local;
            else if (_preferenceValueHash(preference.value) == record.synced)
                base = remote;
            QSet<QString> merged;
            for (const QString &id : local | remote) {
                // A member of the base must be on both sides to stay; any other member was added
                // and stays. With base {1,2,3}, local {1,2,4} and remote {2,3,5}, 1 and 3 were
                // each removed by one side, so the result is {2,4,5}.
                if (base.contains(id) ? local.contains(id) && remote.contains(id) : true)
                    merged.insert(id);
            }
            if (merged == remote) {
                applied.insert(preference.key);
                co_await applyOne(preference);
            } else {
                // Stores the merged set, not the downloaded one, while mergedAway keeps the
                // download as the account's value.
                co_await applyOne({preference.key, prefSyncSortedSet(merged), preference.updatedAt});
                skipped.insert(preference.key);
                mergedAway.append(preference);
            }
            continue;
        }
        if (const auto local = pending.constFind(preference.key); local != pending.cend()) {
            // A pending edit gives way only to a download that has a time and is not older. With a
            // local edit at 1000, a download at 900 or without a time is skipped, and one at
            // exactly 1000 is applied. Keys without a pending edit skip this test.
            if (!preference.updatedAt || local.value() > preference.updatedAt->toMSecsSinceEpoch()) {
                skipped.insert(preference.key);
                continue;
            }
        }
        applied.insert(preference.key);
        co_await applyOne(preference);
    }
    if (!applied.isEmpty()) {
        QList<BackendPreference> now;
        // Read again after applying, because setters and getters can change the text. A downloaded
        // "clair" is stored as the light mode and read back as that mode's storage word; a
        // baseline made from "clair" itself could make the key look locally edited.
        for (const BackendPreference &entry : getBackendPreferencesSnapshot()) {
            if (applied.contains(entry.key))
                now.append(entry);
        }
        markPreferencesSynced(now);
    }
    // in step with what the account holds, not with the merge, so the merge is pushed
    if (!mergedAway.isEmpty())
        markPreferencesSynced(mergedAway);
    co_return skipped;
}

} // namespace tavoro
