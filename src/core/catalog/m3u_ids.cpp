/*
 * 32-bit FNV-1a over the low byte of each UTF-16 unit, cut to 31 bits so ids are never negative.
 */
#include "m3u_parser.h"

#include <cstdint>

namespace tavoro::m3u {

qint64 stableId(QStringView text)
{
    std::uint32_t hash = 2166136261u;
    for (const QChar c : text) {
        hash ^= std::uint32_t(c.unicode() & 0xFF);
        hash *= 16777619u;
    }
    return qint64(hash & 0x7FFFFFFFu);
}

}  // namespace tavoro::m3u
