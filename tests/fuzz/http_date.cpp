// "retry-after" and HTTP dates from panels answering 429: seconds or one of the three date
// forms; a pause is never negative.

#include "core/api/xtream_throttle.h"
#include "fuzz_support.h"

using namespace tavoro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = fuzz::text(data, size);
    if (const auto date = parseHttpDate(text))
        fuzz::check(date->isValid(), "a parsed date is valid");
    if (const auto pause = parseRetryAfter(text))
        fuzz::check(pause->count() >= 0, "a pause is not negative");
    return 0;
}
