// A channel's catch-up offer cut into calendar days of the user's time zone, newest first, and
// how far back a day lies from today. Programme times are instants; days are counted by calendar
// date, so a 23- or 25-hour day around a daylight-saving change is still one day.
#pragma once

#include "catchup_programme.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QTimeZone>

#include <optional>

namespace tavoro {

struct CatchupDay {
    QDate date;
    QDateTime midnight; // the day's start in the zone it was cut in
    std::optional<CatchupProgramme> onAir; // only on today's entry
    QList<CatchupProgramme> programmes;    // ended ones that started on this day, newest first

    bool operator==(const CatchupDay &) const = default;
};

// Today is listed whenever something is on air; other days only when a programme of theirs ended.
QList<CatchupDay> catchupDays(const CatchupGuide &guide, const QDateTime &now,
                              const QTimeZone &zone = QTimeZone::systemTimeZone());

// Whole calendar days from date to the date of now in zone (0 today, 1 yesterday).
qint64 catchupDaysAgo(const QDate &date, const QDateTime &now, const QTimeZone &zone = QTimeZone::systemTimeZone());

} // namespace tavoro
