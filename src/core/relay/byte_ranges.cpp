/*
 * Turns Range and Content-Range text into numbers and settles which status, slice and header a
 * reply carries. The two parsers share one strict digit reader and give up on the whole value when
 * a part is malformed, so a caller gets no half-read result. The planner parses the client's
 * header itself and needs only the size of the whole. Headers count both ends as included, while
 * the plan holds an offset and a length.
 */
#include "core/relay/byte_ranges.h"

#include <limits>

namespace tavoro::relay {

namespace {

// Digits only, no sign or spaces, and nothing that overflows.
std::optional<std::int64_t> digits(const QByteArray &text)
{
    // Eighteen digits stay below 10^18, well under the 64-bit limit, so the multiplication below
    // cannot overflow.
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    std::int64_t v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

} // namespace

std::optional<QList<ByteRangeAsk>> parseRangeHeader(const QByteArray &value)
{
    const QByteArray trimmed = value.trimmed();
    const qsizetype eq = trimmed.indexOf('=');
    if (eq < 0 || trimmed.left(eq).trimmed().toLower() != "bytes")
        return std::nullopt;
    QList<ByteRangeAsk> asks;
    for (const QByteArray &rawSpec : trimmed.mid(eq + 1).split(',')) {
        const QByteArray spec = rawSpec.trimmed();
        // empty list elements are allowed between commas
        if (spec.isEmpty())
            continue;
        const qsizetype dash = spec.indexOf('-');
        if (dash < 0)
            return std::nullopt;
        const QByteArray a = spec.left(dash), b = spec.mid(dash + 1);
        ByteRangeAsk ask;
        // "-500" leaves first unset and puts 500 in last; a lone "-" fails because it has no
        // digits.
        if (a.isEmpty()) {
            ask.last = digits(b);
            if (!ask.last)
                return std::nullopt;
        } else {
            ask.first = digits(a);
            if (!ask.first)
                return std::nullopt;
            if (!b.isEmpty()) {
                ask.last = digits(b);
                // "5-5" asks for one byte, while "5-2" makes the whole header malformed.
                if (!ask.last || *ask.last < *ask.first)
                    return std::nullopt;
            }
        }
        asks.append(ask);
    }
    if (asks.isEmpty())
        return std::nullopt;
    return asks;
}

std::optional<ContentRange> parseContentRange(const QByteArray &value)
{
    const QByteArray v = value.trimmed();
    if (!v.startsWith("bytes "))
        return std::nullopt;
    const QByteArray rest = v.mid(6).trimmed();
    const qsizetype slash = rest.indexOf('/');
    if (slash < 0)
        return std::nullopt;
    ContentRange out;
    const QByteArray span = rest.left(slash), total = rest.mid(slash + 1);
    if (total != "*") {
        out.total = digits(total);
        if (!out.total)
            return std::nullopt;
    }
    if (span == "*")
        return out.total ? std::optional(out) : std::nullopt;
    const qsizetype dash = span.indexOf('-');
    const auto a = digits(span.left(dash)), b = digits(span.mid(dash + 1));
    // The dash is tested first, so numbers read without one are not used. With a total of 100,
    // "0-99" passes and "0-100" does not.
    if (dash < 0 || !a || !b || *b < *a || (out.total && *b >= *out.total))
        return std::nullopt;
    out.range = std::pair(*a, *b);
    return out;
}

RangeReply planRange(const std::optional<QByteArray> &rangeHeader, std::optional<std::int64_t> total)
{
    RangeReply whole;
    whole.length = total;
    const auto asks = rangeHeader ? parseRangeHeader(*rangeHeader) : std::nullopt;
    // several ranges are answered with the whole, which every client must accept
    if (!asks || asks->size() != 1 || !total)
        return whole;
    const ByteRangeAsk &ask = asks->front();
    const std::int64_t size = *total;
    std::int64_t first = 0, last = size - 1;
    // The parser leaves at least one end set, so last holds the suffix count here. Of 1000 bytes,
    // "-300" starts at 700 and "-5000" is clamped to 0.
    if (!ask.first) {
        if (*ask.last == 0 || size == 0)
            return {416, 0, 0, "bytes */" + QByteArray::number(size)};
        first = std::max<std::int64_t>(0, size - *ask.last);
    } else {
        if (*ask.first >= size)
            return {416, 0, 0, "bytes */" + QByteArray::number(size)};
        first = *ask.first;
        // An end past the whole is cut: "900-2000" of 1000 bytes becomes 900-999, a length of 100.
        if (ask.last)
            last = std::min(*ask.last, size - 1);
    }
    return {206, first, last - first + 1,
            "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/' + QByteArray::number(size)};
}

} // namespace tavoro::relay
