// Programme guide texts and times as panels send them: titles that may be base64, times as
// epoch seconds, milliseconds or local date-time text; durations and languages of details.

#include "core/models/display_labels.h"
#include "core/models/epg_text.h"
#include "fuzz_support.h"

#include <QTimeZone>

#include <cmath>

using namespace tavoro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto parts = fuzz::texts(data, size, 2);
    decodeEpgDisplayText(parts[0]);
    decodeEpgDisplayTextNullable(parts[0]);
    const auto start = parseEpgTimestamp(parts[0]);
    if (start)
        fuzz::check(start->isValid(), "a parsed time is valid");
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1767225600, QTimeZone::utc());
    if (const auto progress = epgProgress(parts[0], parts[1], now))
        fuzz::check(std::isfinite(*progress), "progress is a finite number");
    durationHoursMinutesLabel(parts[0]);
    flagEmojiForLanguage(parts[0], parts[1]);
    return 0;
}
