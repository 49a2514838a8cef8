// Small EBML writer for hand-made Matroska fixtures.
#pragma once

#include "core/relay/ebml_reader.h"

#include <QByteArray>

#include <bit>
#include <cstdint>
#include <vector>

namespace tavoro::relay::testing {

inline QByteArray hexBytes(const char *hex) { return QByteArray::fromHex(hex); }

// Matroska IDs carry their length marker in their own leading bits, so the bytes go out unchanged
// once leading zero bytes are dropped: 0xA3 gives one byte, 0x1A45DFA3 four. The shift == 0 case
// makes ID 0 still yield one byte.
inline QByteArray ebmlId(std::int64_t id)
{
    QByteArray out;
    for (int shift = 24; shift >= 0; shift -= 8)
        if ((id >> shift) != 0 || shift == 0)
            out.append(char((id >> shift) & 0xFF));
    return out;
}

// A size of n bytes has 7n value bits, and all ones is reserved for "unknown", hence the - 1: 126
// fits one byte (FE), while 127 needs two (40 7F).
inline QByteArray ebmlSize(std::int64_t size)
{
    int length = 1;
    while (length < 8 && size >= (std::int64_t(1) << (7 * length)) - 1)
        ++length;
    QByteArray out(length, '\0');
    std::uint64_t v = std::uint64_t(size) | (std::uint64_t(1) << (7 * length));
    for (int i = length - 1; i >= 0; --i, v >>= 8)
        out[i] = char(v & 0xFF);
    return out;
}

inline QByteArray el(std::int64_t id, const QByteArray &data) { return ebmlId(id) + ebmlSize(data.size()) + data; }
inline QByteArray unknownSizeEl(std::int64_t id, const QByteArray &data) { return ebmlId(id) + QByteArray(1, '\xFF') + data; }

// The loop body runs before the test, so 0 is written as one zero byte; 1000 becomes 03 E8.
inline QByteArray uintEl(std::int64_t id, std::uint64_t v)
{
    QByteArray data;
    do {
        data.prepend(char(v & 0xFF));
        v >>= 8;
    } while (v);
    return el(id, data);
}

inline QByteArray floatEl(std::int64_t id, double v)
{
    QByteArray data(8, '\0');
    const auto bits = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        data[i] = char((bits >> (56 - 8 * i)) & 0xFF);
    return el(id, data);
}

inline QByteArray stringEl(std::int64_t id, const QByteArray &s) { return el(id, s); }

// A body handed out in fixed pieces, as an HTTP transfer would.
class VectorChunkSource : public ChunkSource {
public:
    // The piece must be positive: with 0, m_at would never advance and empty chunks would come
    // without end.
    VectorChunkSource(const QByteArray &body, qsizetype piece) : m_body(body), m_piece(piece) {}
    std::optional<QByteArray> nextChunk() override
    {
        if (m_cancelled || m_at >= m_body.size())
            return std::nullopt;
        QByteArray chunk = m_body.mid(m_at, m_piece);
        m_at += chunk.size();
        return chunk;
    }
    void cancel() override { m_cancelled = true; }
    bool cancelled() const { return m_cancelled; }
    // Counts bytes handed out, including those the reader has buffered but not yet used.
    qsizetype consumed() const { return m_at; }

private:
    QByteArray m_body;
    qsizetype m_piece;
    qsizetype m_at{0};
    bool m_cancelled{false};
};

} // namespace tavoro::relay::testing
