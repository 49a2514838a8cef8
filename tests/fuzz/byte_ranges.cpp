// A television's Range header and a provider's Content-Range, as the relay reads them: whatever
// they hold, the planned slice lies inside the whole and names itself in one header.

#include "core/relay/byte_ranges.h"
#include "fuzz_support.h"

using namespace tavoro::relay;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The parts are the Range header, the Content-Range header and the total size. value() gives
    // an empty array for a missing part, so short input needs no special case.
    const QList<QByteArray> parts = tavoro::fuzz::bytes(data, size).split('\0');
    const QByteArray range = parts.value(0);
    if (const auto asks = parseRangeHeader(range)) {
        tavoro::fuzz::check(!asks->isEmpty(), "a parsed header names a range");
        // "bytes=500-" has only a first byte and "bytes=-500" only a suffix length; an ask with
        // neither would mean nothing.
        for (const ByteRangeAsk &ask : *asks)
            tavoro::fuzz::check(ask.first || ask.last, "a range has a first byte or a suffix length");
    }
    if (const auto answered = parseContentRange(parts.value(1)); answered && answered->range)
        tavoro::fuzz::check(answered->range->first <= answered->range->second, "a content range runs forward");
    bool ok = false;
    const qint64 total = parts.value(2).toLongLong(&ok);
    // Text that is no number, or a negative one, stands for an unknown size, while "0" is a known,
    // empty whole.
    const std::optional<std::int64_t> whole = ok && total >= 0 ? std::optional<std::int64_t>(total) : std::nullopt;
    const RangeReply plan = planRange(range, whole);
    if (plan.status == 206) {
        tavoro::fuzz::check(whole && plan.length && *plan.length > 0, "a slice has a length");
        // With a whole of 10 bytes, offset 5 and length 5 just fit; length 6 would run past the
        // end.
        tavoro::fuzz::check(plan.offset >= 0 && plan.offset + *plan.length <= *whole, "a slice lies inside the whole");
        tavoro::fuzz::check(!plan.contentRange.isEmpty(), "a slice names itself");
    } else if (plan.status == 200) {
        // Both sides are optionals, so an unknown whole must give a plan without a length.
        tavoro::fuzz::check(plan.offset == 0 && plan.length == whole && plan.contentRange.isEmpty(), "the whole is sent whole");
    } else {
        tavoro::fuzz::check(plan.status == 416 && whole, "only a known whole refuses a range");
    }
    return 0;
}
