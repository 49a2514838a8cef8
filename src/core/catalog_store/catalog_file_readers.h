// Readers of the catalogue's JSON-lines files. Lines are cut on bytes, so records that are not
// wanted are never decoded. Stateless; safe on any thread (most run on workers via the gate).
#pragma once

#include "catalog_variant_index.h"

#include <QByteArrayView>
#include <QFile>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tavoro {

// Malformed UTF-8 or JSON in a line a reader had to decode.
class CatalogReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Turns byte chunks into lines without decoding them. visit(bytes, start, end, fileOffset)
// gets a line without its terminator; returning true stops.
class CatalogJsonlLineCutter {
public:
    using Visit = std::function<bool(const char *bytes, qsizetype start, qsizetype end, qint64 fileOffset)>;
    explicit CatalogJsonlLineCutter(Visit visit) : m_visit(std::move(visit)) {}
    // Returns true when a visit asked to stop.
    bool feed(const char *bytes, qsizetype size);
    bool close();

private:
    Visit m_visit;
    QByteArray m_carry;
    qint64 m_carryStart{0};
    qint64 m_consumed{0};
};

struct CatalogJsonlRange {
    qint64 start{0};
    qint64 end{0};
    qint64 id{0};
    bool operator==(const CatalogJsonlRange &) const = default;
};

// Byte ranges of the lines that carry "stream_id", ordered by id and, for one id, by start.
struct CatalogJsonlLineIndex {
    std::vector<qint64> ids;
    std::vector<qint64> starts;
    std::vector<qint64> ends;

    qsizetype size() const { return qsizetype(ids.size()); }
    // Every range of the wanted ids (in the given order), sorted by start for a forward read.
    QList<CatalogJsonlRange> rangesOf(const QList<qint64> &wantedIds) const;
};

// The value as a record map, or nothing when it is not an object.
std::optional<QJsonObject> _asCatalogMap(const QJsonValue &value);
// Nothing for a blank line; throws CatalogReadError for malformed UTF-8 or JSON.
std::optional<QJsonObject> _decodeJsonlLineBytes(const char *bytes, qsizetype start, qsizetype end);
// The decimal digits after needle (optionally after a double quote); no sign, no blank.
std::optional<qint64> _jsonlIntFieldInBytes(const char *bytes, qsizetype start, qsizetype end, QByteArrayView needle);
// The same for "stream_id" in a text line.
std::optional<qint64> extractJsonlIntField(QStringView line);

// The file's lines, strictly decoded; "\n", "\r\n" and "\r" end a line. Throws FileSystemError
// for a missing file, CatalogReadError for malformed UTF-8.
QStringList readCatalogJsonlLines(const QString &path);
// Nothing for a blank line; throws CatalogReadError for a syntax error.
std::optional<QJsonObject> decodeCatalogJsonlLine(QStringView line);

// Visits the file's lines; a missing file throws FileSystemError.
void _forEachJsonlLine(const QString &path, const CatalogJsonlLineCutter::Visit &visit);
// The same, read in blocks of about a megabyte for a pass over the whole file.
void _forEachJsonlLineInBlocks(const QString &path, const CatalogJsonlLineCutter::Visit &visit);

// Non-empty batches of records in file order, one per chunk read; onBatch returns false to
// stop. A missing file gives no batch; a bad line throws after the earlier batches.
using CatalogBatchSink = std::function<bool(QList<QJsonObject> batch)>;
void readCatalogJsonlBatches(const QString &path, const CatalogBatchSink &onBatch);
QList<QJsonObject> readCatalogJsonl(const QString &path);
// About how many non-blank lines the file has, from its size and the lines of its first 64 KiB;
// 0 for a missing or empty file. For sizing a list before a whole-file read.
qsizetype estimateCatalogJsonlLineCount(const QString &path);

// The file's records in order, as readCatalogJsonlBatches reads them, each given to
// onRecord(T&&). A line is read straight into the record when T::fromJsonLine takes it on, and
// through QJsonDocument and T::fromJson otherwise.
template<typename T, typename Sink>
void readCatalogJsonlRecords(const QString &path, Sink &&onRecord)
{
    if (!QFile::exists(path))
        return;
    _forEachJsonlLineInBlocks(path, [&onRecord](const char *bytes, qsizetype start, qsizetype end, qint64) {
        if (std::optional<T> record = T::fromJsonLine(QByteArrayView(bytes + start, end - start)))
            onRecord(std::move(*record));
        else if (const std::optional<QJsonObject> json = _decodeJsonlLineBytes(bytes, start, end))
            onRecord(T::fromJson(*json));
        return false;
    });
}

// The scoring file when scoringPath is set and exists, else the canonical file.
QString catalogScoringSourcePath(const QString &canonicalPath, const QString &scoringPath);
void readCatalogScoringJsonlBatches(const QString &canonicalPath, const QString &scoringPath,
                                    const CatalogBatchSink &onBatch);

// Records whose integer key is wanted; the first line of an id wins; reading stops once all
// are found. Only wanted lines are decoded.
QHash<qint64, QJsonObject> readCatalogJsonlByIds(const QString &path, const QString &key, const QSet<qint64> &ids);
// Id -> the members of its variant group (two or more). Lines that are no JSON object, or whose
// "v" is no list, are passed over; a member id that is not a number throws CatalogReadError.
CatalogVariantIndex readCatalogVariantIndex(const QString &path);
CatalogJsonlLineIndex indexCatalogJsonlLines(const QString &path);
// The texts of the ranges, in their order.
QStringList readCatalogJsonlRanges(const QString &path, const QList<CatalogJsonlRange> &ranges);

} // namespace tavoro
