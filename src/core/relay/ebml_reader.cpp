/*
 * Decodes EBML headers and values, either from a complete buffer or from a body that arrives in
 * chunks. The buffer functions take explicit offsets, and EbmlChildWalk uses them to step from one
 * sibling to the next. EbmlStreamReader gathers enough bytes for a header, hands them to the same
 * header parser, and leaves the element's data for the caller to read or skip before asking for
 * the next header. Running out of bytes in a header gives none, while an impossible length throws.
 */
#include "core/relay/ebml_reader.h"

#include <bit>
#include <cstring>

namespace tavoro::relay {

int ebmlVintLength(std::uint8_t first)
{
    // The count of leading zero bits plus one is the length: 0x81 gives 1, and 0x1A (00011010)
    // gives 4.
    return first == 0 ? 0 : std::countl_zero(first) + 1;
}

EbmlSize readEbmlSize(const QByteArray &b, qsizetype pos)
{
    const std::uint8_t first = checkedByteAt(b, pos);
    const int length = ebmlVintLength(first);
    if (length == 0)
        throw RelayFormatError("Invalid EBML size");
    // Clears the length marker from the first byte. For 0x40 0x02 the length is 2, the mask 0x3F
    // and the value 2. With length 8 the first byte holds no value bits, so the mask is 0 and
    // allOnes depends on the other seven bytes.
    const std::uint8_t mask = length == 8 ? 0 : std::uint8_t(0xFF >> length);
    std::uint64_t value = first & mask;
    bool allOnes = (first & mask) == mask;
    for (int i = 1; i < length; ++i) {
        const std::uint8_t next = checkedByteAt(b, pos + i);
        value = (value << 8) | next;
        allOnes = allOnes && next == 0xFF;
    }
    EbmlSize size;
    size.length = length;
    // A single 0xFF has all seven value bits set, so the value stays empty, which means unknown
    // size and not 127.
    if (!allOnes)
        size.value = std::int64_t(value);
    return size;
}

std::optional<EbmlHeader> readEbmlHeader(const QByteArray &b, qsizetype pos)
{
    if (pos < 0 || pos >= b.size())
        return std::nullopt;
    const int idLength = ebmlVintLength(byteAt(b, pos));
    if (idLength == 0 || idLength > 4)
        throw RelayFormatError("Invalid EBML ID");
    // Equality is also too short, because at least one size byte must follow the ID.
    if (pos + idLength >= b.size())
        return std::nullopt;
    const int sizeLength = ebmlVintLength(byteAt(b, pos + idLength));
    if (sizeLength == 0)
        throw RelayFormatError("Invalid EBML size");
    if (pos + idLength + sizeLength > b.size())
        return std::nullopt;
    EbmlHeader header;
    for (int i = 0; i < idLength; ++i)
        header.elementId = (header.elementId << 8) | byteAt(b, pos + i);
    header.dataSize = readEbmlSize(b, pos + idLength).value;
    header.headerLength = idLength + sizeLength;
    return header;
}

static void checkRange(const QByteArray &b, qsizetype offset, qsizetype length)
{
    // Written as a subtraction so that offset + length cannot overflow. The earlier test of offset
    // keeps the difference from going negative.
    if (offset < 0 || length < 0 || offset > b.size() || length > b.size() - offset)
        throw RelayRangeError("element data past the end of the bytes");
}

QString readEbmlString(const QByteArray &b, qsizetype offset, qsizetype length)
{
    checkRange(b, offset, length);
    const char *data = b.constData() + offset;
    const void *zero = std::memchr(data, 0, size_t(length));
    const qsizetype n = zero ? static_cast<const char *>(zero) - data : length;
    return QString::fromLatin1(data, n);
}

std::uint64_t readEbmlUint(const QByteArray &b, qsizetype offset, qsizetype length)
{
    checkRange(b, offset, length);
    std::uint64_t value = 0;
    // Big-endian: the bytes 0x01 0x00 give 256. A length of zero gives 0, and past eight bytes the
    // highest ones are shifted out.
    for (qsizetype i = 0; i < length; ++i)
        value = (value << 8) | byteAt(b, offset + i);
    return value;
}

double readEbmlFloat(const QByteArray &b, qsizetype offset, qsizetype length)
{
    if (length == 4) {
        const auto bits = std::uint32_t(readEbmlUint(b, offset, 4));
        return double(std::bit_cast<float>(bits));
    }
    checkRange(b, offset, 8);
    return std::bit_cast<double>(readEbmlUint(b, offset, 8));
}

// The walk keeps a reference to the buffer, so the buffer must outlive it.
EbmlChildWalk::EbmlChildWalk(const QByteArray &b, qsizetype start, qsizetype end)
    : m_bytes(b), m_pos(start), m_limit(std::min(end, b.size()))
{
}

std::optional<EbmlChild> EbmlChildWalk::next()
{
    if (m_done || m_pos < 0 || m_pos >= m_limit)
        return std::nullopt;
    const auto header = readEbmlHeader(m_bytes, m_pos);
    if (!header) {
        m_done = true;
        return std::nullopt;
    }
    EbmlChild child{*header, m_pos + header->headerLength};
    if (!header->dataSize)
        m_done = true;
    else if (*header->dataSize > m_limit - child.dataOffset)
        m_pos = m_limit; // runs past the limit: nothing can follow it
    else
        m_pos = child.dataOffset + *header->dataSize;
    return child;
}

// Pulls chunks until count unread bytes are held. On false the bytes already gathered stay unread.
// It may move the buffer's contents and reset m_pos, so positions must be worked out again after
// each call.
bool EbmlStreamReader::fill(qsizetype count)
{
    while (available() < count) {
        if (m_ended)
            return false;
        std::optional<QByteArray> chunk = m_source.nextChunk();
        if (!chunk) {
            m_ended = true;
            return false;
        }
        // drop consumed bytes before growing, so the buffer holds only what is still unread
        if (m_pos > 0) {
            m_buffer.remove(0, m_pos);
            m_pos = 0;
        }
        if (m_buffer.isEmpty())
            m_buffer = std::move(*chunk);
        else
            m_buffer.append(*chunk);
    }
    return true;
}

std::optional<EbmlHeader> EbmlStreamReader::readHeader()
{
    if (!fill(1))
        return std::nullopt;
    const int idLength = ebmlVintLength(byteAt(m_buffer, m_pos));
    if (idLength == 0 || idLength > 4)
        throw RelayFormatError("Invalid EBML ID");
    if (!fill(idLength + 1))
        return std::nullopt;
    const int sizeLength = ebmlVintLength(byteAt(m_buffer, m_pos + idLength));
    if (sizeLength == 0)
        throw RelayFormatError("Invalid EBML size");
    // m_pos moves only after the whole header is present, so a header cut off by the end of the
    // body consumes nothing.
    if (!fill(idLength + sizeLength))
        return std::nullopt;
    auto header = readEbmlHeader(m_buffer, m_pos);
    if (!header)
        return std::nullopt;
    m_pos += header->headerLength;
    return header;
}

std::optional<QByteArray> EbmlStreamReader::read(std::int64_t count)
{
    if (count < 0)
        return std::nullopt;
    // Tested before fill, so a damaged size is refused without pulling any chunk for it.
    if (count > kMaxRead)
        throw RelayFormatError("EBML element too large");
    if (!fill(qsizetype(count)))
        return std::nullopt;
    QByteArray out = m_buffer.mid(m_pos, qsizetype(count));
    m_pos += qsizetype(count);
    return out;
}

bool EbmlStreamReader::skip(std::int64_t count)
{
    while (count > 0) {
        if (available() == 0) {
            // With the used-up chunk dropped first, fill moves the next one in without appending,
            // and a long skip holds one chunk at a time.
            m_buffer.clear();
            m_pos = 0;
            if (!fill(1))
                return false;
        }
        const qsizetype step = qsizetype(std::min<std::int64_t>(count, available()));
        m_pos += step;
        count -= step;
    }
    return true;
}

void EbmlStreamReader::cancel()
{
    m_source.cancel();
    m_buffer.clear();
    m_pos = 0;
    // Makes a later fill report the end instead of asking the cancelled source for more.
    m_ended = true;
}

} // namespace tavoro::relay
