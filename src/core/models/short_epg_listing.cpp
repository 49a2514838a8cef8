/*
 * Reads one programme of the short guide: title and description are decoded for display, while
 * start and end are kept both as the provider's text and as UTC instants.
 */
#include "short_epg_listing.h"

#include "epg_text.h"
#include "json_read.h"
#include "text_utils.h"

#include <QTimeZone>

namespace tavoro {

std::optional<QDateTime> ShortEpgListing::readEpochSeconds(const QJsonValue &value)
{
    const auto text = jsonText(value);
    qint64 n = 0;
    if (!text || !textutil::parseDecimalInt(*text, &n) || n <= 0)
        return std::nullopt;
    const QDateTime dt = QDateTime::fromSecsSinceEpoch(n, QTimeZone::utc());
    // A number too large for a date can still give an invalid instant, which counts as none.
    if (!dt.isValid())
        return std::nullopt;
    return dt;
}

ShortEpgListing ShortEpgListing::fromJson(const QJsonObject &json)
{
    ShortEpgListing l;
    l.title = decodeEpgDisplayText(jsonTextOr(json.value(QLatin1String("title"))));
    // A missing description stays unset, whereas a missing title is decoded from the fallback
    // text.
    if (const auto d = jsonText(json.value(QLatin1String("description"))))
        l.description = decodeEpgDisplayTextNullable(*d);
    l.start = jsonText(json.value(QLatin1String("start")));
    l.end = jsonText(json.value(QLatin1String("end")));
    l.startTimestamp = readEpochSeconds(json.value(QLatin1String("start_timestamp")));
    l.stopTimestamp = readEpochSeconds(json.value(QLatin1String("stop_timestamp")));
    return l;
}

}  // namespace tavoro
