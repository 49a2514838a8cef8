/*
 * Keeps lists of recently used categories and live channels, newest first, in the profile's
 * storage, with a separate map of when a channel was watched. Ids are stored as JSON arrays of
 * texts, the times as a JSON object keyed by stream id. Recording rebuilds the list with the new
 * id in front, cuts it to its limit, updates state and storage and then pushes. The watch times
 * are not part of the cell's state, so they are read from storage and written back there.
 */
#include "recent_items.h"

#include "core/models/whole_number.h"
#include "core/storage/local_storage.h"
#include "core/storage/preference_keys.h"
#include "framework/clock.h"
#include "framework/utf8_data.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tavoro {

QString _recentCategoryIdsKind(const QString &kind)
{
    return kind + QStringLiteral("_recent_category_ids");
}

QStringList getRecentCategoryIds(const LocalStorage &storage, const QString &kind)
{
    return storage.readProfileIdList(_recentCategoryIdsKind(kind));
}

void setRecentCategoryIds(LocalStorage &storage, const QString &kind, const QStringList &ids)
{
    const QByteArray json = QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact);
    storage.writeProfilePreference(_recentCategoryIdsKind(kind), BoxValue(QString::fromUtf8(json)));
}

// Stored ids are texts; one that is no whole number is left out instead of turning into 0.
QList<qint64> getRecentLiveStreamIds(const LocalStorage &storage)
{
    QList<qint64> out;
    for (const QString &id : storage.readProfileIdList(prefkeys::liveRecentStreamIds)) {
        bool ok = false;
        const qint64 n = id.toLongLong(&ok);
        if (ok)
            out.append(n);
    }
    return out;
}

// Ids 7 and 12 become ["7","12"], the form getRecentLiveStreamIds parses back.
QString _encodeRecentLiveStreamIds(const QList<qint64> &ids)
{
    QJsonArray array;
    for (qint64 id : ids)
        array.append(QString::number(id));
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

void setRecentLiveStreamIds(LocalStorage &storage, const QList<qint64> &ids)
{
    storage.writeProfilePreference(prefkeys::liveRecentStreamIds, BoxValue(_encodeRecentLiveStreamIds(ids)));
}

// Empty text, broken JSON or anything but an object gives an empty map. A bad entry costs only
// itself: {"7":1000,"x":5} yields just stream 7.
QHash<qint64, qint64> _decodeRecentLiveWatchedAt(const QString &text)
{
    QHash<qint64, qint64> out;
    if (text.isEmpty())
        return out;
    QJsonParseError error;
    const QJsonDocument doc = fw::parseJsonData(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return out;
    const QJsonObject o = doc.object();
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool ok = false;
        const qint64 id = it.key().toLongLong(&ok);
        const auto at = jsonExactWholeNumber(it.value());
        if (!ok || !at)
            continue;
        out.insert(id, *at);
    }
    return out;
}

QString _encodeRecentLiveWatchedAt(const QHash<qint64, qint64> &watchedAt)
{
    QJsonObject o;
    for (auto it = watchedAt.begin(); it != watchedAt.end(); ++it)
        o.insert(QString::number(it.key()), double(it.value()));
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QHash<qint64, qint64> getRecentLiveWatchedAt(const LocalStorage &storage)
{
    const auto v = storage.readProfilePreference(prefkeys::liveRecentWatchedAt);
    const auto text = v ? v->toText() : std::nullopt;
    return _decodeRecentLiveWatchedAt(text.value_or(QString()));
}

void setRecentLiveWatchedAt(LocalStorage &storage, const QHash<qint64, qint64> &watchedAt)
{
    storage.writeProfilePreference(prefkeys::liveRecentWatchedAt, BoxValue(_encodeRecentLiveWatchedAt(watchedAt)));
}

// Both entries go together, so no times outlive the list. Works on the storage of the given
// profile and changes no cell state.
void clearRecentLiveStreamIdsForProfile(LocalStorage &storage, const QString &profileId)
{
    storage.deleteProfilePreferenceFor(profileId, prefkeys::liveRecentStreamIds);
    storage.deleteProfilePreferenceFor(profileId, prefkeys::liveRecentWatchedAt);
}

// An id already in the list moves to the front: recording c in [a, b, c] gives [c, a, b].
void RecentCatalogCategoriesNotifier::record(const QString &categoryId)
{
    QStringList next{categoryId};
    for (const QString &id : state())
        if (id != categoryId)
            next.append(id);
    while (next.size() > recentlimits::kCategories)
        next.removeLast();
    // The category was already in front, so nothing is written or pushed.
    if (next == state())
        return;
    setState(next);
    setRecentCategoryIds(storage(), m_kind, next);
    pushActivePreferences();
}

// Ids in replaces leave the list as the new one enters: recording 9 with replaces {8} in [5, 8, 3]
// gives [9, 5, 3]. There is no early return for an unchanged list, because the watch time still
// moves on.
void RecentLiveChannelsNotifier::record(qint64 streamId, const QSet<qint64> &replaces)
{
    QList<qint64> next{streamId};
    for (qint64 id : state())
        if (id != streamId && !replaces.contains(id))
            next.append(id);
    while (next.size() > recentlimits::kLiveChannels)
        next.removeLast();

    const QHash<qint64, qint64> stored = getRecentLiveWatchedAt(storage());
    QHash<qint64, qint64> times;
    // Only times of ids still listed are carried over, which keeps the map from outgrowing the
    // list.
    for (qint64 id : next)
        if (stored.contains(id))
            times.insert(id, stored.value(id));
    times.insert(streamId, fw::Clock::instance().nowMs());
    // Stored before the state changes, so code that reacts to the new list and reads the times
    // finds this one.
    setRecentLiveWatchedAt(storage(), times);

    setState(next);
    setRecentLiveStreamIds(storage(), next);
    pushActivePreferences();
}

// Leaves the stream's stored time in place; the next record drops it unless it records that same
// stream.
void RecentLiveChannelsNotifier::remove(qint64 streamId)
{
    QList<qint64> next = state();
    next.removeAll(streamId);
    setState(next);
    setRecentLiveStreamIds(storage(), next);
    pushActivePreferences();
}

} // namespace tavoro
