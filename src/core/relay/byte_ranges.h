// What a client asked with its Range header and what the relay answers it, for every reply the
// relay serves from a whole of known (or unknown) size: the status, the slice and its header.
#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <optional>

namespace tavoro::relay {

// One byte-range-spec: "a-b", "a-" (no last) or the suffix "-n" (no first, last holds n).
struct ByteRangeAsk {
    std::optional<std::int64_t> first;
    std::optional<std::int64_t> last;
    bool operator==(const ByteRangeAsk &) const = default;
};

// The specs of a "bytes=" Range value in their order; none for another unit or a malformed value,
// which a server ignores.
std::optional<QList<ByteRangeAsk>> parseRangeHeader(const QByteArray &value);

// "bytes a-b/total" or "bytes a-b/*" as (a, b, total or none); "bytes */total" as no range.
struct ContentRange {
    std::optional<std::pair<std::int64_t, std::int64_t>> range;
    std::optional<std::int64_t> total;
};
std::optional<ContentRange> parseContentRange(const QByteArray &value);

struct RangeReply {
    int status{200};             // 200 (the whole), 206 (one slice) or 416
    std::int64_t offset{0};      // where the sent bytes begin in the whole
    std::optional<std::int64_t> length; // how many are sent; none: to the end of a whole of unknown size
    QByteArray contentRange;     // the one Content-Range value, empty for 200
};

// The answer to `rangeHeader` for a whole of `total` bytes. Several ranges, a malformed header or
// a whole of unknown size are answered with the whole; a start at or past the end with 416.
RangeReply planRange(const std::optional<QByteArray> &rangeHeader, std::optional<std::int64_t> total);

} // namespace tavoro::relay
