#include "watch_history_store.h"

#include "core/models/json_write.h"
#include "core/models/loose_values.h"
#include "core/storage/box_store.h"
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
void historyPutQuietly(BoxFile &box, const QString &key, const BoxMap &map)
{
    try {
        box.put(key, BoxValue::map(map));
    } catch (const std::exception &e) {
        qWarning().noquote() << "[History] write failed:" << e.what();
    }
}

} // namespace

BoxFile *WatchHistoryStore::_historyBox()
{
    try {
        if (!BoxStore::instance().isOpen(storagebox::watchHistory))
            return nullptr;
        return &LocalStorage::box(storagebox::watchHistory);
    } catch (const std::exception &) {
        return nullptr;
    }
}

QList<QVariantMap> WatchHistoryStore::_collectWatchHistory(BoxFile *box) const
{
    const auto profile = m_storage._scopedProfileId();
    if (!box || !profile || profile->isEmpty())
        return {};
    QList<QVariantMap> out;
    try {
        const QString prefix = *profile + QLatin1Char('|');
        for (const BoxKey &key : box->keys()) {
            if (!key.isText() || !key.text().startsWith(prefix))
                continue;
            const auto value = box->get(key);
            const BoxMap *map = value ? value->mapValue() : nullptr;
            if (!map)
                continue;
            QVariantMap entry = historyvalues::toVariantMap(*map);
            if (historyIsLive(entry.value(historyfield::type).toString()))
                continue;
            out.append(std::move(entry));
        }
    } catch (const std::exception &) {
        return {};
    }
    std::stable_sort(out.begin(), out.end(), [](const QVariantMap &a, const QVariantMap &b) {
        return readIntValue(a.value(historyfield::timestamp))
            > readIntValue(b.value(historyfield::timestamp));
    });
    return out;
}

QList<QVariantMap> WatchHistoryStore::getWatchHistory() const
{
    return _collectWatchHistory(_historyBox());
}

QCoro::Task<QList<QVariantMap>> WatchHistoryStore::getWatchHistoryAsync()
{
    auto guard = co_await m_storage._historyLock().lock();
    co_return _collectWatchHistory(_historyBox());
}

QCoro::Task<> WatchHistoryStore::addToHistory(QString type, qint64 id, QString name, std::optional<QString> poster,
                                              std::optional<QString> ext, std::optional<qint64> seriesId)
{
    if (historyIsLive(type))
        co_return;
    const QString inner = innerKey(type, id);
    auto guard = co_await m_storage._historyLock().lock();
    // Under the lock, so a removal queued before this add cannot leave a marker behind it.
    _dropHistoryTombstone(inner);
    BoxFile *box = _historyBox();
    const auto key = m_storage._scopedStoreKey(inner);
    if (!box || !key)
        co_return;
    const auto stored = box->get(*key);
    const BoxMap *existing = stored ? stored->mapValue() : nullptr;
    const qint64 now = fw::Clock::instance().nowMs();
    BoxMap map;
    if (!existing) {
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
        historyvalues::setMember(map, historyfield::name, name);
        if (poster)
            historyvalues::setMember(map, historyfield::poster, *poster);
        historyvalues::setMember(map, historyfield::ext, ext ? BoxValue(*ext) : BoxValue());
        if (seriesId)
            historyvalues::setMember(map, historyfield::seriesId, *seriesId);
        historyvalues::setMember(map, historyfield::timestamp, now);
    }
    historyPutQuietly(*box, *key, map);
}

QCoro::Task<> WatchHistoryStore::updateProgress(QString type, qint64 id, double progress, qint64 lastPositionMs,
                                                qint64 durationMs)
{
    co_await patchExistingEntry(std::move(type), id, [=](BoxMap &map) {
        historyvalues::setMember(map, historyfield::progress, progress);
        historyvalues::setMember(map, historyfield::lastPositionMs, lastPositionMs);
        if (durationMs > 0)
            historyvalues::setMember(map, historyfield::durationMs, durationMs);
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
        if (ext)
            historyvalues::setMember(map, historyfield::ext, *ext);
    });
}

QCoro::Task<> WatchHistoryStore::patchExistingEntry(QString type, qint64 id, std::function<void(BoxMap &)> patch)
{
    if (historyIsLive(type))
        co_return;
    auto guard = co_await m_storage._historyLock().lock();
    BoxFile *box = _historyBox();
    const auto key = m_storage._scopedStoreKey(innerKey(type, id));
    if (!box || !key)
        co_return;
    const auto stored = box->get(*key);
    const BoxMap *existing = stored ? stored->mapValue() : nullptr;
    if (!existing)
        co_return;
    BoxMap map = *existing;
    patch(map);
    historyPutQuietly(*box, *key, map);
}

QCoro::Task<> WatchHistoryStore::removeFromHistory(QString type, qint64 id, std::optional<qint64> seriesId)
{
    if (historyIsLive(type))
        co_return;
    if (type == QLatin1String("series") && seriesId && *seriesId >= 1) {
        QSet<qint64> group;
        group.insert(*seriesId);
        co_await removeSeriesGroupFromHistory(std::move(group));
        co_return;
    }
    const QString inner = innerKey(type, id);
    auto guard = co_await m_storage._historyLock().lock();
    BoxFile *box = _historyBox();
    const auto key = m_storage._scopedStoreKey(inner);
    if (box && key)
        box->remove(*key);
    // The marker goes in before the lock is released, so a queued account merge sees it.
    _addHistoryTombstones(QStringList(inner));
}

QCoro::Task<> WatchHistoryStore::removeSeriesGroupFromHistory(QSet<qint64> seriesIds)
{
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
    auto guard = co_await m_storage._historyLock().lock();
    BoxFile *box = _historyBox();
    const auto profile = m_storage._scopedProfileId();
    if (!box || !profile || profile->isEmpty())
        co_return;
    const QString prefix = *profile + QLatin1Char('|');
    QStringList removed;
    for (const BoxKey &key : box->keys()) {
        if (!key.isText() || !key.text().startsWith(prefix))
            continue;
        const auto value = box->get(key);
        if (!value || historyvalues::readText(value->member(historyfield::type)) != type)
            continue;
        if (!ids.contains(historyvalues::readInt(value->member(idField))))
            continue;
        box->remove(key);
        removed.append(key.text().mid(prefix.size()));
    }
    _addHistoryTombstones(removed);
}

QCoro::Task<> WatchHistoryStore::clearHistory()
{
    auto guard = co_await m_storage._historyLock().lock();
    BoxFile *box = _historyBox();
    const auto profile = m_storage._scopedProfileId();
    if (!box || !profile || profile->isEmpty())
        co_return;
    const QString prefix = *profile + QLatin1Char('|');
    QStringList removed;
    for (const BoxKey &key : box->keys()) {
        if (!key.isText() || !key.text().startsWith(prefix))
            continue;
        box->remove(key);
        removed.append(key.text().mid(prefix.size()));
    }
    _addHistoryTombstones(removed);
}

QCoro::Task<> WatchHistoryStore::clearWatchHistoryForProfile(QString profileId)
{
    if (profileId.isEmpty())
        co_return;
    auto guard = co_await m_storage._historyLock().lock();
    BoxFile *box = _historyBox();
    if (!box)
        co_return;
    const QString prefix = profileId + QLatin1Char('|');
    for (const BoxKey &key : box->keys()) {
        if (key.isText() && key.text().startsWith(prefix))
            box->remove(key);
    }
}

QCoro::Task<> WatchHistoryStore::clearHistoryTombstonesUpTo(qint64 upToMs, std::optional<QString> profileId)
{
    HistoryTombstones markers = _historyTombstones(profileId);
    if (markers.isEmpty())
        co_return;
    markers.removeIf([upToMs](const HistoryTombstones::iterator &it) { return it.value() <= upToMs; });
    _writeHistoryTombstones(markers, profileId);
}

std::optional<QString> WatchHistoryStore::tombstoneKey(const std::optional<QString> &profileId) const
{
    return m_storage._profilePreferenceKey(prefkeys::historyTombstones,
                                           profileId ? profileId : m_storage._scopedProfileId());
}

HistoryTombstones WatchHistoryStore::_historyTombstones(const std::optional<QString> &profileId) const
{
    const auto key = tombstoneKey(profileId);
    if (!key)
        return {};
    try {
        const auto stored = m_storage.readPreference(*key);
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
    const auto key = tombstoneKey(profileId);
    if (!key)
        return;
    if (markers.isEmpty()) {
        m_storage.deletePreference(*key);
        return;
    }
    QList<std::pair<QString, qint64>> ordered;
    ordered.reserve(markers.size());
    for (auto it = markers.begin(); it != markers.end(); ++it)
        ordered.append({it.key(), it.value()});
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto &a, const auto &b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    if (ordered.size() > kMaxTombstones)
        ordered.resize(kMaxTombstones);
    QByteArray json("{");
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        if (i > 0)
            json.append(',');
        appendJsonString(json, ordered[i].first);
        json.append(':');
        json.append(QByteArray::number(ordered[i].second));
    }
    json.append('}');
    m_storage.writePreference(*key, BoxValue(QString::fromUtf8(json)));
}

void WatchHistoryStore::_addHistoryTombstones(const QStringList &innerKeys)
{
    if (innerKeys.isEmpty())
        return;
    HistoryTombstones markers = _historyTombstones();
    const qint64 now = fw::Clock::instance().nowMs();
    for (const QString &inner : innerKeys)
        markers.insert(inner, now);
    _writeHistoryTombstones(markers);
}

void WatchHistoryStore::_dropHistoryTombstone(const QString &innerKey)
{
    HistoryTombstones markers = _historyTombstones();
    if (markers.remove(innerKey) > 0)
        _writeHistoryTombstones(markers);
}

} // namespace tavoro
