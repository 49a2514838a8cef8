/*
 * Turns text, numbers and QJson values into compact JSON bytes at the end of a QByteArray. The
 * small writers grow the buffer by an upper bound, write through a raw cursor, then trim to where
 * the cursor stopped. JsonObjectWriter builds one object on top of them: where the value's bound
 * is known up front, key and value share one such step, otherwise the key goes first and an append
 * function adds the value. A bound that is too small means writing past the buffer, so bounds and
 * writers must change together.
 */
#include "json_write.h"

#include "json_read.h"

#include <QJsonArray>
#include <QLocale>
#include <QVariant>

#include <charconv>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavoro {

namespace {

// Writers fill reserved room through a cursor: a QByteArray append for each small fragment costs
// more than the fragment. jsonWriteRoom gives room for at most `most` bytes; jsonWriteDone trims
// to the cursor.
char *jsonWriteRoom(QByteArray &out, qsizetype most)
{
    // The old size is kept as an offset because resize may move the bytes, which would leave an
    // earlier pointer dangling. For the same reason a returned cursor is good only until out
    // changes size again.
    const qsizetype at = out.size();
    out.resize(at + most);
    return out.data() + at;
}

void jsonWriteDone(QByteArray &out, const char *cursor)
{
    out.truncate(cursor - out.constData());
}

// The longest case is the lowest qint64, -9223372036854775808: nineteen digits and the sign.
// to_chars adds no terminating zero.
constexpr qsizetype kJsonIntegerMost = 20;

char *jsonWriteInteger(char *o, qint64 value)
{
    return std::to_chars(o, o + kJsonIntegerMost, value).ptr;
}

}  // namespace

// At most six bytes per UTF-16 unit (as \u00XX) and the quotes.
qsizetype jsonStringMost(QStringView s)
{
    // The worst cases are a control character and an opening U+FEFF, six bytes each. Other units
    // need at most three, and a surrogate pair needs four for two units. So "ab" asks for 14 bytes
    // though it takes 4.
    return 6 * s.size() + 2;
}

namespace {

// Copies the opening run of characters that are written as they are (U+0020 to U+007F but the
// quote and the backslash), eight at a time; gives how many it copied, a multiple of eight
// (the rest of the run is left to the caller's one at a time).
qsizetype jsonWritePlainAsciiRun(char *&o, const char16_t *u, qsizetype n)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi16(0x20);
    const __m128i del = _mm_set1_epi16(0x7F);
    const __m128i quote = _mm_set1_epi16('"');
    const __m128i backslash = _mm_set1_epi16('\\');
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(u + i));
        // signed compares: a unit of U+8000 or above is below the space too
        const __m128i escaped = _mm_or_si128(_mm_or_si128(_mm_cmplt_epi16(v, space), _mm_cmpgt_epi16(v, del)),
                                             _mm_or_si128(_mm_cmpeq_epi16(v, quote), _mm_cmpeq_epi16(v, backslash)));
        if (_mm_movemask_epi8(escaped) != 0)
            break;
        // The units here are 0x20 to 0x7F, so narrowing them to bytes loses nothing; the low half
        // of the packed register holds the eight characters.
        _mm_storel_epi64(reinterpret_cast<__m128i *>(o), _mm_packus_epi16(v, v));
        o += 8;
    }
#else
    Q_UNUSED(o);
    Q_UNUSED(u);
    Q_UNUSED(n);
#endif
    return i;
}

}  // namespace

char *writeJsonString(char *o, QStringView s)
{
    const qsizetype n = s.size();
    *o++ = '"';
    const char16_t *u = s.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        if (n - i >= 8) {
            // The block copy is tried again at each step with eight or more units left. With SSE2,
            // 20 units and a quote at index 10, units 0 to 7 go as a block, 8 to 10 one by one, 11
            // to 18 as a block and 19 alone.
            i += jsonWritePlainAsciiRun(o, u + i, n - i);
            // A block may end exactly at the end of the text, where there is no further unit to
            // handle.
            if (i == n)
                break;
        }
        const char16_t c = u[i];
        if (c < 0x80) {
            o = writeJsonAscii(o, c);
            continue;
        }
        if (c == 0xFEFF && i == 0) {
            // Qt's reader drops a byte order mark that opens a string written plainly
            for (const char e : {'\\', 'u', 'f', 'e', 'f', 'f'})
                *o++ = e;
            continue;
        }
        char32_t cp = c;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(u[i + 1])) {
            // D83D DE00 becomes U+1F600, four bytes; the extra step of i skips the low half.
            cp = QChar::surrogateToUcs4(c, u[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(c)) {
            cp = 0xFFFD;  // a lone half cannot be written as UTF-8
        }
        o = writeUtf8Above7F(o, cp);
    }
    *o++ = '"';
    return o;
}

namespace {

void appendJsonInteger(QByteArray &out, qint64 value)
{
    jsonWriteDone(out, jsonWriteInteger(jsonWriteRoom(out, kJsonIntegerMost), value));
}

void appendJsonDouble(QByteArray &out, double d)
{
    // JSON has no NaN or infinity, so printing one would make the whole document unreadable.
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    // Below 2 to the 53rd a whole double converts to qint64 exactly, so 3.0 is written as 3 and
    // -0.0 as 0. Fractions and larger values go to writeJsNumberText.
    if (d == std::trunc(d) && std::fabs(d) < 9.007199254740992e15) {
        appendJsonInteger(out, static_cast<qint64>(d));
        return;
    }
    char *o = jsonWriteRoom(out, jsNumberTextMost);
    jsonWriteDone(out, writeJsNumberText(o, d));
}

}  // namespace

void appendJsonString(QByteArray &out, QStringView s)
{
    jsonWriteDone(out, writeJsonString(jsonWriteRoom(out, jsonStringMost(s)), s));
}

namespace {

void appendJsonNumber(QByteArray &out, const QJsonValue &v)
{
    const QVariant var = v.toVariant();
    // An integer held as such must not pass through double: 9007199254740993 would come out as
    // 9007199254740992.
    if (var.typeId() == QMetaType::LongLong) {
        appendJsonInteger(out, var.toLongLong());
        return;
    }
    appendJsonDouble(out, v.toDouble());
}

}  // namespace

// Recurses into arrays and objects, so nesting depth costs stack. Object members come in
// QJsonObject's own order, also for objects nested in a value that writeJsonOrdered or
// JsonObjectWriter places.
void appendJsonValue(QByteArray &out, const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out += "null";
        break;
    case QJsonValue::Bool:
        out += v.toBool() ? "true" : "false";
        break;
    case QJsonValue::Double:
        appendJsonNumber(out, v);
        break;
    case QJsonValue::String:
        appendJsonString(out, v.toString());
        break;
    case QJsonValue::Array: {
        out += '[';
        bool first = true;
        for (const QJsonValue &e : v.toArray()) {
            if (!first)
                out += ',';
            first = false;
            appendJsonValue(out, e);
        }
        out += ']';
        break;
    }
    case QJsonValue::Object: {
        out += '{';
        const QJsonObject o = v.toObject();
        bool first = true;
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!first)
                out += ',';
            first = false;
            appendJsonString(out, it.key());
            out += ':';
            appendJsonValue(out, it.value());
        }
        out += '}';
        break;
    }
    }
}

QByteArray writeJsonOrdered(const QJsonObject &object, const QStringList &keyOrder)
{
    QByteArray out;
    out.reserve(64 * keyOrder.size());
    out += '{';
    bool first = true;
    for (const QString &key : keyOrder) {
        if (!first)
            out += ',';
        first = false;
        appendJsonString(out, key);
        out += ':';
        // value() gives Undefined for an absent key, which is written as null. A key listed twice
        // is written twice.
        appendJsonValue(out, object.value(key));
    }
    out += '}';
    return out;
}

// m_out points into the writer itself, so a copied pointer would lead to another writer's buffer;
// this is why copying is deleted.
JsonObjectWriter::JsonObjectWriter(qsizetype reserve) : m_out(&m_own)
{
    m_own.reserve(reserve);
    m_own += '{';
}

// Text already in target stays, so the object can sit inside a larger document. The target must
// outlive the writer.
JsonObjectWriter::JsonObjectWriter(QByteArray &target) : m_out(&target)
{
    target += '{';
}

// The separator, the quoted key and the colon; keys are our own ASCII names.
char *JsonObjectWriter::writeKey(char *o, const char *key, qsizetype keySize)
{
    // The caller must have made room for keySize + 4 bytes: comma, two quotes and colon. The first
    // member leaves one byte unused, which the trim drops.
    if (!m_first)
        *o++ = ',';
    m_first = false;
    *o++ = '"';
    // The key is copied without escaping, so it must hold no quote, backslash or control
    // character.
    std::memcpy(o, key, size_t(keySize));
    o += keySize;
    *o++ = '"';
    *o++ = ':';
    return o;
}

void JsonObjectWriter::key(const char *key)
{
    const qsizetype size = qsizetype(std::strlen(key));
    jsonWriteDone(*m_out, writeKey(jsonWriteRoom(*m_out, size + 4), key, size));
}

JsonObjectWriter &JsonObjectWriter::field(const char *k, QStringView value)
{
    const qsizetype size = qsizetype(std::strlen(k));
    // One resize covers key and value, so the cursor that writeKey gives can run straight on into
    // the value.
    char *o = jsonWriteRoom(*m_out, size + 4 + jsonStringMost(value));
    jsonWriteDone(*m_out, writeJsonString(writeKey(o, k, size), value));
    return *this;
}

JsonObjectWriter &JsonObjectWriter::field(const char *k, const std::optional<QString> &value)
{
    // Absent and empty stay apart: no value gives null, an empty text gives "".
    if (!value)
        return nullField(k);
    return field(k, QStringView(*value));
}

JsonObjectWriter &JsonObjectWriter::field(const char *k, qint64 value)
{
    const qsizetype size = qsizetype(std::strlen(k));
    char *o = jsonWriteRoom(*m_out, size + 4 + kJsonIntegerMost);
    jsonWriteDone(*m_out, jsonWriteInteger(writeKey(o, k, size), value));
    return *this;
}

JsonObjectWriter &JsonObjectWriter::field(const char *k, const std::optional<qint64> &value)
{
    if (!value)
        return nullField(k);
    return field(k, *value);
}

JsonObjectWriter &JsonObjectWriter::field(const char *k, const std::optional<double> &value)
{
    key(k);
    if (value)
        appendJsonDouble(*m_out, *value);
    else
        *m_out += "null";
    return *this;
}

JsonObjectWriter &JsonObjectWriter::field(const char *k, const QJsonValue &value)
{
    // key() trims the buffer to the colon first, because the append functions start at the
    // buffer's end.
    key(k);
    appendJsonValue(*m_out, value);
    return *this;
}

JsonObjectWriter &JsonObjectWriter::nullField(const char *k)
{
    const qsizetype size = qsizetype(std::strlen(k));
    // Four bytes for the key's punctuation and four for null.
    char *o = writeKey(jsonWriteRoom(*m_out, size + 8), k, size);
    std::memcpy(o, "null", 4);
    jsonWriteDone(*m_out, o + 4);
    return *this;
}

// A null pointer gives null, while an empty list gives [].
JsonObjectWriter &JsonObjectWriter::textListField(const char *k, const QStringList *values)
{
    if (!values)
        return nullField(k);
    key(k);
    QByteArray &out = *m_out;
    out += '[';
    for (qsizetype i = 0; i < values->size(); ++i) {
        if (i > 0)
            out += ',';
        appendJsonString(out, values->at(i));
    }
    out += ']';
    return *this;
}

JsonObjectWriter &JsonObjectWriter::singleTextListField(const char *k, const std::optional<QString> &value)
{
    if (!value)
        return nullField(k);
    key(k);
    *m_out += '[';
    appendJsonString(*m_out, *value);
    *m_out += ']';
    return *this;
}

// Gives m_own away, so this is the last call on a writer. A writer on a caller's buffer ends with
// close() instead, since its m_own holds nothing.
QByteArray JsonObjectWriter::finish()
{
    close();
    return std::move(m_own);
}

void JsonObjectWriter::close()
{
    *m_out += '}';
}

}  // namespace tavoro
