#include "json_line_fields.h"

#include "framework/hex_digit.h"
#include "framework/json_text_scan.h"
#include "json_line_text_blocks.h"
#include "json_read.h"
#include "text_utils.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace tavoro {

namespace {

// Deeper values are rare in catalogue lines; the general parser reads them.
constexpr int kLineFieldsMaxDepth = 32;
// Up to 18 digits a whole number fits in 64 bits; with fewer fraction digits than 18 no value
// can overflow or underflow, so the general parser would accept it too.
constexpr qsizetype kLineFieldsMaxIntegerDigits = 18;
constexpr qsizetype kLineFieldsMaxFractionDigits = 17;

using LineKind = JsonLineValue::Kind;

bool lineFieldsIsDigit(char c)
{
    return c >= '0' && c <= '9';
}

const char *lineFieldsSkipBlanks(const char *p, const char *end)
{
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
        ++p;
    return p;
}

// Four hex digits at p (which must hold them) as one UTF-16 unit, or -1.
int lineFieldsHex4(const char *p, const char *end)
{
    if (end - p < 4)
        return -1;
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        const int d = fw::hexDigitValue(p[i]);
        if (d < 0)
            return -1;
        value = value * 16 + d;
    }
    return value;
}

bool lineFieldsIsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence at p (its lead byte is not ASCII), or 0.
int lineFieldsUtf8Length(const unsigned char *p, const unsigned char *end)
{
    const unsigned char c = p[0];
    if (c >= 0xC2 && c <= 0xDF)
        return end - p >= 2 && lineFieldsIsContinuation(p[1]) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (end - p < 3)
            return 0;
        const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80;
        const unsigned char hi = c == 0xED ? 0x9F : 0xBF;  // no encoded surrogates
        return p[1] >= lo && p[1] <= hi && lineFieldsIsContinuation(p[2]) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (end - p < 4)
            return 0;
        const unsigned char lo = c == 0xF0 ? 0x90 : 0x80;
        const unsigned char hi = c == 0xF4 ? 0x8F : 0xBF;
        return p[1] >= lo && p[1] <= hi && lineFieldsIsContinuation(p[2]) && lineFieldsIsContinuation(p[3]) ? 4 : 0;
    }
    return 0;
}

// p is just after the opening quote. Gives the closing quote, or nullptr to decline.
const char *lineFieldsScanString(const char *p, const char *end, bool *plainAscii)
{
    bool ascii = true;
    for (;;) {
        p = fw::jsonTextStringStop(p, end);
        if (p >= end)
            return nullptr;
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"') {
            *plainAscii = ascii;
            return p;
        }
        if (c == '\\') {
            ascii = false;
            if (end - p < 2)
                return nullptr;
            switch (p[1]) {
            case '"':
            case '\\':
            case '/':
            case 'b':
            case 'f':
            case 'n':
            case 'r':
            case 't':
                p += 2;
                continue;
            case 'u': {
                const int unit = lineFieldsHex4(p + 2, end);
                if (unit < 0 || QChar::isLowSurrogate(char16_t(unit)))
                    return nullptr;
                p += 6;
                if (QChar::isHighSurrogate(char16_t(unit))) {
                    if (end - p < 6 || p[0] != '\\' || p[1] != 'u')
                        return nullptr;
                    const int low = lineFieldsHex4(p + 2, end);
                    if (low < 0 || !QChar::isLowSurrogate(char16_t(low)))
                        return nullptr;
                    p += 6;
                }
                continue;
            }
            default:
                return nullptr;
            }
        }
        if (c < 0x20)
            return nullptr;
        ascii = false;
        const int n = lineFieldsUtf8Length(reinterpret_cast<const unsigned char *>(p),
                                           reinterpret_cast<const unsigned char *>(end));
        if (n == 0)
            return nullptr;
        p += n;
    }
}

// A number in plain JSON form without exponent. Whole values are kept as integers, as the
// general parser keeps them (42.0 reads as 42).
const char *lineFieldsScanNumber(const char *p, const char *end, JsonLineValue *v)
{
    const char *start = p;
    if (*p == '-')
        ++p;
    const char *digits = p;
    if (p >= end || !lineFieldsIsDigit(*p))
        return nullptr;
    if (*p == '0') {
        ++p;
        if (p < end && lineFieldsIsDigit(*p))
            return nullptr;
    } else {
        while (p < end && lineFieldsIsDigit(*p))
            ++p;
    }
    if (p - digits > kLineFieldsMaxIntegerDigits)
        return nullptr;
    const char *wholeEnd = p;
    bool fraction = false;
    if (p < end && *p == '.') {
        ++p;
        const char *f = p;
        while (p < end && lineFieldsIsDigit(*p))
            ++p;
        if (p == f || p - f > kLineFieldsMaxFractionDigits)
            return nullptr;
        fraction = true;
    }
    if (p < end && (*p == 'e' || *p == 'E'))
        return nullptr;
    if (!fraction) {
        qint64 n = 0;
        for (const char *d = digits; d < wholeEnd; ++d)
            n = n * 10 + (*d - '0');
        v->kind = LineKind::Integer;
        v->integer = *start == '-' ? -n : n;
        return p;
    }
    double d = 0;
    const auto parsed = std::from_chars(start, p, d);
    if (parsed.ec != std::errc() || parsed.ptr != p)
        return nullptr;
    if (d == std::trunc(d)) {
        v->kind = LineKind::Integer;
        v->integer = qint64(d);
    } else {
        v->kind = LineKind::Double;
        v->number = d;
    }
    return p;
}

const char *lineFieldsScanValue(const char *p, const char *end, JsonLineValue *v, int depth);

// p is at '{' or '['. Gives the position after the closing bracket, or nullptr.
const char *lineFieldsSkipContainer(const char *p, const char *end, int depth)
{
    if (depth > kLineFieldsMaxDepth)
        return nullptr;
    const bool object = *p == '{';
    const char close = object ? '}' : ']';
    p = lineFieldsSkipBlanks(p + 1, end);
    if (p < end && *p == close)
        return p + 1;
    JsonLineValue scratch;
    for (;;) {
        if (object) {
            if (p >= end || *p != '"')
                return nullptr;
            bool ascii = false;
            p = lineFieldsScanString(p + 1, end, &ascii);
            if (!p)
                return nullptr;
            p = lineFieldsSkipBlanks(p + 1, end);
            if (p >= end || *p != ':')
                return nullptr;
            p = lineFieldsSkipBlanks(p + 1, end);
        }
        p = lineFieldsScanValue(p, end, &scratch, depth);
        if (!p)
            return nullptr;
        p = lineFieldsSkipBlanks(p, end);
        if (p >= end)
            return nullptr;
        if (*p == close)
            return p + 1;
        if (*p != ',')
            return nullptr;
        p = lineFieldsSkipBlanks(p + 1, end);
    }
}

bool lineFieldsLiteral(const char *p, const char *end, const char *word, qsizetype n)
{
    return end - p >= n && std::memcmp(p, word, size_t(n)) == 0;
}

const char *lineFieldsScanValue(const char *p, const char *end, JsonLineValue *v, int depth)
{
    if (p >= end)
        return nullptr;
    switch (*p) {
    case '"': {
        bool ascii = false;
        const char *close = lineFieldsScanString(p + 1, end, &ascii);
        if (!close)
            return nullptr;
        v->kind = LineKind::String;
        v->begin = p + 1;
        v->size = close - (p + 1);
        v->plainAscii = ascii;
        return close + 1;
    }
    case '{':
    case '[': {
        const char *after = lineFieldsSkipContainer(p, end, depth + 1);
        if (!after)
            return nullptr;
        v->kind = *p == '{' ? LineKind::Object : LineKind::Array;
        v->begin = p;
        v->size = after - p;
        return after;
    }
    case 't':
        if (!lineFieldsLiteral(p, end, "true", 4))
            return nullptr;
        v->kind = LineKind::Bool;
        v->boolean = true;
        return p + 4;
    case 'f':
        if (!lineFieldsLiteral(p, end, "false", 5))
            return nullptr;
        v->kind = LineKind::Bool;
        v->boolean = false;
        return p + 5;
    case 'n':
        if (!lineFieldsLiteral(p, end, "null", 4))
            return nullptr;
        v->kind = LineKind::Null;
        return p + 4;
    default:
        if (*p == '-' || lineFieldsIsDigit(*p))
            return lineFieldsScanNumber(p, end, v);
        return nullptr;
    }
}

bool lineFieldsKeyIs(std::string_view wanted, const char *key, qsizetype size)
{
    return qsizetype(wanted.size()) == size && std::memcmp(wanted.data(), key, size_t(size)) == 0;
}

// Lines written by one writer list their keys in one order; with keys[] in that order the key
// after the last one found is nearly always the next, so it is tried first.
int lineFieldsKeyIndex(std::span<const std::string_view> keys, const char *key, qsizetype size, size_t likely)
{
    if (likely < keys.size() && lineFieldsKeyIs(keys[likely], key, size))
        return int(likely);
    for (size_t i = 0; i < keys.size(); ++i) {
        if (lineFieldsKeyIs(keys[i], key, size))
            return int(i);
    }
    return -1;
}

void lineFieldsAppendUnit(char16_t *&out, char32_t cp)
{
    if (cp < 0x10000) {
        *out++ = char16_t(cp);
    } else {
        *out++ = QChar::highSurrogate(cp);
        *out++ = QChar::lowSurrogate(cp);
    }
}

// Short ASCII texts (category ids, extensions, years, ratings) repeat across a catalogue; each
// thread keeps the last one per slot and hands out shared copies instead of new allocations.
constexpr int kLineFieldsShortTextSlotBits = 12;

struct LineFieldsShortTextSlot {
    quint64 bytes{0};
    qsizetype size{-1};
    QString text;
};

QString lineFieldsShortText(const char *begin, qsizetype size)
{
    thread_local std::vector<LineFieldsShortTextSlot> shortTexts(size_t(1) << kLineFieldsShortTextSlotBits);
    quint64 bytes = 0;
    std::memcpy(&bytes, begin, size_t(size));
    const quint64 hash = (bytes + quint64(size)) * 0x9E3779B97F4A7C15ULL;
    LineFieldsShortTextSlot &slot = shortTexts[size_t(hash >> (64 - kLineFieldsShortTextSlotBits))];
    if (slot.size != size || slot.bytes != bytes) {
        slot.bytes = bytes;
        slot.size = size;
        slot.text = QString::fromLatin1(begin, size);
    }
    return slot.text;
}

}  // namespace

bool scanJsonLineObject(QByteArrayView text, std::span<const std::string_view> keys, JsonLineValue *values,
                        qsizetype *used)
{
    const char *p = text.data();
    const char *end = p + text.size();
    p = lineFieldsSkipBlanks(p, end);
    if (p >= end || *p != '{')
        return false;
    p = lineFieldsSkipBlanks(p + 1, end);
    if (p < end && *p == '}') {
        ++p;
    } else {
        JsonLineValue scratch;
        size_t likelyKey = 0;
        for (;;) {
            if (p >= end || *p != '"')
                return false;
            bool ascii = false;
            const char *keyBegin = p + 1;
            const char *keyEnd = lineFieldsScanString(keyBegin, end, &ascii);
            if (!keyEnd)
                return false;
            // an escaped key may spell a wanted one
            if (!ascii && std::memchr(keyBegin, '\\', size_t(keyEnd - keyBegin)))
                return false;
            p = lineFieldsSkipBlanks(keyEnd + 1, end);
            if (p >= end || *p != ':')
                return false;
            p = lineFieldsSkipBlanks(p + 1, end);
            const int index = lineFieldsKeyIndex(keys, keyBegin, keyEnd - keyBegin, likelyKey);
            JsonLineValue *target = &scratch;
            if (index >= 0) {
                likelyKey = size_t(index) + 1;
                target = &values[index];
                // the general parser keeps the last of repeated keys; rare enough to leave to it
                if (target->kind != LineKind::Missing)
                    return false;
            }
            p = lineFieldsScanValue(p, end, target, 0);
            if (!p)
                return false;
            p = lineFieldsSkipBlanks(p, end);
            if (p >= end)
                return false;
            if (*p == '}') {
                ++p;
                break;
            }
            if (*p != ',')
                return false;
            p = lineFieldsSkipBlanks(p + 1, end);
        }
    }
    if (used) {
        *used = p - text.data();
        return true;
    }
    return lineFieldsSkipBlanks(p, end) == end;
}

qsizetype jsonLineArrayElements(const JsonLineValue &array, std::span<JsonLineValue> out)
{
    if (array.kind != LineKind::Array)
        return 0;
    const char *end = array.begin + array.size;
    const char *p = lineFieldsSkipBlanks(array.begin + 1, end);
    if (p < end && *p == ']')
        return 0;
    qsizetype count = 0;
    JsonLineValue scratch;
    while (p && p < end) {
        JsonLineValue *target = count < qsizetype(out.size()) ? &out[size_t(count)] : &scratch;
        *target = JsonLineValue();
        p = lineFieldsScanValue(p, end, target, 1);
        if (!p)
            break;
        ++count;
        p = lineFieldsSkipBlanks(p, end);
        if (p >= end || *p != ',')
            break;
        p = lineFieldsSkipBlanks(p + 1, end);
    }
    return count;
}

namespace {

// Texts up to this many bytes are decoded on the stack first, so that each gets an allocation of
// its own size: a list of a hundred thousand records holds several such texts per record.
constexpr qsizetype kLineFieldsStackText = 256;

// A scanned string's contents (escapes and well-formed UTF-8) written at o, which has room for
// size units; gives the end.
char16_t *lineFieldsDecodeString(const char *begin, qsizetype size, char16_t *o)
{
    const auto *p = reinterpret_cast<const unsigned char *>(begin);
    const auto *end = p + size;
    while (p < end) {
        const unsigned char c = *p;
        if (c == '\\') {
            const char e = char(p[1]);
            p += 2;
            switch (e) {
            case 'b': *o++ = u'\b'; break;
            case 'f': *o++ = u'\f'; break;
            case 'n': *o++ = u'\n'; break;
            case 'r': *o++ = u'\r'; break;
            case 't': *o++ = u'\t'; break;
            case 'u': {
                const char *hex = reinterpret_cast<const char *>(p);
                *o++ = char16_t(lineFieldsHex4(hex, hex + 4));
                p += 4;
                break;
            }
            default: *o++ = char16_t(e); break;  // '"', '\\' and '/'
            }
        } else if (c < 0x80) {
            *o++ = c;
            ++p;
        } else if (c < 0xE0) {
            lineFieldsAppendUnit(o, char32_t(c & 0x1F) << 6 | (p[1] & 0x3F));
            p += 2;
        } else if (c < 0xF0) {
            lineFieldsAppendUnit(o, char32_t(c & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F));
            p += 3;
        } else {
            lineFieldsAppendUnit(o, char32_t(c & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12
                                        | char32_t(p[2] & 0x3F) << 6 | (p[3] & 0x3F));
            p += 4;
        }
    }
    return o;
}

}  // namespace

QString JsonLineValue::string() const
{
    if (plainAscii)
        return size <= kJsonLineSharedTextBytes ? lineFieldsShortText(begin, size) : QString::fromLatin1(begin, size);
    // never more UTF-16 units than bytes
    if (size <= kLineFieldsStackText) {
        char16_t units[kLineFieldsStackText];
        return QString(reinterpret_cast<const QChar *>(units), lineFieldsDecodeString(begin, size, units) - units);
    }
    // well-formed UTF-8 without escapes (the scan checked it): Qt's converter takes ASCII runs
    // wholesale, but drops a byte order mark that opens the text
    if (!std::memchr(begin, '\\', size_t(size)) && std::memcmp(begin, "\xEF\xBB\xBF", 3) != 0)
        return QString::fromUtf8(begin, size);
    QString out(size, Qt::Uninitialized);
    char16_t *start = reinterpret_cast<char16_t *>(out.data());
    out.truncate(lineFieldsDecodeString(begin, size, start) - start);
    return out;
}

char16_t *JsonLineValue::decodeString(char16_t *out) const
{
    if (!plainAscii)
        return lineFieldsDecodeString(begin, size, out);
    for (qsizetype i = 0; i < size; ++i)
        out[i] = char16_t(static_cast<unsigned char>(begin[i]));
    return out + size;
}

std::optional<QString> JsonLineValue::text(JsonLineTextBlocks *blocks) const
{
    switch (kind) {
    case Kind::String:
        return blocks ? blocks->string(*this) : string();
    case Kind::Bool:
        return boolean ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::Integer:
        return QString::number(integer);
    case Kind::Double:
        return jsNumberText(number);
    default:
        return std::nullopt;
    }
}

namespace {

// The decimal integer of a plain ASCII text, read as textutil::parseDecimalInt reads it (the only
// blank such a text can hold is the space).
std::optional<qint64> lineFieldsAsciiWholeNumber(const char *p, qsizetype size)
{
    const char *end = p + size;
    while (p < end && *p == ' ')
        ++p;
    while (end > p && end[-1] == ' ')
        --end;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    if (p == end)
        return std::nullopt;
    qint64 value = 0;
    for (; p < end; ++p) {
        if (!lineFieldsIsDigit(*p))
            return std::nullopt;
        const int digit = *p - '0';
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

// A plain ASCII text in the simplest decimal form (-12.5, 0.75, 7) read as a double, as the
// general reading reads it; none for any other form, which that reading takes.
std::optional<double> lineFieldsAsciiSimpleDecimal(const char *p, qsizetype size)
{
    const char *begin = p;
    const char *end = p + size;
    if (p < end && *p == '-')
        ++p;
    const char *digits = p;
    while (p < end && lineFieldsIsDigit(*p))
        ++p;
    const qsizetype whole = p - digits;
    if (whole == 0 || (whole > 1 && *digits == '0'))
        return std::nullopt;
    qsizetype fraction = 0;
    if (p < end && *p == '.') {
        const char *f = ++p;
        while (p < end && lineFieldsIsDigit(*p))
            ++p;
        fraction = p - f;
        if (fraction == 0)
            return std::nullopt;
    }
    double d = 0;
    if (p != end || whole + fraction > 17)
        return std::nullopt;
    const auto parsed = std::from_chars(begin, end, d);
    if (parsed.ec != std::errc() || parsed.ptr != end)
        return std::nullopt;
    return d;
}

}  // namespace

std::optional<qint64> JsonLineValue::wholeNumber() const
{
    if (kind == Kind::Integer)
        return integer;
    if (kind == Kind::String && plainAscii)
        return lineFieldsAsciiWholeNumber(begin, size);
    if (kind == Kind::Double)
        return std::nullopt;  // its text always holds a point or an exponent
    const auto t = text();
    qint64 n = 0;
    if (t && textutil::parseDecimalInt(*t, &n))
        return n;
    return std::nullopt;
}

std::optional<double> JsonLineValue::decimal() const
{
    if (kind == Kind::Integer)
        return double(integer);
    if (kind == Kind::Double)
        return number;
    if (kind == Kind::String && plainAscii) {
        if (size == 0)
            return std::nullopt;
        if (const auto d = lineFieldsAsciiSimpleDecimal(begin, size))
            return d;
    }
    const auto t = text();
    if (!t)
        return std::nullopt;
    bool ok = false;
    const double d = textutil::trimmed(*t).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d;
}

}  // namespace tavoro
