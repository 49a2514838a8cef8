/*
 * Turns keys and values into tagged little-endian bytes and back. writeValue and readValue handle
 * the flat kinds themselves and pass lists, maps and records to writeNested and readNested, which
 * call back into them and count the depth. A record also needs an adapter, registered beforehand
 * in a process-wide table that a mutex guards. encodeBoxFrame puts a key and an optional value
 * between a length and a checksum, and BoxReader checks that enough bytes remain before it takes
 * them, so a short or damaged input ends in an exception.
 */
#include "box_codec.h"
#include "box_errors.h"

#include "framework/utf8_data.h"

#include <QtEndian>

#include <zlib.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <vector>

namespace tavoro {

namespace {

// The functions below touch adapters only while holding mutex.
struct BoxAdapterRegistry {
    std::mutex mutex;
    std::vector<BoxRecordAdapter> adapters;
};

BoxAdapterRegistry &boxAdapterRegistry()
{
    // A function-local static is built on first use, so adapters can be registered even while
    // other static objects are still being constructed.
    static BoxAdapterRegistry registry;
    return registry;
}

// Returns a copy, so the lock is released before the adapter runs. An adapter may read or write
// further records, which locks this non-recursive mutex again.
std::optional<BoxRecordAdapter> boxAdapterForTypeId(quint8 typeId)
{
    auto &reg = boxAdapterRegistry();
    std::lock_guard lock(reg.mutex);
    for (const auto &a : reg.adapters)
        if (a.typeId == typeId)
            return a;
    return std::nullopt;
}

std::optional<BoxRecordAdapter> boxAdapterForType(std::type_index type)
{
    auto &reg = boxAdapterRegistry();
    std::lock_guard lock(reg.mutex);
    // If one type was registered under two ids, the earlier registration is found first and
    // decides the id that is written.
    for (const auto &a : reg.adapters)
        if (a.type == type)
            return a;
    return std::nullopt;
}

// Drops the fraction toward zero (2.9 gives 2, -2.9 gives -2) and clamps to the qint64 range. NaN
// and infinities throw, as they have no whole-number form.
qint64 boxTruncateToInt(double d)
{
    if (!std::isfinite(d))
        throw BoxDecodeError(QStringLiteral("Whole number is not finite"));
    const double t = std::trunc(d);
    // This literal rounds to 2^63 as a double, one above the largest qint64. The test must be >=
    // because casting 2^63 itself would be undefined behaviour.
    if (t >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (t <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(t);
}

} // namespace

namespace boxrecords {

void registerAdapter(BoxRecordAdapter adapter)
{
    auto &reg = boxAdapterRegistry();
    // One lock covers both the search and the insertion, so two threads registering the same id
    // cannot both add it.
    std::lock_guard lock(reg.mutex);
    for (const auto &a : reg.adapters)
        if (a.typeId == adapter.typeId)
            return;
    reg.adapters.push_back(std::move(adapter));
}

bool isRegistered(quint8 typeId)
{
    return boxAdapterForTypeId(typeId).has_value();
}

} // namespace boxrecords

quint32 boxCrc32(const char *data, qsizetype size)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    const auto *p = reinterpret_cast<const Bytef *>(data);
    // zlib takes the length as a uInt, so larger buffers are fed in pieces of at most 2^30 bytes.
    // Passing the running crc back in gives the same result as one pass; a size of zero gives 0.
    while (size > 0) {
        const uInt chunk = size > (1 << 30) ? (1u << 30) : uInt(size);
        crc = crc32(crc, p, chunk);
        p += chunk;
        size -= chunk;
    }
    return quint32(crc);
}

void BoxWriter::writeUint32(quint32 v)
{
    char buf[4];
    qToLittleEndian(v, buf);
    m_out.append(buf, 4);
}

void BoxWriter::writeDouble(double v)
{
    // The bit pattern is copied rather than converted, so -0.0, infinities and NaN survive a round
    // trip.
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    char buf[8];
    qToLittleEndian(bits, buf);
    m_out.append(buf, 8);
}

namespace {

// Appends the UTF-8 form of text (a lone surrogate becomes U+FFFD, and sets *loneSurrogate);
// returns its byte count.
qsizetype boxAppendUtf8(QByteArray &buffer, const QString &text, bool *loneSurrogate = nullptr)
{
    const qsizetype at = buffer.size();
    const qsizetype n = text.size();
    // Three bytes per UTF-16 unit is the upper bound: a single unit needs at most three, and a
    // surrogate pair needs four for its two units. The buffer is cut back to the real size at the
    // end.
    buffer.resize(at + 3 * n);
    auto *out = reinterpret_cast<unsigned char *>(buffer.data() + at);
    unsigned char *const start = out;
    const char16_t *s = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = s[i];
        if (c < 0x80) {
            *out++ = uchar(c);
            continue;
        }
        if (c < 0x800) {
            *out++ = uchar(0xC0 | (c >> 6));
            *out++ = uchar(0x80 | (c & 0x3F));
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
                // Joins the pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
                // 0x200 = 0x1F600, written as F0 9F 98 80. The extra ++i consumes the low half.
                c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
                ++i;
                *out++ = uchar(0xF0 | (c >> 18));
                *out++ = uchar(0x80 | ((c >> 12) & 0x3F));
                *out++ = uchar(0x80 | ((c >> 6) & 0x3F));
                *out++ = uchar(0x80 | (c & 0x3F));
                continue;
            }
            if (loneSurrogate)
                *loneSurrogate = true;
            c = 0xFFFD;
        }
        *out++ = uchar(0xE0 | (c >> 12));
        *out++ = uchar(0x80 | ((c >> 6) & 0x3F));
        *out++ = uchar(0x80 | (c & 0x3F));
    }
    const qsizetype bytes = qsizetype(out - start);
    buffer.resize(at + bytes);
    return bytes;
}

} // namespace

void BoxWriter::writeText(const QString &text)
{
    // The byte count is known only after encoding, so four bytes are held free and filled in
    // later. Their place is kept as an index because appending may move the buffer. "é" becomes 02
    // 00 00 00 C3 A9.
    const qsizetype countAt = m_out.size();
    m_out.append(4, '\0');
    const quint32 bytes = quint32(boxAppendUtf8(m_out, text));
    qToLittleEndian(bytes, m_out.data() + countAt);
}

void BoxWriter::writeKey(const BoxKey &key)
{
    if (key.isNumber()) {
        writeByte(boxformat::kKeyNumber);
        writeUint32(key.number());
        return;
    }
    // A text key is its kind, a one-byte length and the UTF-8 bytes, so "ab" becomes 01 02 61 62.
    // The length byte is filled in last.
    const qsizetype start = m_out.size();
    writeByte(boxformat::kKeyText);
    writeByte(0);
    bool loneSurrogate = false;
    const qsizetype bytes = boxAppendUtf8(m_out, key.text(), &loneSurrogate);
    if (bytes > boxformat::kMaxTextKeyBytes) {
        // Both refusals first take back what this call appended, so the buffer ends where it did
        // before the key.
        m_out.truncate(start);
        throw BoxError(QStringLiteral("Text key is longer than 255 UTF-8 bytes (%1)").arg(bytes));
    }
    if (loneSurrogate) {
        m_out.truncate(start);
        throw BoxError(QStringLiteral("Text key holds a lone surrogate"));
    }
    m_out[start + 1] = char(quint8(bytes));
}

void BoxWriter::writeValue(const BoxValue &value)
{
    using K = BoxValue::Kind;
    switch (value.kind()) {
    case K::Null: writeByte(boxformat::kTypeNull); return;
    case K::Int:
        writeByte(boxformat::kTypeInt);
        // Whole numbers travel as doubles: exact up to 2^53 in magnitude, rounded to the nearest
        // double beyond that. readValue turns them back with boxTruncateToInt.
        writeDouble(double(*value.toInt()));
        return;
    case K::Double:
        writeByte(boxformat::kTypeDouble);
        writeDouble(*value.toNumber());
        return;
    case K::Bool:
        writeByte(boxformat::kTypeBool);
        writeByte(*value.toBool() ? 1 : 0);
        return;
    case K::Text:
        writeByte(boxformat::kTypeText);
        writeText(*value.toText());
        return;
    case K::Bytes: {
        const QByteArray b = *value.toBytes();
        writeByte(boxformat::kTypeBytes);
        writeUint32(quint32(b.size()));
        m_out.append(b);
        return;
    }
    case K::IntList:
        writeByte(boxformat::kTypeIntList);
        writeUint32(quint32(value.intListValue()->size()));
        for (qint64 v : *value.intListValue())
            writeDouble(double(v));
        return;
    case K::DoubleList:
        writeByte(boxformat::kTypeDoubleList);
        writeUint32(quint32(value.doubleListValue()->size()));
        for (double v : *value.doubleListValue())
            writeDouble(v);
        return;
    case K::BoolList:
        writeByte(boxformat::kTypeBoolList);
        writeUint32(quint32(value.boolListValue()->size()));
        for (bool v : *value.boolListValue())
            writeByte(v ? 1 : 0);
        return;
    case K::TextList:
        writeByte(boxformat::kTypeTextList);
        writeUint32(quint32(value.textListValue()->size()));
        for (const QString &s : *value.textListValue())
            writeText(s);
        return;
    case K::List:
    case K::Map:
    case K::Record:
        writeNested(value);
        return;
    }
}

namespace {

// Counts one level of nesting for as long as it lives.
struct BoxDepthLevel {
    // ++d yields the variable itself, so this refers to the m_depth of the reader or writer, and
    // the destructor lowers it again even when an exception leaves the scope.
    int &depth;
    explicit BoxDepthLevel(int &d) : depth(++d) {}
    ~BoxDepthLevel() { --depth; }
};

} // namespace

// Recursion runs through writeValue and back here. When it throws, bytes already appended stay in
// the buffer, so the caller has to discard them.
void BoxWriter::writeNested(const BoxValue &value)
{
    using K = BoxValue::Kind;
    // Tested before the level is counted: 512 nested containers pass and the 513th throws.
    if (m_depth >= boxformat::kMaxValueDepth)
        throw BoxError(QStringLiteral("Value is nested deeper than %1 levels").arg(boxformat::kMaxValueDepth));
    BoxDepthLevel level(m_depth);
    switch (value.kind()) {
    case K::List:
        writeByte(boxformat::kTypeList);
        writeUint32(quint32(value.listValue()->size()));
        for (const BoxValue &v : *value.listValue())
            writeValue(v);
        return;
    case K::Map:
        writeByte(boxformat::kTypeMap);
        writeUint32(quint32(value.mapValue()->size()));
        for (const auto &[k, v] : *value.mapValue()) {
            writeValue(k);
            writeValue(v);
        }
        return;
    case K::Record: {
        const auto &record = value.recordValue();
        auto adapter = boxAdapterForType(record->type());
        if (!adapter)
            throw BoxError(QStringLiteral("Cannot write, unknown record type %1").arg(QString::fromUtf8(record->type().name())));
        // Type id 5 is written as type byte 37. The adapter gets this same writer, so values
        // inside the record continue at the current depth.
        writeByte(quint8(boxformat::kTypeRecordBase + adapter->typeId));
        adapter->write(record->object(), *this);
        return;
    }
    default: return;
    }
}

void BoxReader::need(qsizetype n) const
{
    // Compares the distance left instead of advancing m_pos first, so no pointer past the end is
    // ever formed.
    if (m_end - m_pos < n)
        throw BoxDecodeError(QStringLiteral("Not enough bytes available (need %1, have %2)").arg(n).arg(m_end - m_pos));
}

quint8 BoxReader::readByte()
{
    need(1);
    return quint8(*m_pos++);
}

quint32 BoxReader::readUint32()
{
    need(4);
    quint32 v = qFromLittleEndian<quint32>(m_pos);
    m_pos += 4;
    return v;
}

double BoxReader::readDouble()
{
    need(8);
    quint64 bits = qFromLittleEndian<quint64>(m_pos);
    m_pos += 8;
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

// m_pos moves only after the text has decoded, so a failure leaves the reader at the start of the
// text.
QString BoxReader::readUtf8(qsizetype n)
{
    need(n);
    std::optional<QString> s = fw::decodeStrictUtf8Data(QByteArrayView(m_pos, n));
    if (!s)
        throw BoxDecodeError(QStringLiteral("Invalid UTF-8 text"));
    m_pos += n;
    return std::move(*s);
}

QString BoxReader::readText()
{
    const quint32 n = readUint32();
    return readUtf8(qsizetype(n));
}

quint32 BoxReader::readCount(qsizetype minBytes)
{
    const quint32 n = readUint32();
    // Checked before callers reserve memory, so a damaged count cannot ask for far more elements
    // than the input could hold. With 20 bytes left, 3 doubles (24 bytes) are refused and 2 are
    // accepted. The product is formed in qsizetype, not in 32 bits.
    if (qsizetype(n) * minBytes > remaining())
        throw BoxDecodeError(QStringLiteral("Count %1 exceeds the bytes available").arg(n));
    return n;
}

BoxKey BoxReader::readKey()
{
    const quint8 kind = readByte();
    if (kind == boxformat::kKeyNumber)
        return BoxKey(readUint32());
    if (kind == boxformat::kKeyText) {
        const quint8 n = readByte();
        return BoxKey(readUtf8(n));
    }
    throw BoxError(QStringLiteral("Unsupported key type. Frame might be corrupted (key kind %1)").arg(kind));
}

BoxValue BoxReader::readValue()
{
    const quint8 type = readByte();
    switch (type) {
    case boxformat::kTypeNull: return BoxValue();
    case boxformat::kTypeInt: return BoxValue(boxTruncateToInt(readDouble()));
    case boxformat::kTypeDouble: return BoxValue(readDouble());
    case boxformat::kTypeBool: return BoxValue(readByte() != 0);
    case boxformat::kTypeText: return BoxValue(readText());
    case boxformat::kTypeBytes: {
        const quint32 n = readCount(1);
        // readCount(1) has already made sure that n bytes remain, so they can be taken without
        // another check.
        QByteArray b(m_pos, qsizetype(n));
        m_pos += n;
        return BoxValue::bytes(std::move(b));
    }
    case boxformat::kTypeIntList: {
        const quint32 n = readCount(8);
        std::vector<qint64> out;
        out.reserve(n);
        for (quint32 i = 0; i < n; ++i)
            out.push_back(boxTruncateToInt(readDouble()));
        return BoxValue::intList(std::move(out));
    }
    case boxformat::kTypeDoubleList: {
        const quint32 n = readCount(8);
        std::vector<double> out;
        out.reserve(n);
        for (quint32 i = 0; i < n; ++i)
            out.push_back(readDouble());
        return BoxValue::doubleList(std::move(out));
    }
    case boxformat::kTypeBoolList: {
        const quint32 n = readCount(1);
        std::vector<bool> out;
        out.reserve(n);
        for (quint32 i = 0; i < n; ++i)
            out.push_back(readByte() != 0);
        return BoxValue::boolList(std::move(out));
    }
    case boxformat::kTypeTextList: {
        const quint32 n = readCount(4);
        QStringList out;
        out.reserve(n);
        for (quint32 i = 0; i < n; ++i)
            out.append(readText());
        return BoxValue::textList(std::move(out));
    }
    case boxformat::kTypeList:
    case boxformat::kTypeMap: return readNested(type);
    default: break;
    }
    if (type >= boxformat::kTypeRecordBase)
        return readNested(type);
    // These bytes raise BoxDecodeError, while the other unassigned ones, 13 to 15 and 19 to 31,
    // fall through to BoxError.
    if (type == 12 || (type >= 16 && type <= 18))
        throw BoxDecodeError(QStringLiteral("Value kind %1 is reserved and not read by this store").arg(type));
    throw BoxError(QStringLiteral("Cannot read, unknown type byte: %1").arg(type));
}

BoxValue BoxReader::readNested(quint8 type)
{
    // Has its own exception type because BoxFile::load catches just this one and skips the frame;
    // other decoding errors leave load.
    if (m_depth >= boxformat::kMaxValueDepth)
        throw BoxTooDeepError(QStringLiteral("Value is nested deeper than %1 levels").arg(boxformat::kMaxValueDepth));
    BoxDepthLevel level(m_depth);
    switch (type) {
    case boxformat::kTypeList: {
        const quint32 n = readCount(1);
        BoxList out;
        out.reserve(n);
        for (quint32 i = 0; i < n; ++i)
            out.push_back(readValue());
        return BoxValue::list(std::move(out));
    }
    case boxformat::kTypeMap: {
        // An entry takes at least two bytes, one type byte each for key and value.
        const quint32 n = readCount(2);
        BoxMap out;
        out.reserve(n);
        for (quint32 i = 0; i < n; ++i) {
            // Separate statements fix the order, key before value; as arguments of one call they
            // could be evaluated in either order.
            BoxValue k = readValue();
            BoxValue v = readValue();
            out.emplace_back(std::move(k), std::move(v));
        }
        return BoxValue::map(std::move(out));
    }
    default: break;
    }
    const quint8 typeId = quint8(type - boxformat::kTypeRecordBase);
    auto adapter = boxAdapterForTypeId(typeId);
    if (!adapter)
        throw BoxError(QStringLiteral("Cannot read, unknown typeId: %1").arg(typeId));
    auto object = adapter->read(*this);
    // Keeps the adapter's type with the object, since writeNested looks the adapter up by that
    // type when the record is written again.
    return BoxValue::record(std::make_shared<BoxRecord>(adapter->type, std::move(object)));
}

// Appends to out, which may already hold earlier frames, so positions are relative to start. If
// the key or value throws, a partial frame stays behind; BoxFile::write then drops its whole
// buffer.
void encodeBoxFrame(QByteArray &out, const BoxKey &key, const BoxValue *value)
{
    const qsizetype start = out.size();
    if (out.capacity() - start < 256)
        out.reserve(start + 256);
    out.append(4, '\0');
    BoxWriter w(out);
    w.writeKey(key);
    if (value)
        w.writeValue(*value);
    // The length counts the whole frame, including itself and the checksum still to come. Deleting
    // a number key gives 4 + 1 + 4 + 4 = 13. It must be in place before the next step, as the
    // checksum covers it.
    const quint32 length = quint32(out.size() - start + 4);
    qToLittleEndian(length, out.data() + start);
    w.writeUint32(boxCrc32(out.constData() + start, out.size() - start));
}

} // namespace tavoro
