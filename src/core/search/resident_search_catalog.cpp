/*
 * Turns one index file of JSON lines into search keys, a word index and line positions, and
 * decodes a record again only when entry() is asked for it. load() and fromBytes() cut the input
 * into lines and pass each to add(), which filters it and appends to lists that share one position
 * per kept record. finish() comes after the last add(), because the word index is built from the
 * complete keys.
 */
#include "resident_search_catalog.h"

#include "core/models/title_normalization.h"

#include <QFile>
#include <QJsonDocument>
#include <QLoggingCategory>

#include <algorithm>
#include <limits>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcHomeSearch, "tavoro.search")

namespace tavoro {

const std::optional<QString> &SearchIndexConfig::indexPath(const QString &kind) const
{
    return kind == searchkind::movies ? moviesIndexPath : kind == searchkind::series ? seriesIndexPath : liveIndexPath;
}

const QStringList &SearchIndexConfig::hiddenCategoryIds(const QString &kind) const
{
    return kind == searchkind::movies   ? hiddenMovieCategoryIds
           : kind == searchkind::series ? hiddenSeriesCategoryIds
                                        : hiddenLiveCategoryIds;
}

QString searchValueText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // A whole number is written without a fraction, so a category id stored as 12 and one
        // stored as "12" both compare as "12".
        if (d == double(qint64(d)))
            return QString::number(qint64(d));
        return QString::number(d);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return QString();
    }
}

QString searchKeyOfRecord(const QJsonObject &record, bool vod)
{
    const QJsonValue st = record.value(QLatin1String("st"));
    // A stored "st" is used as it stands, even when empty; only an absent or null one makes the
    // key be computed here.
    if (!st.isUndefined() && !st.isNull())
        return searchValueText(st);
    QString name = searchValueText(record.value(QLatin1String("name")));
    if (vod) {
        name = name.trimmed();
        const QString clean = normalizeVodTitle(name).title.trimmed();
        // If cleaning turns the name "XX Foo" into "Foo", the text to normalise is "Foo XX Foo",
        // so both spellings can be found. An empty clean title leaves the name alone.
        if (!clean.isEmpty() && clean != name)
            name = clean + QLatin1Char(' ') + name;
    }
    return fuzzy::normalize(name);
}

void ResidentSearchCatalog::add(QByteArrayView line, qint64 offset, const QSet<QString> &hidden, bool vod)
{
    // Blank lines are dropped without being counted as bad, which lets load() treat "\r\n" as two
    // line ends.
    if (line.trimmed().isEmpty())
        return;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        ++m_skippedLines;
        return;
    }
    const QJsonObject record = doc.object();
    if (!hidden.isEmpty()) {
        const QJsonValue category = record.value(QLatin1String("category_id"));
        // A record without category_id is kept whatever is hidden. Hidden records are left out on
        // purpose, so they do not add to m_skippedLines.
        if (!category.isUndefined() && hidden.contains(searchValueText(category)))
            return;
    }
    // the block's offsets are 32-bit; what does not fit is left out rather than wrapped
    if (m_keptBytes + line.size() > qint64(std::numeric_limits<quint32>::max())) {
        ++m_skippedLines;
        return;
    }
    // Every early return lies above this point: the key, the start and the size are appended
    // together, or position i would name different records in m_keys and m_lineStarts.
    m_keys.appendNormalized(searchKeyOfRecord(record, vod));
    m_keptBytes += line.size();
    if (m_file) {
        m_lineStarts.push_back(offset);
    } else {
        m_lineStarts.push_back(m_lineBytes.size());
        m_lineBytes.append(line.data(), line.size());
    }
    m_lineSizes.push_back(quint32(line.size()));
}

void ResidentSearchCatalog::finish()
{
    m_keys.finishAppending();
    m_words = SearchWordIndex::build(m_keys);
}

ResidentSearchCatalog ResidentSearchCatalog::fromBytes(const QByteArray &bytes, const QSet<QString> &hiddenCategoryIds, bool vod)
{
    ResidentSearchCatalog catalog;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        catalog.add(QByteArrayView(bytes.constData() + start, end - start), 0, hiddenCategoryIds, vod);
        start = end + 1;
        // A "\r\n" pair is one break here: in "a\r\nb" the first line ends at 1 and the next
        // starts at 3.
        if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n')
            ++start;
    }
    catalog.finish();
    return catalog;
}

ResidentSearchCatalog ResidentSearchCatalog::load(const std::optional<QString> &path, const QSet<QString> &hiddenCategoryIds, bool vod)
{
    if (!path || path->isEmpty() || !QFile::exists(*path))
        return {};
    auto file = std::make_shared<QFile>(*path);
    // unbuffered: read in large blocks here, and records later one line each
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw SearchIndexReadError("search index cannot be opened: " + file->errorString().toStdString());
    ResidentSearchCatalog catalog;
    // Set before the first add(), which looks at m_file to decide between noting the offset and
    // copying the line.
    catalog.m_file = file;
    QByteArray carry;
    qint64 carryOffset = 0;
    constexpr qint64 kBlock = 1 << 20;
    while (true) {
        const qint64 readAt = file->pos();
        QByteArray block = file->read(kBlock);
        // An empty read means either the end of the file or a failure, and only error() tells them
        // apart. A failure throws away the partly filled catalogue.
        if (block.isEmpty()) {
            if (file->error() != QFileDevice::NoError)
                throw SearchIndexReadError("search index cannot be read: " + file->errorString().toStdString());
            break;
        }
        if (!carry.isEmpty())
            block.prepend(carry);
        // The carried bytes now stand before what was just read, so the block begins that much
        // earlier in the file: a read at 1048576 with 10 bytes carried gives 1048566.
        const qint64 blockOffset = readAt - carry.size();
        qsizetype start = 0;
        for (qsizetype i = 0; i < block.size(); ++i) {
            if (block[i] == '\n' || block[i] == '\r') {
                catalog.add(QByteArrayView(block.constData() + start, i - start), blockOffset + start, hiddenCategoryIds,
                            vod);
                start = i + 1;
            }
        }
        // The unfinished line at the block's end waits for the next read; its offset is kept for
        // the case that no further read follows.
        carry = block.mid(start);
        carryOffset = blockOffset + start;
    }
    // A last line without a line break is still a record.
    if (!carry.isEmpty())
        catalog.add(carry, carryOffset, hiddenCategoryIds, vod);
    catalog.finish();
    if (catalog.m_skippedLines > 0)
        qCWarning(lcHomeSearch) << "search index: skipped" << catalog.m_skippedLines << "bad lines";
    return catalog;
}

QJsonObject ResidentSearchCatalog::entry(qsizetype i) const
{
    if (i < 0 || i >= size())
        return {};
    const qint64 start = m_lineStarts[size_t(i)];
    const qint64 lineSize = m_lineSizes[size_t(i)];
    if (!m_file)
        return QJsonDocument::fromJson(QByteArray::fromRawData(m_lineBytes.constData() + start, qsizetype(lineSize))).object();
    // the file is replaced, never rewritten in place; one cut short since gives no record
    QByteArray line(qsizetype(lineSize), Qt::Uninitialized);
#ifdef Q_OS_UNIX
    // one call, and the file's position is left alone
    qint64 got = 0;
    // pread may deliver less than asked, so the rest is requested until the line is whole. An
    // interrupted call is repeated; an end of file or an error gives an empty record.
    while (got < lineSize) {
        const ssize_t n = ::pread(m_file->handle(), line.data() + got, size_t(lineSize - got), off_t(start + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return {};
        got += n;
    }
#else
    if (!m_file->seek(start) || m_file->read(line.data(), lineSize) != lineSize)
        return {};
#endif
    return QJsonDocument::fromJson(line).object();
}

} // namespace tavoro
