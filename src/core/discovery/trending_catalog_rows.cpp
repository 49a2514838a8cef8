/*
 * Reduces catalogue films and series to the few fields that title matching needs and builds match
 * indexes from them. Records arrive either as JSON rows, written and read back here, or straight
 * from a JSONL catalogue file. Both ways end in the same light record and drop entries without a
 * positive id or a name, and the index is then built from the resulting list. Films can also be
 * offered as a source that reads the file when called, without a list in between.
 */
#include "trending_catalog_rows.h"

#include "core/catalog_store/catalog_file_readers.h"
#include "core/models/json_read.h"

namespace tavoro {

namespace {

// JSON numbers are doubles, so ids are exact up to 2^53. An absent id becomes JSON null, not 0.
QJsonValue optId(const std::optional<qint64> &v)
{
    return v ? QJsonValue(double(*v)) : QJsonValue();
}

// What the index needs of a catalogue movie: id, name, year (else release date), added date,
// TMDB id and the folded match key.
Movie lightRecord(const Movie &m)
{
    Movie l;
    l.streamId = m.streamId;
    l.name = m.name;
    l.year = m.year ? m.year : m.releaseDate.toOptional();
    l.added = m.added;
    l.tmdbId = m.tmdbId;
    l.titleMatchKey = m.titleMatchKey;
    return l;
}

Series lightRecord(const Series &s)
{
    Series l;
    l.seriesId = s.seriesId;
    l.name = s.name;
    l.year = s.year;
    l.tmdbId = s.tmdbId;
    l.titleMatchKey = s.titleMatchKey;
    return l;
}

// A row's record as its kind reads it ("id" becomes "stream_id" or "series_id").
Movie recordFromRow(qint64 id, const QString &name, const QJsonObject &row, const Movie *)
{
    return Movie::fromJson(QJsonObject{{"stream_id", double(id)},
                                       {"name", name},
                                       {"year", row.value(QStringLiteral("year"))},
                                       {"added", row.value(QStringLiteral("added"))},
                                       {"_match", row.value(QStringLiteral("_match"))},
                                       {"tmdb_id", row.value(QStringLiteral("tmdb_id"))}});
}

Series recordFromRow(qint64 id, const QString &name, const QJsonObject &row, const Series *)
{
    return Series::fromJson(QJsonObject{{"series_id", double(id)},
                                        {"name", name},
                                        {"year", row.value(QStringLiteral("year"))},
                                        {"_match", row.value(QStringLiteral("_match"))},
                                        {"tmdb_id", row.value(QStringLiteral("tmdb_id"))}});
}

// Rows whose "id" (read as text and parsed) is above 0 and whose name is not empty.
template<typename Record>
QList<Record> recordsFromRows(const QJsonArray &rows)
{
    QList<Record> records;
    records.reserve(rows.size());
    for (const QJsonValue &v : rows) {
        if (!v.isObject())
            continue;
        const QJsonObject row = v.toObject();
        const qint64 id = jsonWholeNumber(row.value(QStringLiteral("id"))).value_or(0);
        const QString name = jsonTextOr(row.value(QStringLiteral("name")));
        // An id that can't be parsed has become 0 above, so this one test drops missing, malformed
        // and non-positive ids.
        if (id <= 0 || name.isEmpty())
            continue;
        records.append(lightRecord(recordFromRow(id, name, row, static_cast<const Record *>(nullptr))));
    }
    return records;
}

// Lines are read straight into records where they can be (most of the time goes to decoding).
template<typename Record, typename Sink>
void forEachMatchRecordOnDisk(const QString &path, const QSet<QString> &hiddenIds, Sink &&sink)
{
    readCatalogJsonlRecords<Record>(path, [&](Record &&record) {
        // Must come before lightRecord, which loses the category. A record without a category is
        // kept.
        if (record.categoryId && hiddenIds.contains(*record.categoryId))
            return;
        if (catalogRecordId(record) > 0 && !record.name.isEmpty())
            sink(lightRecord(record));
    });
}

template<typename Record>
QList<Record> matchRecordsFromDisk(const QString &canonicalPath, const QString &scoringPath, const QSet<QString> &hiddenIds)
{
    const QString path = catalogScoringSourcePath(canonicalPath, scoringPath);
    QList<Record> records;
    // The line count is only an estimate used to avoid regrowing the list; a wrong one doesn't
    // change the result.
    records.reserve(estimateCatalogJsonlLineCount(path));
    forEachMatchRecordOnDisk<Record>(path, hiddenIds, [&records](Record &&record) { records.append(std::move(record)); });
    return records;
}

} // namespace

// The keys must match those that recordFromRow reads, or a field is silently lost on the way back.
// A film without a year carries its release date under "year".
QJsonObject movieCatalogRow(const Movie &movie)
{
    return {{"id", double(movie.streamId)},
            {"_match", movie.titleMatchKey ? movie.titleMatchKey->toJson() : QJsonValue()},
            {"name", movie.name},
            {"year", movie.year ? QJsonValue(*movie.year) : optionalToJson(movie.releaseDate)},
            {"added", optionalToJson(movie.added)},
            {"tmdb_id", optId(movie.tmdbId)}};
}

// Has no "added" key, as the light series record doesn't hold that date either.
QJsonObject seriesCatalogRow(const Series &series)
{
    return {{"id", double(series.seriesId)},
            {"name", series.name},
            {"year", optionalToJson(series.year)},
            {"_match", series.titleMatchKey ? series.titleMatchKey->toJson() : QJsonValue()},
            {"tmdb_id", optId(series.tmdbId)}};
}

QJsonArray _movieCatalogPayload(const QList<Movie> &movies)
{
    QJsonArray rows;
    for (const Movie &m : movies)
        rows.append(movieCatalogRow(m));
    return rows;
}

QJsonArray _seriesCatalogPayload(const QList<Series> &series)
{
    QJsonArray rows;
    for (const Series &s : series)
        rows.append(seriesCatalogRow(s));
    return rows;
}

// The counterpart of _movieCatalogPayload: rows written there can be turned into an index here.
CatalogMovieTitleMatchIndex _movieIndexFromPayload(const QJsonArray &rows)
{
    return CatalogMovieTitleMatchIndex::fromMovies(recordsFromRows<Movie>(rows));
}

CatalogSeriesTitleMatchIndex _showIndexFromPayload(const QJsonArray &rows)
{
    return CatalogSeriesTitleMatchIndex::fromSeries(recordsFromRows<Series>(rows));
}

QList<Movie> movieMatchRecordsFromDisk(const QString &canonicalPath, const QString &scoringPath, const QSet<QString> &hiddenIds)
{
    return matchRecordsFromDisk<Movie>(canonicalPath, scoringPath, hiddenIds);
}

// The path is chosen now, but the file is read anew on each call of the returned function, with
// one record handed over at a time. Path and hidden ids are captured by value, so the function can
// outlive this call. The visitor gets a reference that is good only during its call, so it has to
// copy what it keeps.
CatalogMovieTitleMatchIndex::MovieSource movieMatchSourceFromDisk(const QString &canonicalPath, const QString &scoringPath,
                                                                   const QSet<QString> &hiddenIds)
{
    return [path = catalogScoringSourcePath(canonicalPath, scoringPath), hiddenIds](const std::function<void(const Movie &)> &visit) {
        forEachMatchRecordOnDisk<Movie>(path, hiddenIds, [&visit](Movie &&movie) { visit(movie); });
    };
}

QList<Series> seriesMatchRecordsFromDisk(const QString &canonicalPath, const QString &scoringPath, const QSet<QString> &hiddenIds)
{
    return matchRecordsFromDisk<Series>(canonicalPath, scoringPath, hiddenIds);
}

// Takes records already in memory and applies no id, name or category filter of its own.
CatalogMovieTitleMatchIndex movieMatchIndex(const QList<Movie> &movies)
{
    return CatalogMovieTitleMatchIndex::fromMovies(movies);
}

CatalogSeriesTitleMatchIndex seriesMatchIndex(const QList<Series> &series)
{
    return CatalogSeriesTitleMatchIndex::fromSeries(series);
}

// Takes the scoring path first, the reverse of movieMatchRecordsFromDisk. Both are QString, so
// swapped arguments would compile unnoticed.
CatalogMovieTitleMatchIndex _movieIndexFromDisk(const QString &scoringPath, const QString &canonicalPath,
                                                const QSet<QString> &hiddenIds)
{
    return CatalogMovieTitleMatchIndex::fromMovies(movieMatchRecordsFromDisk(canonicalPath, scoringPath, hiddenIds));
}

// Same argument order as _movieIndexFromDisk; the two paths are swapped back in the call below.
CatalogSeriesTitleMatchIndex _showIndexFromDisk(const QString &scoringPath, const QString &canonicalPath,
                                                const QSet<QString> &hiddenIds)
{
    return CatalogSeriesTitleMatchIndex::fromSeries(seriesMatchRecordsFromDisk(canonicalPath, scoringPath, hiddenIds));
}

} // namespace tavoro
