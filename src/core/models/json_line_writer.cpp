/*
 * Builds one JSON object at the end of a caller's byte array, from values that still point into
 * their source text. key() makes room for a key and the longest form of its value and hands out a
 * cursor; the value writers fill from there without bounds checks, and done() turns the final
 * cursor into m_at. A cursor holds until the next resize, and the source bytes must lie outside
 * the output array, which may move. close() has to come last: until then the array can end in
 * unwritten room.
 */
#include "json_line_writer.h"

#include "framework/hex_digit.h"
#include "framework/json_text_scan.h"
#include "json_read.h"
#include "json_write.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace tavoro {

namespace {

// The longest qint64, -9223372036854775808, has 20 characters.
constexpr qsizetype kLineWriterIntegerMost = 20;
// a number's text between quotes, or a literal
constexpr qsizetype kLineWriterScalarMost = jsNumberTextMost + 2;

// Takes the high digit first: 00e9 gives 0, 0, 14, then 14 * 16 + 9 = 233. The caller must know
// that four digits are there.
int lineWriterHex4(const char *p)
{
    int value = 0;
    for (int i = 0; i < 4; ++i)
        value = value * 16 + fw::hexDigitValue(p[i]);
    return value;
}

char *lineWriterCopy(char *o, const char *text, qsizetype size)
{
    std::memcpy(o, text, size_t(size));
    return o + size;
}

char *lineWriterInteger(char *o, qint64 value)
{
    return std::to_chars(o, o + kLineWriterIntegerMost, value).ptr;
}

// What the stored form writes for a decimal number.
char *lineWriterDouble(char *o, double d)
{
    // JSON has no spelling for NaN or infinity, and writeJsNumberText would print their names.
    if (!std::isfinite(d))
        return lineWriterCopy(o, "null", 4);
    // Whole values below 2^53 go out as integers, 5.0 as 5 and -0.0 as 0; the bound also keeps the
    // cast to qint64 in range.
    if (d == std::trunc(d) && std::fabs(d) < 9.007199254740992e15)
        return lineWriterInteger(o, static_cast<qint64>(d));
    return writeJsNumberText(o, d);
}

} // namespace

// The result outgrows the contents by at most jsonLineStringSlack: two quotes, and three bytes
// more when a raw byte order mark (3 bytes) becomes its six-character escape.
char *writeJsonLineString(char *o, const JsonLineValue &v)
{
    *o++ = '"';
    const char *p = v.begin;
    const char *end = p + v.size;
    if (v.plainAscii) {
        o = lineWriterCopy(o, p, v.size);
        *o++ = '"';
        return o;
    }
    // a byte order mark that opens the text is written escaped, as the stored form writes it
    if (end - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) {
        o = lineWriterCopy(o, "\\ufeff", 6);
        p += 3;
    } else if (end - p >= 6 && p[0] == '\\' && p[1] == 'u' && lineWriterHex4(p + 2) == 0xFEFF) {
        o = lineWriterCopy(o, "\\ufeff", 6);
        p += 6;
    }
    // A byte order mark further on is ordinary content: copied raw, or written as UTF-8 if it came
    // escaped.
    while (p < end) {
        // well-formed UTF-8 (the reader checked it) is written as it is
        const char *stop = fw::jsonTextQuoteOrEscape(p, end);
        o = lineWriterCopy(o, p, stop - p);
        p = stop;
        if (p >= end)
            break;
        // The contents hold no bare quote, so stop is at a backslash, and a valid string has a
        // character after it.
        const char e = p[1];
        p += 2;
        switch (e) {
        case 'b': o = lineWriterCopy(o, "\\b", 2); break;
        case 'f': o = lineWriterCopy(o, "\\f", 2); break;
        case 'n': o = lineWriterCopy(o, "\\n", 2); break;
        case 'r': o = lineWriterCopy(o, "\\r", 2); break;
        case 't': o = lineWriterCopy(o, "\\t", 2); break;
        case 'u': {
            const int unit = lineWriterHex4(p);
            p += 4;
            if (unit < 0x80) {
                o = writeJsonAscii(o, char16_t(unit));
            } else if (QChar::isHighSurrogate(char16_t(unit))) {
                o = writeUtf8Above7F(o, QChar::surrogateToUcs4(char16_t(unit), char16_t(lineWriterHex4(p + 2))));
                p += 6;
            } else {
                o = writeUtf8Above7F(o, char32_t(unit));
            }
            break;
        }
        default: o = writeJsonAscii(o, char16_t(e)); break; // '"', '\\' and '/'
        }
    }
    *o++ = '"';
    return o;
}

JsonLineWriter::JsonLineWriter(QByteArray &out, qsizetype expectedBytes) : m_out(out), m_at(out.size())
{
    m_out.resize(m_at + expectedBytes + 1);
    m_out.data()[m_at++] = '{';
}

// The 4 covers the comma, two quotes and the colon. The key is copied as it is, so it must need no
// escaping. m_at moves behind the colon at once, because rawField() cuts the array there and lets
// its callback append.
char *JsonLineWriter::key(std::string_view k, qsizetype valueMost)
{
    const qsizetype most = qsizetype(k.size()) + 4 + valueMost;
    if (m_out.size() - m_at < most)
        m_out.resize(m_at + most + 512);
    char *o = m_out.data() + m_at;
    if (!m_first)
        *o++ = ',';
    m_first = false;
    *o++ = '"';
    o = lineWriterCopy(o, k.data(), qsizetype(k.size()));
    *o++ = '"';
    *o++ = ':';
    m_at = o - m_out.constData();
    return o;
}

void JsonLineWriter::null(std::string_view k)
{
    done(lineWriterCopy(key(k, 4), "null", 4));
}

void JsonLineWriter::number(std::string_view k, double value)
{
    done(lineWriterDouble(key(k, kLineWriterScalarMost), value));
}

// Has to stay an upper bound for what writeText() writes, since that one checks no room.
qsizetype JsonLineWriter::textMost(const JsonLineValue &v)
{
    return v.kind == JsonLineValue::Kind::String ? v.size + jsonLineStringSlack : kLineWriterScalarMost;
}

char *JsonLineWriter::writeText(char *o, const JsonLineValue &v)
{
    using Kind = JsonLineValue::Kind;
    switch (v.kind) {
    case Kind::String:
        return writeJsonLineString(o, v);
    case Kind::Integer:
        *o++ = '"';
        o = lineWriterInteger(o, v.integer);
        *o++ = '"';
        return o;
    case Kind::Double:
        *o++ = '"';
        o = writeJsNumberText(o, v.number);
        *o++ = '"';
        return o;
    case Kind::Bool:
        return v.boolean ? lineWriterCopy(o, "\"true\"", 6) : lineWriterCopy(o, "\"false\"", 7);
    default:
        return lineWriterCopy(o, "null", 4);
    }
}

JsonLineWriter &JsonLineWriter::text(std::string_view k, const JsonLineValue &v)
{
    done(writeText(key(k, textMost(v)), v));
    return *this;
}

JsonLineWriter &JsonLineWriter::textOrEmpty(std::string_view k, const JsonLineValue &v)
{
    // For these four kinds writeText() would write null.
    if (v.kind == JsonLineValue::Kind::Missing || v.kind == JsonLineValue::Kind::Null
        || v.kind == JsonLineValue::Kind::Array || v.kind == JsonLineValue::Kind::Object)
        done(lineWriterCopy(key(k, 2), "\"\"", 2));
    else
        text(k, v);
    return *this;
}

JsonLineWriter &JsonLineWriter::wholeNumber(std::string_view k, const JsonLineValue &v)
{
    return field(k, v.wholeNumber());
}

// The fallback also replaces a value that is present but cannot be read as a whole number.
JsonLineWriter &JsonLineWriter::wholeNumberOr(std::string_view k, const JsonLineValue &v, qint64 fallback)
{
    return field(k, v.wholeNumber().value_or(fallback));
}

JsonLineWriter &JsonLineWriter::decimal(std::string_view k, const JsonLineValue &v)
{
    if (const auto d = v.decimal())
        number(k, *d);
    else
        null(k);
    return *this;
}

JsonLineWriter &JsonLineWriter::firstTextOfList(std::string_view k, const JsonLineValue &v)
{
    using Kind = JsonLineValue::Kind;
    JsonLineValue first;
    // Later elements are not tried: [null,"a"] gives null, while [7,8] gives ["7"].
    if (jsonLineArrayElements(v, std::span(&first, 1)) == 0 || !first.isPresent() || first.kind == Kind::Array
        || first.kind == Kind::Object) {
        null(k);
        return *this;
    }
    char *o = key(k, textMost(first) + 2);
    *o++ = '[';
    o = writeText(o, first);
    *o++ = ']';
    done(o);
    return *this;
}

JsonLineWriter &JsonLineWriter::field(std::string_view k, const std::optional<qint64> &value)
{
    if (!value)
        null(k);
    else
        done(lineWriterInteger(key(k, kLineWriterIntegerMost), *value));
    return *this;
}

JsonLineWriter &JsonLineWriter::field(std::string_view k, const std::optional<QString> &value)
{
    if (!value)
        null(k);
    else
        done(writeJsonString(key(k, jsonStringMost(*value)), *value));
    return *this;
}

void JsonLineWriter::close()
{
    // Earlier fields may have filled the room exactly, and rawField() leaves none, so the brace
    // asks for its own byte. The truncation then drops whatever room was left over.
    if (m_out.size() - m_at < 1)
        m_out.resize(m_at + 1);
    m_out.data()[m_at++] = '}';
    m_out.truncate(m_at);
}

}  // namespace tavoro
