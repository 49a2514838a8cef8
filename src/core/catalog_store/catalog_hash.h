// The 64-bit FNV-1a fold the catalogue uses for content hashes, shard names and fingerprints:
// over UTF-16 code units (not UTF-8 bytes), each text followed by one line feed.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>

namespace tavoro {

inline constexpr std::uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ULL;
inline constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;

std::uint64_t fnv1aCombineString(std::uint64_t hash, QStringView text);
// The same fold over the UTF-16 code units of UTF-8 text, without converting it first.
// Malformed sequences count as U+FFFD, as a UTF-8 to UTF-16 conversion would give.
std::uint64_t fnv1aCombineUtf8(std::uint64_t hash, QByteArrayView utf8);

// Lower-case hexadecimal of the value read as a signed 64-bit integer: "-" and the magnitude
// for a value with the top bit set, no leading zeros.
QString signedHex64(std::uint64_t value);

} // namespace tavoro
