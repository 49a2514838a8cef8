// Finding where a plain run of bytes inside a JSON text ends, sixteen bytes at a time with SSE2
// (one byte at a time where it is absent). The big catalogue answers are mostly string contents,
// so their readers spend most of their time here.
#pragma once

#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define TAVORO_JSON_TEXT_SCAN_SSE2 1
#endif

namespace tavoro::fw {

namespace json_text_scan_detail {

inline bool isQuoteOrEscape(unsigned char c)
{
    return c == '"' || c == '\\';
}

// A quote, a backslash, a control byte or a byte beyond ASCII.
inline bool isStringStop(unsigned char c)
{
    return c == '"' || c == '\\' || c < 0x20 || c >= 0x80;
}

#if defined(TAVORO_JSON_TEXT_SCAN_SSE2)
inline int firstBit(unsigned mask)
{
    return __builtin_ctz(mask);
}
#endif

} // namespace json_text_scan_detail

// The first quote or backslash in [p, end), or end.
inline const char *jsonTextQuoteOrEscape(const char *p, const char *end)
{
#if defined(TAVORO_JSON_TEXT_SCAN_SSE2)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i escape = _mm_set1_epi8('\\');
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const unsigned mask = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, escape))));
        if (mask)
            return p + json_text_scan_detail::firstBit(mask);
        p += 16;
    }
#endif
    while (p < end && !json_text_scan_detail::isQuoteOrEscape(static_cast<unsigned char>(*p)))
        ++p;
    return p;
}

// The first byte in [p, end) that a string's plain run cannot hold as it is (a quote, a backslash,
// a control byte or a byte beyond ASCII), or end.
inline const char *jsonTextStringStop(const char *p, const char *end)
{
#if defined(TAVORO_JSON_TEXT_SCAN_SSE2)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i escape = _mm_set1_epi8('\\');
    // signed bytes: below 0x20 holds the control bytes and, as negatives, every byte from 0x80
    const __m128i space = _mm_set1_epi8(0x20);
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, escape)),
                                           _mm_cmplt_epi8(v, space));
        const unsigned mask = unsigned(_mm_movemask_epi8(stops));
        if (mask)
            return p + json_text_scan_detail::firstBit(mask);
        p += 16;
    }
#endif
    while (p < end && !json_text_scan_detail::isStringStop(static_cast<unsigned char>(*p)))
        ++p;
    return p;
}

// The same one byte at a time (what machines without SSE2 run; tests hold the two together).
inline const char *jsonTextQuoteOrEscapePortable(const char *p, const char *end)
{
    while (p < end && !json_text_scan_detail::isQuoteOrEscape(static_cast<unsigned char>(*p)))
        ++p;
    return p;
}

inline const char *jsonTextStringStopPortable(const char *p, const char *end)
{
    while (p < end && !json_text_scan_detail::isStringStop(static_cast<unsigned char>(*p)))
        ++p;
    return p;
}

} // namespace tavoro::fw
