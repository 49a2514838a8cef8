/*
 * Serves bytes from a local file or from memory in the form of an upstream response, so that
 * readers can treat them like a remote source. Opening works out the status, the headers and an
 * inclusive first and last byte, then hands a chunk source limited to that span to the caller.
 * Ranged reads bypass this and return the bytes directly.
 */
#include "core/relay/relay_source.h"

#include <QFile>
#include <QFileInfo>

namespace tavoro::relay {

namespace {

class FileChunkSource : public ChunkSource {
public:
    // A file that cannot be opened or positioned leaves nothing to read, so the failure shows up
    // as a body that ends at once.
    FileChunkSource(const QString &path, std::int64_t start, std::int64_t length, qsizetype chunk)
        : m_file(path), m_left(length), m_chunk(chunk)
    {
        if (!m_file.open(QIODevice::ReadOnly) || !m_file.seek(start))
            m_left = 0;
    }
    std::optional<QByteArray> nextChunk() override
    {
        if (m_left <= 0)
            return std::nullopt;
        // The last chunk is cut to what remains of the span. An empty read, from an error or a
        // file that has become shorter, ends the body early.
        QByteArray chunk = m_file.read(std::min<std::int64_t>(m_chunk, m_left));
        if (chunk.isEmpty())
            return std::nullopt;
        m_left -= chunk.size();
        return chunk;
    }
    void cancel() override { m_left = 0; }

private:
    QFile m_file;
    std::int64_t m_left;
    qsizetype m_chunk;
};

class MemoryChunkSource : public ChunkSource {
public:
    MemoryChunkSource(QByteArray bytes, qsizetype chunk) : m_bytes(std::move(bytes)), m_chunk(chunk) {}
    std::optional<QByteArray> nextChunk() override
    {
        if (m_at >= m_bytes.size())
            return std::nullopt;
        QByteArray out = m_bytes.mid(m_at, m_chunk);
        m_at += out.size();
        return out;
    }
    void cancel() override { m_at = m_bytes.size(); }

private:
    QByteArray m_bytes;
    qsizetype m_chunk;
    qsizetype m_at{0};
};

} // namespace

UpstreamResponse RelayMemorySource::open(const std::optional<QByteArray> &range, const std::optional<QUrl> &url)
{
    UpstreamResponse r;
    r.finalUrl = url.value_or(QUrl());
    // The memory holds a single resource, so a request for any other URL is answered with 404.
    if (url) {
        r.status = 404;
        r.body = std::make_unique<MemoryChunkSource>(QByteArray(), m_chunkBytes);
        return r;
    }
    const std::int64_t size = m_bytes.size();
    std::int64_t first = 0, last = size - 1;
    r.status = 200;
    if (range) {
        const auto asked = parseByteRange(*range);
        // A range that cannot be parsed or that starts at or past the end gives 416. Empty content
        // therefore refuses any range, while a plain open returns 200 with length 0.
        if (!asked || asked->first >= size) {
            r.status = 416;
            r.body = std::make_unique<MemoryChunkSource>(QByteArray(), m_chunkBytes);
            return r;
        }
        first = asked->first;
        // An open or overlong end is cut to the last byte: with 1000 bytes, bytes=900-2000 becomes
        // 900-999 and a length of 100.
        last = std::min(asked->second.value_or(size - 1), size - 1);
        r.status = 206;
        r.headers.append({"content-range", "bytes " + QByteArray::number(first) + "-" + QByteArray::number(last) + "/" + QByteArray::number(size)});
    }
    r.headers.append({"content-length", QByteArray::number(last - first + 1)});
    r.body = std::make_unique<MemoryChunkSource>(m_bytes.mid(qsizetype(first), qsizetype(last - first + 1)), m_chunkBytes);
    return r;
}

std::optional<QByteArray> RelayMemorySource::readRange(std::int64_t start, std::int64_t length)
{
    if (start < 0 || length <= 0 || start >= m_bytes.size())
        return std::nullopt;
    // Subtracting start from the size, rather than adding length to start, cannot overflow. With
    // 1000 bytes, 64 asked for at 990 return 10.
    return m_bytes.mid(qsizetype(start), qsizetype(std::min<std::int64_t>(length, m_bytes.size() - start)));
}

// Accepts one range with an explicit start, as in bytes=5-9 or bytes=5-; the second form leaves
// the end empty for the caller to fill in. Both ends are inclusive.
std::optional<std::pair<std::int64_t, std::optional<std::int64_t>>> parseByteRange(const QByteArray &value)
{
    const QByteArray v = value.trimmed();
    if (!v.startsWith("bytes="))
        return std::nullopt;
    const QByteArray spec = v.mid(6);
    const qsizetype dash = spec.indexOf('-');
    // A dash at position 0 is the suffix form, such as bytes=-500, which is refused along with
    // lists of ranges.
    if (dash <= 0 || spec.contains(','))
        return std::nullopt;
    bool ok = false;
    const std::int64_t first = spec.left(dash).toLongLong(&ok);
    if (!ok || first < 0)
        return std::nullopt;
    const QByteArray lastText = spec.mid(dash + 1);
    if (lastText.isEmpty())
        return std::pair{first, std::optional<std::int64_t>()};
    const std::int64_t last = lastText.toLongLong(&ok);
    // An end that is not a number, does not fit 64 bits or lies before the start makes the whole
    // range invalid.
    if (!ok || last < first)
        return std::nullopt;
    return std::pair{first, std::optional<std::int64_t>(last)};
}

RelayFileSource::RelayFileSource(QString path, qsizetype chunkBytes) : m_path(std::move(path)), m_chunkBytes(chunkBytes) {}

UpstreamResponse RelayFileSource::open(const std::optional<QByteArray> &range, const std::optional<QUrl> &url)
{
    UpstreamResponse r;
    r.finalUrl = url.value_or(QUrl::fromLocalFile(m_path));
    // A given URL replaces the configured path. One without the file scheme converts to an empty
    // path and ends in the 404 below.
    const QString path = url ? url->toLocalFile() : m_path;
    const QFileInfo info(path);
    if (!info.isFile()) {
        r.status = 404;
        r.body = std::make_unique<FileChunkSource>(path, 0, 0, m_chunkBytes);
        return r;
    }
    // The size is taken once here, so the headers and the span agree with each other even if the
    // file changes later.
    const std::int64_t size = info.size();
    std::int64_t first = 0, last = size - 1;
    r.status = 200;
    if (range) {
        const auto asked = parseByteRange(*range);
        if (!asked || asked->first >= size) {
            r.status = 416;
            r.headers.append({"content-range", "bytes */" + QByteArray::number(size)});
            r.body = std::make_unique<FileChunkSource>(path, 0, 0, m_chunkBytes);
            return r;
        }
        first = asked->first;
        last = std::min(asked->second.value_or(size - 1), size - 1);
        r.status = 206;
        r.headers.append({"content-range", "bytes " + QByteArray::number(first) + "-" + QByteArray::number(last) + "/" + QByteArray::number(size)});
    }
    r.headers.append({"content-length", QByteArray::number(last - first + 1)});
    r.body = std::make_unique<FileChunkSource>(path, first, last - first + 1, m_chunkBytes);
    return r;
}

// Opens its own handle on each call, so reads do not disturb each other's position or that of an
// open body. Near the end of the file fewer bytes than asked for come back; nothing readable gives
// an empty optional.
std::optional<QByteArray> RelayFileSource::readRange(std::int64_t start, std::int64_t length)
{
    QFile file(m_path);
    if (length <= 0 || start < 0 || !file.open(QIODevice::ReadOnly) || start >= file.size() || !file.seek(start))
        return std::nullopt;
    QByteArray bytes = file.read(length);
    if (bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

// An empty file gives 0, while a missing path or a directory gives no value.
std::optional<std::int64_t> RelayFileSource::totalBytes()
{
    const QFileInfo info(m_path);
    if (!info.isFile())
        return std::nullopt;
    return info.size();
}

} // namespace tavoro::relay
