/*
 * Keeps the history entries of a profile and, in a profile preference beside them, a JSON map of
 * deletion markers from inner key to deletion time. Adds, patches and removals run under the one
 * history lock: an add drops the marker of its key, and a removal from the scoped profile writes
 * its markers before the lock is released, so the next holder finds both in step. Progress and
 * metadata changes share one read-modify-write path. Listings are copies, so callers cannot change
 * the box through them.
 */
#include "watch_history_store.h"

#include "core/models/json_write.h"
#include "core/models/loose_values.h"
#include "core/storage/preference_keys.h"
#include "framework/clock.h"
#include "history_values.h"
#include "framework/utf8_data.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace tavoro {

namespace {

bool historyIsLive(const QString &type)
{
    return type == QLatin1String("live");
}

// A failed write of an add, progress save or patch is not the caller's problem.
void historyPutQuietly(ProfileEntries &entries, const QString &innerKey, const BoxMap &map)
{
    try {
        entries.put(innerKey, BoxValue::map(map));
    } catch (const std::exception &e) {
        qWarning().noquote() << "[History] write failed:" << e.what();
    }
}

} // namespace

ProfileEntries WatchHistoryStore::historyEntries() const
{
    return m_storage.profileEntries(storagebox::watchHistory);
}

QList<QVariantMap> WatchHistoryStore::collectWatchHistory() const
{
    QList<QVariantMap> out;
    try {
        for (const ProfileEntries::Entry &stored : historyEntries().entries()) {
            const BoxMap *map = stored.value.mapValue();
            if (!map)
                continue;
            QVariantMap entry = historyvalues::toVariantMap(*map);
            if (historyIsLive(entry.value(historyfield::type).toString()))
                continue;
            out.append(std::move(entry));
        }
    } catch (const std::exception &) {
        // An exception while reading gives an empty list, not the entries gathered so far.
        return {};
    }
    // The sort is stable, so entries with equal timestamps keep the order in which the box
    // returned them.
    std::stable_sort(out.begin(), out.end(), [](const QVariantMap &a, const QVariantMap &b) {
        return readIntValue(a.value(historyfield::timestamp))
            > readIntValue(b.value(historyfield::timestamp));
    });
    return out;
}

QList<QVariantMap> WatchHistoryStore::getWatchHistory() const
{
    return collectWatchHistory();
}

QCoro::Task<QList<QVariantMap>> WatchHistoryStore::getWatchHistoryAsync()
{
    // Waits for the lock's current holder, so its finished change is in the copy; getWatchHistory
    // reads at once without the lock.
    auto guard = co_await m_storage.historyLock().lock();
    co_return collectWatchHistory();
}

QCoro::Task<> WatchHistoryStore::addToHistory(QString type, qint64 id, QString name, std::optional<QString> poster,
                                              std::optional<QString> ext, std::optional<qint64> seriesId)
{
    if (historyIsLive(type))
        co_return;
    const QString inner = innerKey(type, id);
    auto guard = co_await m_storage.historyLock().lock();
    // Under the lock, so a removal queued before this add cannot leave a marker behind it.
    _dropHistoryTombstone(inner);
    ProfileEntries entries = historyEntries();
    if (!entries.isAvailable())
        co_return;
    const auto stored = entries.get(inner);
    // The pointer comes from stored, which therefore has to stay alive for as long as existing is
    // used.
    const BoxMap *existing = stored ? stored->mapValue() : nullptr;
    const qint64 now = fw::Clock::instance().nowMs();
    BoxMap map;
    if (!existing) {
        // A new entry holds null for a missing poster or ext, while a missing seriesId leaves the
        // member out altogether.
        map = {{historyfield::type, type},
               {historyfield::id, id},
               {historyfield::name, name},
               {historyfield::poster, poster ? BoxValue(*poster) : BoxValue()},
               {historyfield::ext, ext ? BoxValue(*ext) : BoxValue()},
               {historyfield::progress, 0.0},
               {historyfield::lastPositionMs, 0},
               {historyfield::durationMs, 0}};
        if (seriesId)
            map.emplace_back(historyfield::seriesId, *seriesId);
        map.emplace_back(historyfield::timestamp, now);
    } else {
        map = *existing;
        // Adding a known entry again keeps its progress, position and duration. A missing poster
        // keeps the stored one, but a missing ext replaces the stored one with null.
        historyvalues::setMember(map, historyfield::name, name);
        if (poster)
            historyvalues::setMember(map, historyfield::poster, *poster);
        historyvalues::setMember(map, historyfield::ext, ext ? BoxValue(*ext) : BoxValue());
        if (seriesId)
            historyvalues::setMember(map, historyfield::seriesId, *seriesId);
        historyvalues::setMember(map, historyfield::timestamp, now);
    }
    historyPutQuietly(entries, inner, map);
}

QCoro::Task<> WatchHistoryStore::updateProgress(QString type, qint64 id, double progress, qint64 lastPositionMs,
                                                qint64 durationMs)
{
    co_await patchExistingEntry(std::move(type), id, [=](BoxMap &map) {
        historyvalues::setMember(map, historyfield::progress, progress);
        historyvalues::setMember(map, historyfield::lastPositionMs, lastPositionMs);
        // A duration of 0 or less leaves the stored one, so a save without a known length does not
        // wipe it.
        if (durationMs > 0)
            historyvalues::setMember(map, historyfield::durationMs, durationMs);
        // The new time moves the entry to the front of the newest-first list; patchHistoryMetadata
        // leaves the time alone, so a corrected name does not reorder the history.
        historyvalues::setMember(map, historyfield::timestamp, fw::Clock::instance().nowMs());
    });
}

QCoro::Task<> WatchHistoryStore::patchHistoryMetadata(QString type, qint64 id, QString name,
                                                      std::optional<QString> poster, std::optional<QString> ext)
{
    co_await patchExistingEntry(std::move(type), id, [=](BoxMap &map) {
        historyvalues::setMember(map, historyfield::name, name);
        if (poster)
            historyvalues::setMember(map, historyfield::poster, *poster);
        // Unlike in addToHistory, a missing ext here keeps the stored value.
        if (ext)
            historyvalues::setMember(map, historyfield::ext, *ext);
    });
}

QCoro::Task<> WatchHistoryStore::patchExistingEntry(QString type, qint64 id, std::function<void(BoxMap &)> patch)
{
    if (historyIsLive(type))
        co_return;
    auto guard = co_await m_storage.historyLock().lock();
    ProfileEntries entries = historyEntries();
    const QString inner = innerKey(type, id);
    const auto stored = entries.get(inner);
    const BoxMap *existing = stored ? stored->mapValue() : nullptr;
    // An entry removed while this call waited for the lock is not brought back by a late progress
    // save.
    if (!existing)
        co_return;
    // The patch works on a copy, and the read and the write share one lock, so two patches of the
    // same entry cannot overwrite each other's members.
    BoxMap map = *existing;
    patch(map);
    historyPutQuietly(entries, inner, map);
}

QCoro::Task<> WatchHistoryStore::removeFromHistory(QString type, qint64 id, std::optional<qint64> seriesId)
{
    if (historyIsLive(type))
        co_return;
    // With a valid series id the whole show goes, not one episode: id 57 with seriesId 12 removes
    // the series entries whose seriesId is 12. The group removal takes the lock itself, so it is
    // called before this method does.
    if (type == QLatin1String("series") && seriesId && *seriesId >= 1) {
        QSet<qint64> group;
        group.insert(*seriesId);
        co_await removeSeriesGroupFromHistory(std::move(group));
        co_return;
    }
    const QString inner = innerKey(type, id);
    auto guard = co_await m_storage.historyLock().lock();
    // Whether an entry was stored is not checked, so the marker is written even for a key this box
    // did not hold.
    historyEntries().remove(inner);
    // The marker goes in before the lock is released, so a queued account merge sees it.
    _addHistoryTombstones(QStringList(inner));
}

QCoro::Task<> WatchHistoryStore::removeSeriesGroupFromHistory(QSet<qint64> seriesIds)
{
    // Not a coroutine itself: the ids are moved into removeGroup's by-value parameters and so stay
    // alive while it waits for the lock.
    return removeGroup(QStringLiteral("series"), historyfield::seriesId, std::move(seriesIds));
}

QCoro::Task<> WatchHistoryStore::removeMovieGroupFromHistory(QSet<qint64> movieIds)
{
    return removeGroup(QStringLiteral("movie"), historyfield::id, std::move(movieIds));
}

QCoro::Task<> WatchHistoryStore::removeGroup(QString type, QString idField, QSet<qint64> ids)
{
    if (ids.isEmpty())
        co_return;
    auto guard = co_await m_storage.historyLock().lock();
    ProfileEntries entries = historyEntries();
    if (!entries.isAvailable())
        co_return;
    QStringList removed;
    for (const ProfileEntries::Entry &stored : entries.entries()) {
        if (historyvalues::readText(stored.value.member(historyfield::type)) != type)
            continue;
        // An entry without the member reads as 0 and so matches only if ids contains 0.
        if (!ids.contains(historyvalues::readInt(stored.value.member(idField))))
            continue;
        entries.remove(stored.innerKey);
        removed.append(stored.innerKey);
    }
    // Only the keys matched above get markers, written together in one go; with no match nothing
    // is written.
    _addHistoryTombstones(removed);
}

QCoro::Task<> WatchHistoryStore::clearHistory()
{
    auto guard = co_await m_storage.historyLock().lock();
    ProfileEntries entries = historyEntries();
    if (!entries.isAvailable())
        co_return;
    _addHistoryTombstones(entries.removeAll());
}

QCoro::Task<> WatchHistoryStore::clearWatchHistoryForProfile(QString profileId)
{
    if (profileId.isEmpty())
        co_return;
    auto guard = co_await m_storage.historyLock().lock();
    // Unlike clearHistory, this leaves no deletion markers for the entries it removes.
    m_storage.profileEntriesFor(storagebox::watchHistory, profileId).removeAll();
}

QCoro::Task<> WatchHistoryStore::clearHistoryTombstonesUpTo(qint64 upToMs, std::optional<QString> profileId)
{
    HistoryTombstones markers = _historyTombstones(profileId);
    if (markers.isEmpty())
        co_return;
    // Keeps the markers set after upToMs: of markers at 1000 and 2000 with upToMs 1500, only the
    // one at 2000 stays.
    markers.removeIf([upToMs](const HistoryTombstones::iterator &it) { return it.value() <= upToMs; });
    _writeHistoryTombstones(markers, profileId);
}

std::optional<QString> WatchHistoryStore::tombstoneProfile(const std::optional<QString> &profileId) const
{
    // Reading and writing both resolve the profile here, so a missing id means the scoped profile
    // on either side.
    return profileId ? profileId : m_storage.scopedProfileId();
}

HistoryTombstones WatchHistoryStore::_historyTombstones(const std::optional<QString> &profileId) const
{
    // Missing or empty text, JSON that is not an object and an exception all count as having no
    // markers.
    try {
        const auto stored = m_storage.readProfilePreferenceFor(tombstoneProfile(profileId), prefkeys::historyTombstones);
        const auto text = stored ? stored->toText() : std::nullopt;
        if (!text || text->isEmpty())
            return {};
        const QJsonDocument doc = fw::parseJsonData(text->toUtf8());
        if (!doc.isObject())
            return {};
        HistoryTombstones out;
        const QJsonObject object = doc.object();
        for (auto it = object.begin(); it != object.end(); ++it)
            out.insert(it.key(), readIntValue(it.value().toVariant()));
        return out;
    } catch (const std::exception &) {
        return {};
    }
}

void WatchHistoryStore::_writeHistoryTombstones(const HistoryTombstones &markers, const std::optional<QString> &profileId)
{
    const auto profile = tombstoneProfile(profileId);
    // An empty set is stored as an absent preference, not as an empty object.
    if (markers.isEmpty()) {
        m_storage.deleteProfilePreferenceFor(profile, prefkeys::historyTombstones);
        return;
    }
    QList<std::pair<QString, qint64>> ordered;
    ordered.reserve(markers.size());
    for (auto it = markers.begin(); it != markers.end(); ++it)
        ordered.append({it.key(), it.value()});
    // A QHash has no fixed order. Sorting by newest time, then by key, gives the same text for the
    // same markers and puts the oldest last for the cut below.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto &a, const auto &b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    // With 305 markers the five oldest are dropped.
    if (ordered.size() > kMaxTombstones)
        ordered.resize(kMaxTombstones);
    // The text is assembled by hand to keep this order; a QJsonObject would sort by key.
    QByteArray json("{");
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        if (i > 0)
            json.append(',');
        appendJsonString(json, ordered[i].first);
        json.append(':');
        json.append(QByteArray::number(ordered[i].second));
    }
    json.append('}');
    m_storage.writeProfilePreferenceFor(profile, prefkeys::historyTombstones, BoxValue(QString::fromUtf8(json)));
}

void WatchHistoryStore::_addHistoryTombstones(const QStringList &innerKeys)
{
    if (innerKeys.isEmpty())
        return;
    // The whole map is read, changed and written back, so the callers here hold the history lock
    // to keep a concurrent change from being lost.
    HistoryTombstones markers = _historyTombstones();
    // One time serves the whole batch, and a key that already has a marker gets the newer time.
    const qint64 now = fw::Clock::instance().nowMs();
    for (const QString &inner : innerKeys)
        markers.insert(inner, now);
    _writeHistoryTombstones(markers);
}

void WatchHistoryStore::_dropHistoryTombstone(const QString &innerKey)
{
    HistoryTombstones markers = _historyTombstones();
    // The preference is rewritten only if there was a marker to drop.
    if (markers.remove(innerKey) > 0)
        _writeHistoryTombstones(markers);
}

} // namespace tavoro
