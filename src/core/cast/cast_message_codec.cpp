/*
 * Translates between Cast messages and bytes in both directions. Outgoing text fields are encoded
 * as protobuf, then framed with a length. Incoming bytes go to CastFrameReader::append, next()
 * cuts out one frame body at a time, decode turns a body into a CastMessage, and payloadJson
 * parses its text. The reader keeps its buffer, read offset and failure flag between calls; the
 * rest holds no state.
 */
#include "cast_message_codec.h"

#include "framework/utf8_data.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QtEndian>

#include <cstdint>

namespace tavoro::cast {

namespace {

constexpr int kWireVarint = 0;
constexpr int kWireLengthDelimited = 2;

// Writes seven bits per byte, lowest group first, with the high bit set on all but the last byte:
// 300 becomes AC 02.
void writeVarint(QByteArray &out, std::uint64_t value)
{
    while (value > 127) {
        out.append(char((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.append(char(value));
}

// The value written is always zero, which is what both callers need; field 1 comes out as 08 00.
void writeVarintField(QByteArray &out, int field)
{
    writeVarint(out, std::uint64_t(field) << 3 | kWireVarint);
    out.append('\0');
}

void writeStringField(QByteArray &out, int field, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    writeVarint(out, std::uint64_t(field) * 8 + kWireLengthDelimited);
    // The length counts UTF-8 bytes, not QString characters, so it has to be taken after the
    // conversion.
    writeVarint(out, std::uint64_t(utf8.size()));
    out.append(utf8);
}

// Stops after the first byte without the continuation bit or at the end; groups past 63 bits
// contribute nothing.
std::uint64_t readVarint(QByteArrayView bytes, qsizetype &index)
{
    std::uint64_t value = 0;
    int shift = 0;
    while (index < bytes.size()) {
        const auto b = std::uint8_t(bytes[index++]);
        if (shift <= 63)
            value |= std::uint64_t(b & 0x7F) << shift;
        shift += 7;
        if (!(b & 0x80))
            break;
    }
    return value;
}

QString strictText(QByteArrayView bytes, const char *field)
{
    // Malformed bytes are refused here, where a lenient conversion would put replacement
    // characters into an identifier or payload.
    auto text = fw::decodeStrictUtf8Data(bytes);
    if (!text)
        throw CastFormatError(std::string("Cast message field is not UTF-8: ") + field);
    return *text;
}

}  // namespace

std::optional<QVariantMap> CastMessage::payloadJson() const
{
    QJsonParseError error;
    const QJsonDocument doc = fw::parseJsonData(payloadUtf8.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object().toVariantMap();
}

QByteArray CastMessageCodec::encode(const QString &sourceId, const QString &destinationId,
                                    const QString &nameSpace, const QString &payloadUtf8)
{
    QByteArray out;
    writeVarintField(out, 1);  // protocol version CASTV2_1_0
    writeStringField(out, 2, sourceId);
    writeStringField(out, 3, destinationId);
    writeStringField(out, 4, nameSpace);
    writeVarintField(out, 5);  // payload type STRING
    writeStringField(out, 6, payloadUtf8);
    return out;
}

CastMessage CastMessageCodec::decode(QByteArrayView bytes)
{
    CastMessage m;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const std::uint64_t key = readVarint(bytes, i);
        const int wire = int(key & 7);
        if (wire == kWireVarint) {
            // The value is read just to move past it, so the protocol version and payload type of
            // an incoming message are not checked.
            readVarint(bytes, i);
            continue;
        }
        // The size of a field with another wire type is not known here, so there is no way to find
        // the next key.
        if (wire != kWireLengthDelimited)
            break;
        const std::uint64_t length = readVarint(bytes, i);
        // Compared as unsigned before the narrowing cast, so a huge length cannot turn negative
        // and pass.
        if (length > std::uint64_t(bytes.size() - i))
            break;
        const QByteArrayView value = bytes.sliced(i, qsizetype(length));
        i += qsizetype(length);
        // The low three key bits are the wire type and the rest the field number: key 0x12 is 18,
        // so field 2, wire type 2. A repeated field overwrites the earlier value, and unknown
        // fields are skipped.
        switch (key >> 3) {
        case 2: m.sourceId = strictText(value, "source"); break;
        case 3: m.destinationId = strictText(value, "destination"); break;
        case 4: m.nameSpace = strictText(value, "namespace"); break;
        case 6: m.payloadUtf8 = strictText(value, "payload"); break;
        default: break;
        }
    }
    return m;
}

QByteArray CastMessageCodec::frame(const QByteArray &message)
{
    QByteArray out(4, '\0');
    qToBigEndian(quint32(message.size()), out.data());
    return out + message;
}

void CastFrameReader::append(QByteArrayView bytes)
{
    if (m_failed)
        return;
    // drop consumed bytes before growing, so a long session does not keep its whole history
    if (m_offset > 0 && m_offset == m_buffer.size()) {
        m_buffer.clear();
        m_offset = 0;
    } else if (m_offset > kMaxFrameBytes) {
        // Compacting only past this threshold avoids shifting the buffer for every small frame.
        m_buffer.remove(0, m_offset);
        m_offset = 0;
    }
    m_buffer.append(bytes);
}

std::optional<QByteArray> CastFrameReader::next()
{
    if (m_failed || buffered() < 4)
        return std::nullopt;
    const auto length = qFromBigEndian<quint32>(m_buffer.constData() + m_offset);
    // The announced length is judged before waiting for the body, so an oversized frame is never
    // collected. Exactly kMaxFrameBytes still passes.
    if (length > quint32(kMaxFrameBytes)) {
        m_failed = true;
        m_buffer.clear();
        m_offset = 0;
        return std::nullopt;
    }
    // The offset stays on the prefix until the whole body is there, so a later call reads the same
    // length again.
    if (buffered() - 4 < qsizetype(length))
        return std::nullopt;
    // A zero length gives an empty body inside a filled optional, so callers must test the
    // optional and not the array. One append may complete several frames, hence next() is to be
    // repeated until it returns none.
    QByteArray body = m_buffer.mid(m_offset + 4, qsizetype(length));
    m_offset += 4 + qsizetype(length);
    return body;
}

}  // namespace tavoro::cast
