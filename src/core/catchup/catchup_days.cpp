/*
 * Sorts a guide's programmes into days by the local date of their start, creating days on demand,
 * then orders days and programmes newest first.
 */
#include "catchup_days.h"

#include <algorithm>

namespace tavoro {

namespace {

QDate localDate(const QDateTime &instant, const QTimeZone &zone)
{
    return instant.toTimeZone(zone).date();
}

QDateTime localMidnight(const QDate &date, const QTimeZone &zone)
{
    // zones whose clocks jump at midnight have no 00:00 on that day; Qt moves it forward
    return QDateTime(date, QTime(0, 0), zone);
}

} // namespace

QList<CatchupDay> catchupDays(const CatchupGuide &guide, const QDateTime &now, const QTimeZone &zone)
{
    const QDate today = localDate(now, zone);
    QList<CatchupDay> days;
    // The reference points into the list and may dangle after the next append, so use it at once.
    auto dayFor = [&](const QDate &date) -> CatchupDay & {
        for (CatchupDay &d : days)
            if (d.date == date)
                return d;
        days.append(CatchupDay{date, localMidnight(date, zone), std::nullopt, {}});
        return days.last();
    };
    if (guide.onAir)
        dayFor(today).onAir = guide.onAir;
    for (const CatchupProgramme &p : guide.programmes)
        dayFor(localDate(p.start, zone)).programmes.append(p);
    // Stable, so programmes with equal starts keep the guide's order.
    for (CatchupDay &d : days)
        std::stable_sort(d.programmes.begin(), d.programmes.end(),
                         [](const CatchupProgramme &a, const CatchupProgramme &b) { return a.start > b.start; });
    std::sort(days.begin(), days.end(), [](const CatchupDay &a, const CatchupDay &b) { return a.date > b.date; });
    return days;
}

qint64 catchupDaysAgo(const QDate &date, const QDateTime &now, const QTimeZone &zone)
{
    // At 00:05 yesterday is already 1, though only minutes have passed; a future date gives a
    // negative number.
    return date.daysTo(localDate(now, zone));
}

} // namespace tavoro
