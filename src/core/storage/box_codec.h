// The byte encoding of box files: tagged values, keys, frames and registered record adapters.
#pragma once

#include "box_key.h"
#include "box_value.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <typeindex>

namespace tavoro {

namespace boxformat {
constexpr quint8 kTypeNull = 0;
constexpr quint8 kTypeInt = 1;
constexpr quint8 kTypeDouble = 2;
constexpr quint8 kTypeBool = 3;
constexpr quint8 kTypeText = 4;
constexpr quint8 kTypeBytes = 5;
constexpr quint8 kTypeIntList = 6;
constexpr quint8 kTypeDoubleList = 7;
constexpr quint8 kTypeBoolList = 8;
constexpr quint8 kTypeTextList = 9;
constexpr quint8 kTypeList = 10;
constexpr quint8 kTypeMap = 11;
constexpr quint8 kTypeRecordBase = 32;
constexpr quint8 kKeyNumber = 0;
constexpr quint8 kKeyText = 1;
constexpr int kMaxTextKeyBytes = 255;
constexpr quint32 kMinFrameLength = 8;
// Lists, maps and records nested deeper than this are refused on write and undecodable on read:
// reading and freeing a value recurse once per level.
constexpr int kMaxValueDepth = 512;
} // namespace boxformat

// Appends encoded values to a buffer; all integers little-endian.
class BoxWriter {
public:
    explicit BoxWriter(QByteArray &out) : m_out(out) {}

    void writeByte(quint8 b) { m_out.append(char(b)); }
    void writeUint32(quint32 v);
    void writeDouble(double v);
    void writeRaw(const char *data, qsizetype size) { m_out.append(data, size); }
    // 4-byte byte count, then UTF-8.
    void writeText(const QString &text);
    // Type byte, then payload; throws BoxError for a value nested deeper than kMaxValueDepth.
    void writeValue(const BoxValue &value);
    // Key kind byte, then the key; throws BoxError for a text key over 255 UTF-8 bytes or one
    // holding a lone surrogate (it would read back as another key).
    void writeKey(const BoxKey &key);

private:
    void writeNested(const BoxValue &value);

    QByteArray &m_out;
    int m_depth{0};
};

// Reads encoded values from a byte range; running out of bytes throws BoxDecodeError.
class BoxReader {
public:
    BoxReader(const char *data, qsizetype size) : m_pos(data), m_end(data + size) {}

    qsizetype remaining() const { return m_end - m_pos; }
    quint8 readByte();
    quint32 readUint32();
    double readDouble();
    QString readText();
    // Throws BoxTooDeepError for a value nested deeper than kMaxValueDepth.
    BoxValue readValue();
    BoxKey readKey();

private:
    void need(qsizetype n) const;
    QString readUtf8(qsizetype n);
    // A count of elements, each at least minBytes long, that the remaining bytes can hold.
    quint32 readCount(qsizetype minBytes);
    BoxValue readNested(quint8 type);

    const char *m_pos;
    const char *m_end;
    int m_depth{0};
};

// How one registered record type is written and read (its type byte is 32 + typeId).
struct BoxRecordAdapter {
    quint8 typeId;
    std::type_index type;
    std::function<void(const void *, BoxWriter &)> write;
    std::function<std::shared_ptr<const void>(BoxReader &)> read;
};

namespace boxrecords {
// Registering the same type id again is a no-op.
void registerAdapter(BoxRecordAdapter adapter);
bool isRegistered(quint8 typeId);

template<typename T>
void registerAdapter(quint8 typeId, std::function<void(const T &, BoxWriter &)> write, std::function<T(BoxReader &)> read)
{
    registerAdapter(BoxRecordAdapter{
        typeId, std::type_index(typeid(T)),
        [write](const void *obj, BoxWriter &w) { write(*static_cast<const T *>(obj), w); },
        [read](BoxReader &r) -> std::shared_ptr<const void> { return std::make_shared<const T>(read(r)); }});
}
} // namespace boxrecords

// zlib CRC-32.
quint32 boxCrc32(const char *data, qsizetype size);

// One whole frame: length, key, value (none for a deletion), CRC-32.
void encodeBoxFrame(QByteArray &out, const BoxKey &key, const BoxValue *value);

} // namespace tavoro
