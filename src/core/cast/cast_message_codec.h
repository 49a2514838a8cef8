// The Cast v2 channel message (the protocol's protobuf CastMessage, the part a sender with text
// payloads needs), its hand-written encoder and decoder, and the length-prefixed frame reader.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <stdexcept>

namespace tavoro::cast {

struct CastMessage {
    QString sourceId;
    QString destinationId;
    QString nameSpace;  // "namespace" is a keyword
    QString payloadUtf8;

    // None unless the payload is a JSON object.
    std::optional<QVariantMap> payloadJson() const;
};

// A text field that is not strict UTF-8.
class CastFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace CastMessageCodec {
// The message bytes without the length prefix.
QByteArray encode(const QString &sourceId, const QString &destinationId, const QString &nameSpace,
                  const QString &payloadUtf8);
// One frame body. A truncated field or an unknown wire type ends decoding with the fields read
// so far; malformed UTF-8 in a text field throws CastFormatError.
CastMessage decode(QByteArrayView bytes);
// The 4-byte big-endian length and the message.
QByteArray frame(const QByteArray &message);
}  // namespace CastMessageCodec

// Cuts a TLS byte stream into frame bodies. A frame longer than kMaxFrameBytes poisons the
// reader: a peer that announces one is not speaking the protocol and the connection is dropped.
class CastFrameReader {
public:
    static constexpr qsizetype kMaxFrameBytes = 64 * 1024;

    void append(QByteArrayView bytes);
    // The next complete frame body, or none when more bytes are needed or the reader failed.
    std::optional<QByteArray> next();
    bool failed() const { return m_failed; }
    qsizetype buffered() const { return m_buffer.size() - m_offset; }

private:
    QByteArray m_buffer;
    qsizetype m_offset{0};
    bool m_failed{false};
};

}  // namespace tavoro::cast
