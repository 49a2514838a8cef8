#pragma once

// The catalogue records of a profile's favourite channels, movies or series read straight from
// its raw catalogue file on a short-lived worker, without loading the whole list.

#include "core/models/movie.h"
#include "core/models/series.h"
#include "core/models/stream_item.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavoro {

class CatalogDiskStore;

// Each gives the records in file order, an empty list for no favourites, or none when the
// on-disk catalogue cannot be used (no store, no profile, no file, a failed read).
QCoro::Task<std::optional<QList<StreamItem>>> readFavoriteLiveFromDisk(const CatalogDiskStore *store,
                                                                       std::optional<QString> profileId,
                                                                       QSet<qint64> favoriteIds,
                                                                       QSet<QString> hiddenCategoryIds);
QCoro::Task<std::optional<QList<Movie>>> readFavoriteMoviesFromDisk(const CatalogDiskStore *store,
                                                                    std::optional<QString> profileId,
                                                                    QSet<qint64> favoriteIds,
                                                                    QSet<QString> hiddenCategoryIds);
QCoro::Task<std::optional<QList<Series>>> readFavoriteSeriesFromDisk(const CatalogDiskStore *store,
                                                                     std::optional<QString> profileId,
                                                                     QSet<qint64> favoriteIds,
                                                                     QSet<QString> hiddenCategoryIds);

namespace favoritereader {

// The wanted lines of a catalogue file, decoded, in file order; each id's first line counts and
// reading stops once every id is found. Throws on read or decode errors.
QList<QJsonObject> readWantedLines(const QString &path, const QString &idKey, const QSet<qint64> &ids);

}  // namespace favoritereader

}  // namespace tavoro
