// EBML (RFC 8794) at the element level: headers, sizes and values in a buffer, and a forward
// reader over a streamed body that holds only the bytes not yet consumed.
#pragma once

#include "core/relay/relay_bytes.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace tavoro::relay {

struct EbmlHeader {
    std::int64_t elementId{0};            // raw big-endian ID bytes, marker bit included
    std::optional<std::int64_t> dataSize; // none: unknown size
    int headerLength{0};                  // ID length + size length
};

struct EbmlSize {
    std::optional<std::int64_t> value; // none: all value bits set
    int length{0};
};

struct EbmlChild {
    EbmlHeader header;
    qsizetype dataOffset{0};
};

// Length of the variable-length integer that starts with this byte; 0 for a zero byte.
int ebmlVintLength(std::uint8_t first);

// Throws RelayFormatError "Invalid EBML size", RelayRangeError past the buffer.
EbmlSize readEbmlSize(const QByteArray &b, qsizetype pos);
// None when the buffer ends inside the header; throws on an invalid ID or size length.
std::optional<EbmlHeader> readEbmlHeader(const QByteArray &b, qsizetype pos);
// ISO 8859-1 text cut at the first zero byte.
QString readEbmlString(const QByteArray &b, qsizetype offset, qsizetype length);
std::uint64_t readEbmlUint(const QByteArray &b, qsizetype offset, qsizetype length);
double readEbmlFloat(const QByteArray &b, qsizetype offset, qsizetype length);

// Sibling elements from start up to end (bounded by the buffer), one at a time: stops at the
// limit, at a header cut off by the buffer's end, and after a child of unknown size. A child
// whose data runs past the limit is still given; its caller decides.
class EbmlChildWalk {
public:
    EbmlChildWalk(const QByteArray &b, qsizetype start, qsizetype end);
    std::optional<EbmlChild> next();

private:
    const QByteArray &m_bytes;
    qsizetype m_pos;
    qsizetype m_limit;
    bool m_done{false};
};

// A body that arrives in chunks, pulled by its reader.
class ChunkSource {
public:
    virtual ~ChunkSource() = default;
    // The next chunk, or none at the end of the body; throws when the transfer fails.
    virtual std::optional<QByteArray> nextChunk() = 0;
    // Abandons the rest of the body.
    virtual void cancel() = 0;
};

// Walks a streamed body element by element. Holds only unconsumed bytes and the current chunk;
// skipped data is passed over without being kept. The end of the body is not an error.
class EbmlStreamReader {
public:
    // An element bigger than this is not read whole: no Matroska block comes near it, and a
    // damaged size must not make the reader buffer the rest of the file.
    static constexpr qsizetype kMaxRead = 64 * 1024 * 1024;

    explicit EbmlStreamReader(ChunkSource &source) : m_source(source) {}

    std::optional<EbmlHeader> readHeader();
    std::optional<QByteArray> read(std::int64_t count);
    bool skip(std::int64_t count);
    void cancel();

    qsizetype bufferedBytes() const { return m_buffer.size(); }

private:
    bool fill(qsizetype count);
    qsizetype available() const { return m_buffer.size() - m_pos; }

    ChunkSource &m_source;
    QByteArray m_buffer;
    qsizetype m_pos{0};
    bool m_ended{false};
};

} // namespace tavoro::relay
