/*
 * Folds text into a running 64-bit hash, one UTF-16 code unit at a time, from a QStringView or
 * straight from UTF-8 bytes. Each fold takes the hash so far and returns the next, so texts are
 * chained by passing results on, and their order matters.
 */
#include "catalog_hash.h"

namespace tavoro {

namespace {
inline std::uint64_t catalogHashUnit(std::uint64_t hash, std::uint32_t unit)
{
    return (hash ^ unit) * kFnvPrime;
}
} // namespace

std::uint64_t fnv1aCombineString(std::uint64_t hash, QStringView text)
{
    for (const QChar c : text)
        hash = catalogHashUnit(hash, c.unicode());
    // The closing unit marks where a text ends: without it "ab" then "c" would hash like "a" then
    // "bc".
    return catalogHashUnit(hash, 0x0A);
}

std::uint64_t fnv1aCombineUtf8(std::uint64_t hash, QByteArrayView utf8)
{
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *end = p + utf8.size();
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            hash = catalogHashUnit(hash, b);
            ++p;
            continue;
        }
        int extra = 0;
        std::uint32_t cp = 0;
        std::uint32_t min = 0;
        if ((b & 0xE0) == 0xC0) {
            extra = 1, cp = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, cp = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, cp = b & 0x07, min = 0x10000;
        } else {
            hash = catalogHashUnit(hash, 0xFFFD);
            ++p;
            continue;
        }
        int taken = 0;
        const unsigned char *q = p + 1;
        while (taken < extra && q < end && (*q & 0xC0) == 0x80) {
            cp = (cp << 6) | (*q & 0x3F);
            ++q;
            ++taken;
        }
        if (taken < extra || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            hash = catalogHashUnit(hash, 0xFFFD);
            // A sequence cut short resumes at the byte that broke it: E2 41 folds as U+FFFD, then
            // as the letter A.
            p = taken < extra ? q : p + 1 + extra;
            continue;
        }
        p = q;
        // A code point beyond 16 bits folds as its two surrogates, as the QStringView fold meets
        // it: U+1F600 gives 0xD83D, then 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            hash = catalogHashUnit(hash, 0xD800 + (cp >> 10));
            hash = catalogHashUnit(hash, 0xDC00 + (cp & 0x3FF));
        } else {
            hash = catalogHashUnit(hash, cp);
        }
    }
    return catalogHashUnit(hash, 0x0A);
}

QString signedHex64(std::uint64_t value)
{
    // The unsigned subtraction from 0 gives the magnitude without signed overflow, even for the
    // lowest value; all bits set gives "-1".
    if (value & (1ULL << 63))
        return QLatin1Char('-') + QString::number(0 - value, 16);
    return QString::number(value, 16);
}

} // namespace tavoro
