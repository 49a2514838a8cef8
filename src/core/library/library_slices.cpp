/*
 * Turns favourite keys and download records into id lists for a library's slices. Downloads pass
 * through a text key: one function joins the visible ids with commas, and the other splits that
 * text back into ids in the same order.
 */
#include "library_slices.h"

#include "core/history/favorites_notifier.h"

#include <QStringList>

#include <algorithm>

namespace tavoro {

bool isReservedLibraryCategory(const QString &categoryId)
{
    return categoryId == QLatin1String(librarycategory::favorites) || categoryId == QLatin1String(librarycategory::downloaded);
}

QList<qint64> favoriteIdsFromKeys(const QSet<QString> &keys, const QString &prefix)
{
    QList<qint64> ids = FavoritesNotifier::idsWithPrefix(keys, prefix);
    // A set has no fixed iteration order, so sorting makes equal sets of keys give equal lists.
    std::sort(ids.begin(), ids.end());
    return ids;
}

QString visibleDownloadIdsKey(const QList<LibraryDownloadRecord> &records, const QString &contentKind)
{
    QStringList parts;
    QSet<qint64> seen;
    for (const LibraryDownloadRecord &record : records) {
        if (record.contentKind != contentKind)
            continue;
        const bool complete = record.status == u"completed" && record.localPath && !record.localPath->isEmpty();
        const bool inFlight = record.status == u"downloading" || record.status == u"queued";
        if (!complete && !inFlight)
            continue;
        if (seen.contains(record.streamId))
            continue;
        // Only a visible record marks its id, so one skipped above doesn't hide a later queued
        // record of that stream.
        seen.insert(record.streamId);
        parts.append(QString::number(record.streamId));
    }
    return parts.join(QLatin1Char(','));
}

QList<qint64> decodeDownloadIdsKey(const QString &key)
{
    QList<qint64> ids;
    if (key.isEmpty())
        return ids;
    for (const QStringView part : QStringView(key).split(u',')) {
        bool ok = false;
        const qint64 id = part.toLongLong(&ok);
        // Pieces that aren't numbers are dropped: "5,x,9" gives 5 and 9.
        if (ok)
            ids.append(id);
    }
    return ids;
}

} // namespace tavoro
