/*
 * Reads catalogue JSON-lines files as texts, parsed objects, variant groups or byte ranges. Most
 * readers load a file in chunks and feed them to CatalogJsonlLineCutter, which joins lines split
 * between chunks and gives each non-empty one to a visitor with its offset in the file. The
 * visitor parses the line or just searches its bytes for an id, which spares parsing lines nobody
 * asked for. indexCatalogJsonlLines, rangesOf and readCatalogJsonlRanges work in that order: index
 * the file once, pick the ranges of the wanted ids, then read only those bytes.
 */
#include "catalog_file_readers.h"

#include "atomic_file_replace.h"
#include "framework/utf8_data.h"

#include "core/models/whole_number.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <numeric>

namespace tavoro {

namespace {
// Besides the read size, this bounds the sample of estimateCatalogJsonlLineCount and sets how
// often readCatalogJsonlBatches hands over a batch.
constexpr qint64 kCatalogReadChunk = 64 * 1024;
constexpr qint64 kCatalogReadBlock = 1024 * 1024;

QFile &catalogReaderOpen(QFile &file, const QString &path)
{
    file.setFileName(path);
    // The existence test only picks the error code: ENOENT for a missing file, EACCES for one that
    // is there but does not open.
    if (!file.open(QIODevice::ReadOnly))
        throw FileSystemError(QStringLiteral("cannot open %1: %2").arg(path, file.errorString()),
                              QFile::exists(path) ? EACCES : ENOENT);
    return file;
}

bool catalogReaderIsBlankByte(char c)
{
    // Tab, line feed, vertical tab, form feed, carriage return and space.
    return (c >= 0x09 && c <= 0x0D) || c == 0x20;
}

QString catalogReaderStrictUtf8(QByteArrayView bytes)
{
    std::optional<QString> text = fw::decodeStrictUtf8Data(bytes);
    if (!text)
        throw CatalogReadError("malformed UTF-8 in a catalogue file");
    return std::move(*text);
}
// One JSON value: the object, or nothing for any other valid value. QJsonDocument refuses a bare
// scalar, so a failed parse is retried inside brackets before it counts as malformed.
std::optional<QJsonObject> catalogReaderParseLine(const QByteArray &raw)
{
    QJsonParseError error;
    const QJsonDocument doc = fw::parseJsonData(raw, &error);
    if (error.error == QJsonParseError::NoError)
        return doc.isObject() ? std::optional<QJsonObject>(doc.object()) : std::nullopt;
    // Inside brackets the text 42 becomes [42], one element, so the line is valid but yields no
    // object. The text 1,2 becomes two elements and still counts as malformed, which is why the
    // size is checked.
    QJsonParseError wrappedError;
    const QJsonDocument wrapped = fw::parseJsonData('[' + raw + ']', &wrappedError);
    if (wrappedError.error == QJsonParseError::NoError && wrapped.array().size() == 1)
        return std::nullopt;
    // Reports the first parse's error, since the bracketed text has shifted positions.
    throw CatalogReadError(("malformed catalogue line: " + error.errorString()).toStdString());
}
} // namespace

// ---------------------------------------------------------------- line cutter

bool CatalogJsonlLineCutter::feed(const char *bytes, qsizetype size)
{
    // memchr for each terminator kind: lines are long and "\r" is rare.
    auto next = [bytes, size](char c, qsizetype from) -> qsizetype {
        // A terminator that is not found yields size, so std::min below needs no special case and
        // the loop ends when both kinds have run out.
        const void *p = from < size ? std::memchr(bytes + from, c, size_t(size - from)) : nullptr;
        return p ? static_cast<const char *>(p) - bytes : size;
    };
    qsizetype nextLf = next('\n', 0);
    qsizetype nextCr = next('\r', 0);
    qsizetype a = 0;
    for (;;) {
        const qsizetype i = std::min(nextLf, nextCr);
        if (i >= size)
            break;
        // Only the kind just used is searched again; the other position still lies ahead. Each
        // search therefore goes on where the last one of its kind ended, and a chunk without "\r"
        // is scanned for it once.
        if (i == nextLf)
            nextLf = next('\n', i + 1);
        else
            nextCr = next('\r', i + 1);
        bool stop = false;
        // The line began in an earlier chunk, so the visitor gets the joined bytes and the offset
        // where the line began. Feeding "ab\ncd" and then "ef\n" visits "ab" at offset 0 and
        // "cdef" at offset 3.
        if (!m_carry.isEmpty()) {
            m_carry.append(bytes + a, i - a);
            stop = m_visit(m_carry.constData(), 0, m_carry.size(), m_carryStart);
            // The carry is reused for later lines, so a visitor must not keep the pointer it was
            // given.
            m_carry.clear();
        } else if (i > a) {
            // Empty pieces are not visited. That makes "\r\n" end one line without a case of its
            // own, even when the two bytes fall into different chunks.
            stop = m_visit(bytes, a, i, m_consumed + a);
        }
        a = i + 1;
        // Returns without carrying the rest of the chunk or advancing m_consumed, so a cutter that
        // was stopped must not be fed again.
        if (stop)
            return true;
    }
    if (a < size) {
        // Set only when the carry starts, so a line spanning three or more chunks keeps the offset
        // of its first byte.
        if (m_carry.isEmpty())
            m_carryStart = m_consumed + a;
        m_carry.append(bytes + a, size - a);
    }
    m_consumed += size;
    return false;
}

bool CatalogJsonlLineCutter::close()
{
    // A non-empty carry here is a last line without a terminator. Taking it out of m_carry makes a
    // second close do nothing.
    if (m_carry.isEmpty())
        return false;
    const QByteArray line = std::exchange(m_carry, QByteArray());
    return m_visit(line.constData(), 0, line.size(), m_carryStart);
}

// ---------------------------------------------------------------- decoding

std::optional<QJsonObject> _asCatalogMap(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

std::optional<QJsonObject> _decodeJsonlLineBytes(const char *bytes, qsizetype start, qsizetype end)
{
    // An empty range counts as blank too. Blank lines yield nothing instead of reaching the
    // parser, which would call them malformed.
    if (std::all_of(bytes + start, bytes + end, catalogReaderIsBlankByte))
        return std::nullopt;
    // Wraps the bytes without copying them, so they must stay in place until the parse returns.
    return catalogReaderParseLine(QByteArray::fromRawData(bytes + start, end - start));
}

std::optional<qint64> _jsonlIntFieldInBytes(const char *bytes, qsizetype start, qsizetype end, QByteArrayView needle)
{
    if (end - start < needle.size())
        return std::nullopt;
    // A plain byte search that takes the first match anywhere in the line. It relies on compact
    // JSON, where the value follows the colon directly.
    const void *found = ::memmem(bytes + start, size_t(end - start), needle.data(), size_t(needle.size()));
    if (!found)
        return std::nullopt;
    qsizetype q = static_cast<const char *>(found) - bytes + needle.size();
    // Accepts ids written as strings: "stream_id":42 and "stream_id":"42" both give 42.
    if (q < end && bytes[q] == '"')
        ++q;
    qint64 value = 0;
    qsizetype digits = 0;
    while (q < end && bytes[q] >= '0' && bytes[q] <= '9') {
        // Eighteen digits always fit a qint64, whose maximum has nineteen. A longer number gives
        // nothing rather than a cut-off id that could match another record.
        if (digits >= 18)
            return std::nullopt; // beyond what a 64-bit id can hold safely
        value = value * 10 + (bytes[q] - '0');
        ++q;
        ++digits;
    }
    // No digit follows the key, as with null, an empty string or a negative number.
    if (digits == 0)
        return std::nullopt;
    return value;
}

std::optional<qint64> extractJsonlIntField(QStringView line)
{
    // The same search as _jsonlIntFieldInBytes, over UTF-16 text and with a fixed key; keep the
    // rules of the two alike.
    static const QString needle = QStringLiteral("\"stream_id\":");
    const qsizetype p = line.indexOf(needle);
    if (p < 0)
        return std::nullopt;
    qsizetype q = p + needle.size();
    if (q < line.size() && line[q] == u'"')
        ++q;
    qint64 value = 0;
    qsizetype digits = 0;
    while (q < line.size() && line[q] >= u'0' && line[q] <= u'9') {
        if (digits >= 18)
            return std::nullopt;
        value = value * 10 + (line[q].unicode() - u'0');
        ++q;
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    return value;
}

std::optional<QJsonObject> decodeCatalogJsonlLine(QStringView line)
{
    if (line.trimmed().isEmpty())
        return std::nullopt;
    return catalogReaderParseLine(line.toUtf8());
}

// ---------------------------------------------------------------- whole-file readers

QStringList readCatalogJsonlLines(const QString &path)
{
    QFile file;
    catalogReaderOpen(file, path);
    const QString text = catalogReaderStrictUtf8(file.readAll());
    QStringList lines;
    qsizetype a = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        // Unlike the line cutter, this keeps empty lines: "a\n\nb" gives "a", "" and "b".
        lines.append(text.mid(a, i - a));
        // Takes "\r\n" as one break; otherwise each such ending would add an empty line.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        a = i + 1;
    }
    // Adds a last line without a break; a text ending in a break gets no extra empty entry.
    if (a < text.size())
        lines.append(text.mid(a));
    return lines;
}

namespace {
void catalogReaderForEachLine(const QString &path, const CatalogJsonlLineCutter::Visit &visit, qint64 chunkSize)
{
    QFile file;
    catalogReaderOpen(file, path);
    CatalogJsonlLineCutter cutter(visit);
    // a small file needs no block-sized buffer (the loop reads on until the end either way)
    chunkSize = std::clamp<qint64>(file.size() + 1, 1, chunkSize);
    QByteArray chunk(chunkSize, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(chunk.data(), chunkSize);
        if (n < 0)
            throw FileSystemError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()), EIO);
        if (n == 0)
            break;
        // A visitor that returns true ends the read, and the carried rest is not visited.
        if (cutter.feed(chunk.constData(), n))
            return;
    }
    cutter.close();
}
} // namespace

void _forEachJsonlLine(const QString &path, const CatalogJsonlLineCutter::Visit &visit)
{
    catalogReaderForEachLine(path, visit, kCatalogReadChunk);
}

// Same visits and offsets as _forEachJsonlLine, with fewer and larger reads.
void _forEachJsonlLineInBlocks(const QString &path, const CatalogJsonlLineCutter::Visit &visit)
{
    catalogReaderForEachLine(path, visit, kCatalogReadBlock);
}

// Counts the non-blank lines in the first 64 KiB and scales by file size: 50 lines there in a 640
// KiB file give 50 * 10 + 1 = 501. A file that cannot be opened gives 0. Use the result as a hint,
// not as a count.
qsizetype estimateCatalogJsonlLineCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const qint64 size = file.size();
    const QByteArray head = file.read(kCatalogReadChunk);
    qsizetype lines = 0;
    CatalogJsonlLineCutter cutter([&lines](const char *bytes, qsizetype start, qsizetype end, qint64) {
        if (!std::all_of(bytes + start, bytes + end, catalogReaderIsBlankByte))
            ++lines;
        return false;
    });
    cutter.feed(head.constData(), head.size());
    // Only when the sample is the whole file is the carried rest a real last line; otherwise it is
    // a line cut by the sample's end and is left out.
    if (head.size() == size)
        cutter.close();
    // Also keeps the division below from dividing by zero.
    if (head.isEmpty())
        return 0;
    return qsizetype(double(size) * double(lines) / double(head.size())) + 1;
}

void readCatalogJsonlBatches(const QString &path, const CatalogBatchSink &onBatch)
{
    // A missing file is an empty catalogue here: the sink is not called and nothing is thrown.
    if (!QFile::exists(path))
        return;
    QFile file;
    catalogReaderOpen(file, path);
    QList<QJsonObject> batch;
    CatalogJsonlLineCutter cutter([&batch](const char *bytes, qsizetype start, qsizetype end, qint64) {
        // Blank lines and JSON values other than objects are skipped; a malformed line throws and
        // ends the read.
        if (auto record = _decodeJsonlLineBytes(bytes, start, end))
            batch.append(std::move(*record));
        return false;
    });
    QByteArray chunk(kCatalogReadChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(chunk.data(), kCatalogReadChunk);
        if (n < 0)
            throw FileSystemError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()), EIO);
        if (n == 0)
            break;
        cutter.feed(chunk.constData(), n);
        // One batch holds the objects whose lines ended in this chunk, so memory use does not grow
        // with the file. The exchange leaves an empty list for the cutter's visitor to fill again.
        // A sink returning false ends the read, and the line still carried is dropped.
        if (!batch.isEmpty() && !onBatch(std::exchange(batch, {})))
            return;
    }
    cutter.close();
    if (!batch.isEmpty())
        onBatch(std::move(batch));
}

QList<QJsonObject> readCatalogJsonl(const QString &path)
{
    QList<QJsonObject> all;
    readCatalogJsonlBatches(path, [&all](QList<QJsonObject> batch) {
        all.append(std::move(batch));
        return true;
    });
    return all;
}

QString catalogScoringSourcePath(const QString &canonicalPath, const QString &scoringPath)
{
    // Falls back to the canonical file when the scoring path is empty or no such file exists.
    return !scoringPath.isEmpty() && QFile::exists(scoringPath) ? scoringPath : canonicalPath;
}

void readCatalogScoringJsonlBatches(const QString &canonicalPath, const QString &scoringPath,
                                    const CatalogBatchSink &onBatch)
{
    readCatalogJsonlBatches(catalogScoringSourcePath(canonicalPath, scoringPath), onBatch);
}

QHash<qint64, QJsonObject> readCatalogJsonlByIds(const QString &path, const QString &key, const QSet<qint64> &ids)
{
    QHash<qint64, QJsonObject> result;
    if (ids.isEmpty() || !QFile::exists(path))
        return result;
    const QByteArray needle = '"' + key.toUtf8() + "\":";
    _forEachJsonlLine(path, [&](const char *bytes, qsizetype start, qsizetype end, qint64) {
        const auto id = _jsonlIntFieldInBytes(bytes, start, end, needle);
        // The id is read from the raw bytes, so only wanted lines are parsed. When an id occurs
        // twice, the first object found stays.
        if (!id || !ids.contains(*id) || result.contains(*id))
            return false;
        if (auto record = _decodeJsonlLineBytes(bytes, start, end))
            result.insert(*id, std::move(*record));
        // Stops once every wanted id has its object; ids the file lacks make it read to the end
        // and are absent from the result.
        return result.size() >= ids.size();
    });
    return result;
}

CatalogVariantIndex readCatalogVariantIndex(const QString &path)
{
    CatalogVariantIndex result;
    if (!QFile::exists(path))
        return result;
    // line by line: a whole file of JSON objects is several times the file's size
    _forEachJsonlLineInBlocks(path, [&result](const char *bytes, qsizetype start, qsizetype end, qint64) {
        const QByteArrayView raw(bytes + start, end - start);
        // Malformed UTF-8 throws, while a line that is not valid JSON or has no "v" array is
        // skipped below. This check must therefore come before the parse.
        if (!fw::decodeStrictUtf8Data(raw))
            throw CatalogReadError("malformed UTF-8 in a catalogue file");
        if (std::all_of(raw.begin(), raw.end(), catalogReaderIsBlankByte))
            return false;
        QJsonParseError error;
        const QJsonDocument doc = fw::parseJsonData(QByteArray::fromRawData(raw.data(), raw.size()), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            return false;
        const QJsonValue v = doc.object().value(QLatin1String("v"));
        if (!v.isArray())
            return false;
        QList<CatalogVariant> group;
        for (const QJsonValue &member : v.toArray()) {
            if (!member.isObject())
                continue;
            const QJsonObject object = member.toObject();
            const QJsonValue id = object.value(QLatin1String("id"));
            // A member without an id passes; one whose id is a string or null fails the whole
            // read.
            if (!id.isUndefined() && !id.isDouble())
                throw CatalogReadError("a variant member id is not a number");
            group.append(catalogVariantOf(object));
        }
        result.addGroup(group);
        return false;
    });
    // Runs once, after the last group has been added.
    result.finish();
    return result;
}

// ---------------------------------------------------------------- line index

CatalogJsonlLineIndex indexCatalogJsonlLines(const QString &path)
{
    static const QByteArray needle = QByteArrayLiteral("\"stream_id\":");
    struct Entry {
        qint64 id, start, end;
    };
    std::vector<Entry> entries;
    _forEachJsonlLine(path, [&entries](const char *bytes, qsizetype start, qsizetype end, qint64 offset) {
        // Stores positions in the file, not in the chunk. The end excludes the line break, so a
        // range holds exactly one record's text.
        if (const auto id = _jsonlIntFieldInBytes(bytes, start, end, needle))
            entries.push_back({*id, offset, offset + (end - start)});
        return false;
    });
    // rangesOf searches ids by bisection and needs them ascending; lines sharing an id stay in
    // file order.
    std::sort(entries.begin(), entries.end(),
              [](const Entry &a, const Entry &b) { return a.id != b.id ? a.id < b.id : a.start < b.start; });
    // Three parallel lists: the same position in each describes one line, so they must be filled
    // and ordered together.
    CatalogJsonlLineIndex index;
    index.ids.reserve(entries.size());
    index.starts.reserve(entries.size());
    index.ends.reserve(entries.size());
    for (const Entry &e : entries) {
        index.ids.push_back(e.id);
        index.starts.push_back(e.start);
        index.ends.push_back(e.end);
    }
    return index;
}

QList<CatalogJsonlRange> CatalogJsonlLineIndex::rangesOf(const QList<qint64> &wantedIds) const
{
    QList<CatalogJsonlRange> ranges;
    for (const qint64 id : wantedIds) {
        auto it = std::lower_bound(ids.begin(), ids.end(), id);
        // Yields every line with this id, and none for an id the index lacks. An id repeated in
        // wantedIds yields its ranges again.
        for (; it != ids.end() && *it == id; ++it) {
            const auto i = std::size_t(it - ids.begin());
            ranges.append({starts[i], ends[i], id});
        }
    }
    // File order lets readCatalogJsonlRanges seek forward only. The order of wantedIds is lost, so
    // each range carries its id.
    std::sort(ranges.begin(), ranges.end(),
              [](const CatalogJsonlRange &a, const CatalogJsonlRange &b) { return a.start < b.start; });
    return ranges;
}

QStringList readCatalogJsonlRanges(const QString &path, const QList<CatalogJsonlRange> &ranges)
{
    QStringList texts;
    if (ranges.isEmpty())
        return texts;
    QFile file;
    catalogReaderOpen(file, path);
    for (const CatalogJsonlRange &r : ranges) {
        if (!file.seek(r.start))
            throw FileSystemError(QStringLiteral("cannot seek %1").arg(path), EIO);
        const QByteArray bytes = file.read(r.end - r.start);
        // The file ends before the range does, so it is not the file the index was built from.
        // Ranges are valid only for an unchanged file.
        if (bytes.size() != r.end - r.start)
            throw FileSystemError(QStringLiteral("short read in %1").arg(path), EIO);
        // One text per range in the same order, so callers can pair them by position.
        texts.append(catalogReaderStrictUtf8(bytes));
    }
    return texts;
}

} // namespace tavoro
