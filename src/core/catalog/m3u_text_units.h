#pragma once

// How the M3U reader walks a playlist held as UTF-8 bytes or as UTF-16 units: white space,
// line ends, trimming and ASCII comparisons over either kind of slice.

#include "core/models/es_regex.h"
#include "core/models/text_utils.h"

#include "framework/utf8_data.h"

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstring>
#include <string_view>

namespace tavoro {

// The playlist is read as UTF-8 bytes or as UTF-16 units. Every mark the reader looks for is
// ASCII, so both give the same slices; only white space and the decoding of a kept field differ.
template <typename Unit>
struct M3uUnits;

template <>
struct M3uUnits<char16_t> {
    using View = std::u16string_view;
    static qsizetype spaceAtStart(View s) { return isEsWhiteSpace(s.front()) ? 1 : 0; }
    static qsizetype spaceAtEnd(View s) { return isEsWhiteSpace(s.back()) ? 1 : 0; }
    static qsizetype charLength(View) { return 1; }
    static QString decode(View s) { return QString(reinterpret_cast<const QChar *>(s.data()), qsizetype(s.size())); }
    static const char16_t *lineEnd(const char16_t *p, const char16_t *end, const char16_t *&)
    {
        while (p < end && *p != u'\n' && *p != u'\r')
            ++p;
        return p;
    }
};

inline char16_t m3uThreeByteChar(const char *p)
{
    return char16_t(((uchar(p[0]) & 0x0F) << 12) | ((uchar(p[1]) & 0x3F) << 6) | (uchar(p[2]) & 0x3F));
}

// Only well-formed UTF-8 is read this way, so a slice never starts or ends inside a character.
// White space beyond ASCII is U+00A0 (two bytes) or a three-byte character.
template <>
struct M3uUnits<char> {
    using View = std::string_view;
    static qsizetype spaceAtStart(View s)
    {
        const uchar lead = uchar(s.front());
        if (lead < 0x80)
            return isEsWhiteSpace(lead) ? 1 : 0;
        if (lead == 0xC2)
            return s.size() >= 2 && uchar(s[1]) == 0xA0 ? 2 : 0;
        if ((lead & 0xF0) == 0xE0 && s.size() >= 3)
            return isEsWhiteSpace(m3uThreeByteChar(s.data())) ? 3 : 0;
        return 0;
    }
    static qsizetype spaceAtEnd(View s)
    {
        const std::size_t n = s.size();
        const uchar last = uchar(s.back());
        if (last < 0x80)
            return isEsWhiteSpace(last) ? 1 : 0;
        if (n >= 2 && uchar(s[n - 2]) == 0xC2)
            return last == 0xA0 ? 2 : 0;
        if (n >= 3 && (uchar(s[n - 3]) & 0xF0) == 0xE0)
            return isEsWhiteSpace(m3uThreeByteChar(s.data() + n - 3)) ? 3 : 0;
        return 0;
    }
    static qsizetype charLength(View s)
    {
        const uchar lead = uchar(s.front());
        return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    }
    static QString decode(View s) { return fw::decodeUtf8Data(QByteArrayView(s.data(), qsizetype(s.size()))); }
    // nextLf keeps the next "\n" (or the end) between calls, so a playlist split by "\r" alone is
    // not searched to its end for every line.
    static const char *lineEnd(const char *p, const char *end, const char *&nextLf)
    {
        if (p == end)
            return end;
        if (!nextLf || nextLf < p) {
            const auto *lf = static_cast<const char *>(std::memchr(p, '\n', std::size_t(end - p)));
            nextLf = lf ? lf : end;
        }
        const auto *cr = static_cast<const char *>(std::memchr(p, '\r', std::size_t(nextLf - p)));
        return cr ? cr : nextLf;
    }
};

template <typename Unit>
std::basic_string_view<Unit> m3uTrimmed(std::basic_string_view<Unit> s)
{
    using U = M3uUnits<Unit>;
    while (!s.empty()) {
        const qsizetype k = U::spaceAtStart(s);
        if (k == 0)
            break;
        s.remove_prefix(std::size_t(k));
    }
    while (!s.empty()) {
        const qsizetype k = U::spaceAtEnd(s);
        if (k == 0)
            break;
        s.remove_suffix(std::size_t(k));
    }
    return s;
}

template <typename Unit>
bool m3uStartsWith(std::basic_string_view<Unit> s, std::string_view ascii)
{
    if (s.size() < ascii.size())
        return false;
    for (std::size_t i = 0; i < ascii.size(); ++i) {
        if (s[i] != Unit(ascii[i]))
            return false;
    }
    return true;
}

template <typename Unit>
Unit m3uAsciiLower(Unit c)
{
    return (c >= Unit('A') && c <= Unit('Z')) ? Unit(c - Unit('A') + Unit('a')) : c;
}

// s equal to the lower-case ASCII word, ignoring ASCII case.
template <typename Unit>
bool m3uEqualsFolded(std::basic_string_view<Unit> s, std::string_view lower)
{
    if (s.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        if (m3uAsciiLower(s[i]) != Unit(lower[i]))
            return false;
    }
    return true;
}

template <typename Unit>
bool m3uIsWordOrDash(Unit c)
{
    return (c >= Unit('a') && c <= Unit('z')) || (c >= Unit('A') && c <= Unit('Z')) || (c >= Unit('0') && c <= Unit('9')) ||
           c == Unit('_') || c == Unit('-');
}

template <typename Unit>
bool m3uIsAsciiLetter(Unit c)
{
    return (c >= Unit('a') && c <= Unit('z')) || (c >= Unit('A') && c <= Unit('Z'));
}

inline std::u16string_view m3uUnitsOf(QStringView text)
{
    return {text.utf16(), std::size_t(text.size())};
}

}  // namespace tavoro
