/*
 * Finds a profile's favourites in its raw catalogue file and decodes just those lines. The three
 * public readers differ in record type, kind, id key and adult filter, and share one coroutine. It
 * settles the cases that need no read, then sends a self-contained message to a worker, which
 * scans the file, decodes the wanted lines and filters them.
 */
#include "favorite_catalog_reader.h"

#include "core/catalog/catalog_added_date.h"
#include "core/catalog_store/catalog_disk_store.h"
#include "core/catalog_store/catalog_file_readers.h"
#include "framework/background_job.h"
#include "framework/worker_pool.h"
#include "core/models/text_utils.h"

#include <QDebug>
#include <QFileInfo>

namespace tavoro {

namespace {

// Holds all the worker needs by value, so the job touches neither the store nor the caller's sets
// while it runs.
struct FavoriteReadMessage {
    QString path;
    QString idKey;
    QSet<qint64> ids;
    QSet<QString> hidden;
    bool dropAdult{false};
};

template<typename T>
QList<T> favoriteRecordsFrom(const FavoriteReadMessage &message)
{
    QList<T> out;
    for (const QJsonObject &json : favoritereader::readWantedLines(message.path, message.idKey, message.ids)) {
        // Checked on the raw JSON, before the typed record is built, so a dropped title costs no
        // conversion. A blank or missing name is kept.
        if (message.dropAdult) {
            const QString name = textutil::trimmedString(json.value(QStringLiteral("name")).toVariant().toString());
            if (!name.isEmpty() && isLikelyAdultVodTitle(name))
                continue;
        }
        T record = T::fromJson(json);
        // A record with no category can't be hidden. Filtered records leave no marker, so the
        // result may be shorter than the set of ids.
        if (record.categoryId && message.hidden.contains(*record.categoryId))
            continue;
        out.append(std::move(record));
    }
    return out;
}

// Parameters are taken by value because the coroutine can outlive its caller's arguments once it
// suspends. The store is used only for the path, before that point.
template<typename T>
QCoro::Task<std::optional<QList<T>>> readFavorites(const CatalogDiskStore *store, std::optional<QString> profileId,
                                                   QSet<qint64> favoriteIds, QSet<QString> hidden, QString kind,
                                                   QString idKey, bool dropAdult)
{
    // Comes before the store check: no favourites gives an empty list even without a store or
    // profile, while the checks below give none, so callers can tell the two apart.
    if (favoriteIds.isEmpty())
        co_return QList<T>{};
    if (!store || !profileId || profileId->isEmpty())
        co_return std::nullopt;
    const QString path = store->_path(*profileId, kind);
    if (!QFileInfo::exists(path))
        co_return std::nullopt;
    FavoriteReadMessage message{path, std::move(idKey), std::move(favoriteIds), std::move(hidden), dropAdult};
    try {
        QList<T> records = co_await fw::runInBackground(fw::WorkerPool::shared(), std::move(message),
                                                        [](const FavoriteReadMessage &m) { return favoriteRecordsFrom<T>(m); });
        co_return records;
    } catch (const std::exception &e) {
        // A failed read gives none, not a partial list that would look like missing favourites.
        qWarning().noquote() << "[Favorites] reading favourites from the catalogue failed:" << e.what();
        co_return std::nullopt;
    }
}

}  // namespace

namespace favoritereader {

QList<QJsonObject> readWantedLines(const QString &path, const QString &idKey, const QSet<qint64> &ids)
{
    QList<QJsonObject> out;
    if (ids.isEmpty())
        return out;
    // For stream_id this is "stream_id": with both quotes and the colon, so a longer key that
    // merely ends in the same letters doesn't match.
    const QByteArray needle = '"' + idKey.toUtf8() + "\":";
    QSet<qint64> remaining = ids;
    _forEachJsonlLine(path, [&](const char *bytes, qsizetype start, qsizetype end, qint64) {
        const auto id = _jsonlIntFieldInBytes(bytes, start, end, needle);
        if (!id || !remaining.contains(*id))
            return false;
        if (auto json = _decodeJsonlLineBytes(bytes, start, end)) {
            remaining.remove(*id);
            out.append(std::move(*json));
        }
        return remaining.isEmpty();
    });
    return out;
}

}  // namespace favoritereader

QCoro::Task<std::optional<QList<StreamItem>>> readFavoriteLiveFromDisk(const CatalogDiskStore *store,
                                                                       std::optional<QString> profileId,
                                                                       QSet<qint64> favoriteIds,
                                                                       QSet<QString> hiddenCategoryIds)
{
    return readFavorites<StreamItem>(store, std::move(profileId), std::move(favoriteIds), std::move(hiddenCategoryIds),
                                     catalogkind::live, QStringLiteral("stream_id"), false);
}

QCoro::Task<std::optional<QList<Movie>>> readFavoriteMoviesFromDisk(const CatalogDiskStore *store,
                                                                    std::optional<QString> profileId,
                                                                    QSet<qint64> favoriteIds,
                                                                    QSet<QString> hiddenCategoryIds)
{
    return readFavorites<Movie>(store, std::move(profileId), std::move(favoriteIds), std::move(hiddenCategoryIds),
                                catalogkind::movies, QStringLiteral("stream_id"), true);
}

QCoro::Task<std::optional<QList<Series>>> readFavoriteSeriesFromDisk(const CatalogDiskStore *store,
                                                                     std::optional<QString> profileId,
                                                                     QSet<qint64> favoriteIds,
                                                                     QSet<QString> hiddenCategoryIds)
{
    return readFavorites<Series>(store, std::move(profileId), std::move(favoriteIds), std::move(hiddenCategoryIds),
                                 catalogkind::series, QStringLiteral("series_id"), true);
}

}  // namespace tavoro
