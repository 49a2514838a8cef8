// Reading the profile's catalogue files for the catalogue cells: whole lists of visible entries
// on gated workers, the cooperative filter of cached lists, titles by id, and the line index of
// the raw film file through which single films are read without reading the whole file.
#pragma once

#include "core/catalog_store/catalog_file_readers.h"
#include "core/models/movie.h"
#include "core/models/series.h"
#include "core/models/stream_item.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavoro {

// Visible: not in a hidden category (an entry without one always is) and, for films and
// series, not an adult title.
bool isVisibleCatalogEntry(const Movie &movie, const QSet<QString> &hiddenCategoryIds);
bool isVisibleCatalogEntry(const Series &series, const QSet<QString> &hiddenCategoryIds);
bool isVisibleCatalogEntry(const StreamItem &channel, const QSet<QString> &hiddenCategoryIds);
template<typename T>
bool inHiddenCategory(const T &item, const QSet<QString> &hiddenCategoryIds)
{
    return item.categoryId && hiddenCategoryIds.contains(*item.categoryId);
}

// Worker bodies: the visible records of a file in file order; a missing file gives none, a
// malformed line throws.
QList<Movie> readVisibleCatalogMovies(const QString &path, const QSet<QString> &hiddenCategoryIds);
QList<Series> readVisibleCatalogSeries(const QString &path, const QSet<QString> &hiddenCategoryIds);
QList<StreamItem> readVisibleCatalogLive(const QString &path, const QSet<QString> &hiddenCategoryIds);

// What the worker bodies do with a large file: the visible films of a whole file's bytes, cut at
// line feeds into up to `slices` stretches parsed side by side (or, with sideBySide false, one
// after another on the calling thread). The same records in the same order as a line-by-line
// read; throws CatalogReadError for a malformed line.
QList<Movie> _parseVisibleCatalogMoviesInSlices(QByteArrayView bytes, const QSet<QString> &hiddenCategoryIds,
                                                int slices, bool sideBySide);

// The same as gated jobs ("read_disk_movies", "read_disk_series", "read_disk_live", the last
// urgent).
QCoro::Task<QList<Movie>> _readDiskMovies(QString path, QSet<QString> hiddenCategoryIds);
QCoro::Task<QList<Series>> _readDiskSeries(QString path, QSet<QString> hiddenCategoryIds);
QCoro::Task<QList<StreamItem>> _readDiskLive(QString path, QSet<QString> hiddenCategoryIds);

// The visible entries of a cached list, yielding to the event loop every 750 entries. Films
// keep one process-wide memo: the same list object with the same hidden set comes back filtered
// without a second pass.
QCoro::Task<QList<Movie>> _filterVodCatalogCooperatively(QList<Movie> items, QSet<QString> hiddenCategoryIds);
QCoro::Task<QList<Series>> _filterSeriesCatalogCooperatively(QList<Series> items, QSet<QString> hiddenCategoryIds);
QCoro::Task<QList<StreamItem>> _filterLiveCatalogCooperatively(QList<StreamItem> items,
                                                               QSet<QString> hiddenCategoryIds);

// Titles by id from a catalogue file on an urgent gated worker ("read_disk_movies_by_ids",
// "read_disk_series_by_ids"); titles of hidden categories are left out, missing ids are absent.
QCoro::Task<QHash<qint64, Movie>> _readDiskMoviesByIds(QString path, QSet<qint64> ids,
                                                      QSet<QString> hiddenCategoryIds);
QCoro::Task<QHash<qint64, Series>> _readDiskSeriesByIds(QString path, QSet<qint64> ids,
                                                       QSet<QString> hiddenCategoryIds);

// The line index of one version (path, size, modification time) of the raw film file, built
// once on an urgent gated worker ("index_raw_movies") and shared by every caller meanwhile.
QCoro::Task<std::shared_ptr<const CatalogJsonlLineIndex>> _rawMovieLineIndex(QString path);
void _forgetRawMovieLineIndex();
// How many indexing jobs have started in this run (for tests).
int rawMovieLineIndexJobsStarted();

// Films by stream id read through the line index: only the wanted lines are read. Throws
// CatalogReadError("Raw films file changed since it was indexed") when a line no longer holds
// its id (the index is forgotten first).
QCoro::Task<QHash<qint64, Movie>> _readDiskMoviesByIdsAsCatalog(QString path, QSet<qint64> ids,
                                                               QSet<QString> hiddenCategoryIds);

} // namespace tavoro
