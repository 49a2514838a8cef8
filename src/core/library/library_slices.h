// The list operations of a library's catalogue slices, for any record kind: the reserved
// categories, favourite ids from favourite keys, the visible-downloads key, a category filter
// and the records of picked ids in pick order.
#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace tavoro {

namespace librarycategory {
inline constexpr auto favorites = "__favorites__";
inline constexpr auto downloaded = "__downloaded__";
} // namespace librarycategory

bool isReservedLibraryCategory(const QString &categoryId);

// Ids of the keys "<prefix><integer>" (prefix "vod_" for films), ascending; other keys ignored.
QList<qint64> favoriteIdsFromKeys(const QSet<QString> &keys, const QString &prefix);

// What the slices read of a download record.
struct LibraryDownloadRecord {
    QString contentKind;
    qint64 streamId{0};
    QString status;
    std::optional<QString> localPath;
};

// The ids with a visible download of the kind ("vod"), joined with "," in list order, each once;
// visible: completed with a local path, or downloading, or queued.
QString visibleDownloadIdsKey(const QList<LibraryDownloadRecord> &records, const QString &contentKind);
QList<qint64> decodeDownloadIdsKey(const QString &key);

// The records of the category, in list order. categoryOf gives the record's own category field
// (any optional text) or a value; never a reference to a text converted from the field.
template<typename Record, typename CategoryOf>
QList<Record> recordsOfCategory(const QList<Record> &records, const QString &categoryId, CategoryOf categoryOf)
{
    QList<Record> out;
    for (const Record &record : records)
        if (const auto &category = categoryOf(record); category && *category == categoryId)
            out.append(record);
    return out;
}

// The records of the ids in the order of the ids; the first record of an id wins, unknown ids
// are dropped; the walk stops once every id is found.
template<typename Record, typename IdOf>
QList<Record> recordsForIds(const QList<Record> &records, const QList<qint64> &ids, IdOf idOf)
{
    QSet<qint64> wanted(ids.cbegin(), ids.cend());
    QHash<qint64, qsizetype> found;
    for (qsizetype i = 0; i < records.size() && !wanted.isEmpty(); ++i) {
        const qint64 id = idOf(records[i]);
        if (wanted.remove(id))
            found.insert(id, i);
    }
    QList<Record> out;
    out.reserve(found.size());
    for (const qint64 id : ids)
        if (const auto at = found.constFind(id); at != found.cend())
            out.append(records[*at]);
    return out;
}

// The records whose id is among the ids, in list order.
template<typename Record, typename IdOf>
QList<Record> recordsWithIds(const QList<Record> &records, const QList<qint64> &ids, IdOf idOf)
{
    const QSet<qint64> wanted(ids.cbegin(), ids.cend());
    QList<Record> out;
    for (const Record &record : records)
        if (wanted.contains(idOf(record)))
            out.append(record);
    return out;
}

} // namespace tavoro
