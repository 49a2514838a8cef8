// What the relay's packagers read from: ranged opens of the source, byte ranges and its size.
// The upstream reader serves it over HTTP; a local file serves it for tests and measurements.
#pragma once

#include "core/relay/ebml_reader.h"

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace tavoro::relay {

// The source could not be read where a packager needed it; the relay answers 502.
class RelayUpstreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct UpstreamResponse {
    int status{0};
    QList<std::pair<QByteArray, QByteArray>> headers; // names in lower case
    std::unique_ptr<ChunkSource> body;                // read to the end, or cancel
    QUrl finalUrl;

    std::optional<QByteArray> header(const QByteArray &lowerName) const
    {
        for (const auto &[name, value] : headers)
            if (name == lowerName)
                return value;
        return std::nullopt;
    }
};

class RelaySource {
public:
    virtual ~RelaySource() = default;
    // The source (or another URL) with an optional Range header value; throws on failure.
    virtual UpstreamResponse open(const std::optional<QByteArray> &range, const std::optional<QUrl> &url = std::nullopt) = 0;
    // Exactly the asked bytes from start (fewer at the end of the source), or none.
    virtual std::optional<QByteArray> readRange(std::int64_t start, std::int64_t length) = 0;
    virtual std::optional<std::int64_t> totalBytes() = 0;
};

// A local file as a source: ranges are served from disk in bounded chunks.
class RelayFileSource : public RelaySource {
public:
    explicit RelayFileSource(QString path, qsizetype chunkBytes = 256 * 1024);
    UpstreamResponse open(const std::optional<QByteArray> &range, const std::optional<QUrl> &url = std::nullopt) override;
    std::optional<QByteArray> readRange(std::int64_t start, std::int64_t length) override;
    std::optional<std::int64_t> totalBytes() override;

private:
    QString m_path;
    qsizetype m_chunkBytes;
};

// Bytes in memory as a source, for tests and fuzzing; answers ranges as a server that honours them.
class RelayMemorySource : public RelaySource {
public:
    explicit RelayMemorySource(QByteArray bytes, qsizetype chunkBytes = 64 * 1024)
        : m_bytes(std::move(bytes)), m_chunkBytes(chunkBytes) {}
    UpstreamResponse open(const std::optional<QByteArray> &range, const std::optional<QUrl> &url = std::nullopt) override;
    std::optional<QByteArray> readRange(std::int64_t start, std::int64_t length) override;
    std::optional<std::int64_t> totalBytes() override { return m_bytes.size(); }

private:
    QByteArray m_bytes;
    qsizetype m_chunkBytes;
};

// "bytes=a-b" or "bytes=a-" as (first, last or none); none for any other form.
std::optional<std::pair<std::int64_t, std::optional<std::int64_t>>> parseByteRange(const QByteArray &value);

} // namespace tavoro::relay
