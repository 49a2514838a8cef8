// The compact catalogue rows and light records that title matching reads, from records in
// memory or straight from the canonical files, and the title match indexes built from them.
// The trending matchers and the genre browse indexes share them.
#pragma once

#include "core/catalog/title_match_key_index.h"
#include "core/models/movie.h"
#include "core/models/series.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

namespace tavoro {

inline qint64 catalogRecordId(const Movie &movie)
{
    return movie.streamId;
}

inline qint64 catalogRecordId(const Series &series)
{
    return series.seriesId;
}

// ---- catalogue match rows
QJsonObject movieCatalogRow(const Movie &movie);
QJsonObject seriesCatalogRow(const Series &series);
QJsonArray _movieCatalogPayload(const QList<Movie> &movies);
QJsonArray _seriesCatalogPayload(const QList<Series> &series);
CatalogMovieTitleMatchIndex _movieIndexFromPayload(const QJsonArray &rows);
CatalogSeriesTitleMatchIndex _showIndexFromPayload(const QJsonArray &rows);

// What the index needs of each title of a canonical file (the scoring file when it exists),
// hidden categories left out; and indexes straight from records, without the row form.
QList<Movie> movieMatchRecordsFromDisk(const QString &canonicalPath, const QString &scoringPath, const QSet<QString> &hiddenIds);
// The same films one at a time, each read of the source a new pass over the file.
CatalogMovieTitleMatchIndex::MovieSource movieMatchSourceFromDisk(const QString &canonicalPath, const QString &scoringPath,
                                                                   const QSet<QString> &hiddenIds);
QList<Series> seriesMatchRecordsFromDisk(const QString &canonicalPath, const QString &scoringPath, const QSet<QString> &hiddenIds);
CatalogMovieTitleMatchIndex movieMatchIndex(const QList<Movie> &movies);
CatalogSeriesTitleMatchIndex seriesMatchIndex(const QList<Series> &series);
CatalogMovieTitleMatchIndex _movieIndexFromDisk(const QString &scoringPath, const QString &canonicalPath,
                                                const QSet<QString> &hiddenIds);
CatalogSeriesTitleMatchIndex _showIndexFromDisk(const QString &scoringPath, const QString &canonicalPath,
                                                const QSet<QString> &hiddenIds);

} // namespace tavoro
