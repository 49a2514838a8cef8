/*
 * Checks how a catch-up guide is split into calendar days in the user's time zone. Each test
 * builds a guide from UTC times, passes it to catchupDays with a fixed present and a zone, and
 * compares the local dates, midnights and programmes that come back. Programmes are given in UTC
 * on purpose: the expected day often differs from the UTC date, which shows that the zone decides.
 */
#include "core/catchup/catchup_days.h"

#include <gtest/gtest.h>

namespace tavoro {
namespace {

// The year is fixed at 2026, and the daylight saving dates in the cases below hold for that year.
QDateTime dayUtc(int month, int day, int h, int m = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(h, m), Qt::UTC);
}

// The stop is counted in elapsed seconds from the start, so a 60-minute programme lasts 3600
// seconds even across a clock change.
CatchupProgramme endedAt(const QString &title, const QDateTime &start, int minutes = 60)
{
    return CatchupProgramme{title, std::nullopt, start, start.addSecs(minutes * 60), true};
}

QList<QDate> dayDatesOf(const QList<CatchupDay> &days)
{
    QList<QDate> out;
    for (const CatchupDay &d : days)
        out << d.date;
    return out;
}

TEST(CatchupDays, OnAirAloneGivesTodayWithNoEndedProgramme)
{
    const QTimeZone berlin("Europe/Berlin");
    CatchupGuide guide;
    guide.onAir = endedAt(QStringLiteral("Journal"), dayUtc(7, 15, 18), 60);
    // 18:30 UTC is 20:30 in Berlin, halfway through the programme. The running programme alone is
    // enough to create today's entry, with an empty list of ended ones.
    const auto days = catchupDays(guide, dayUtc(7, 15, 18, 30), berlin);
    ASSERT_EQ(days.size(), 1);
    EXPECT_EQ(days[0].date, QDate(2026, 7, 15));
    EXPECT_EQ(days[0].onAir, guide.onAir);
    EXPECT_TRUE(days[0].programmes.isEmpty());
    EXPECT_EQ(days[0].midnight, QDateTime(QDate(2026, 7, 15), QTime(0, 0), berlin));
}

TEST(CatchupDays, EndedDaysNewestFirstWithoutTodayWhenNothingIsOnAir)
{
    const QTimeZone berlin("Europe/Berlin");
    CatchupGuide guide;
    // the guide lists newest first; the days keep that order inside a day
    guide.programmes = {endedAt("b", dayUtc(7, 14, 20)), endedAt("a", dayUtc(7, 14, 8)), endedAt("c", dayUtc(7, 13, 9))};
    const auto days = catchupDays(guide, dayUtc(7, 15, 12), berlin);
    // The extra parentheses keep the commas inside the braces from being read as macro arguments.
    // 15 July is missing because nothing is on air and nothing has ended that day.
    EXPECT_EQ(dayDatesOf(days), (QList<QDate>{QDate(2026, 7, 14), QDate(2026, 7, 13)}));
    ASSERT_EQ(days[0].programmes.size(), 2);
    EXPECT_EQ(days[0].programmes[0].title, "b");
    EXPECT_EQ(days[0].programmes[1].title, "a");
    EXPECT_FALSE(days[0].onAir);
    EXPECT_TRUE(catchupDays(CatchupGuide{}, dayUtc(7, 15, 12), berlin).isEmpty());
}

// Days are cut at the user's midnight, and "yesterday" is counted in calendar days, also when
// the night between is an hour shorter or longer.
TEST(CatchupDays, FollowTheUserZoneAcrossDaylightSavingChanges)
{
    struct Case {
        const char *name;
        const char *zone;
        QDateTime now;
        QDateTime start;
        QDate day;
        qint64 daysAgo;
    };
    // Dividing elapsed time by 24 hours would fail here. In the second case start and now are
    // exactly 24 hours apart, yet 28 March 23:30 CET to 30 March 00:30 CEST is two calendar days.
    // In the first case one hour apart already means yesterday.
    const std::vector<Case> cases{
        // Berlin springs forward on 29 March: 30 March 00:30 CEST is 29 March 22:30 UTC
        {"berlin spring, programme late on the short day", "Europe/Berlin", dayUtc(3, 29, 22, 30), dayUtc(3, 29, 21, 30),
         QDate(2026, 3, 29), 1},
        {"berlin spring, the day before the change", "Europe/Berlin", dayUtc(3, 29, 22, 30), dayUtc(3, 28, 22, 30),
         QDate(2026, 3, 28), 2},
        {"berlin spring, 23:30 utc is already tomorrow", "Europe/Berlin", dayUtc(3, 30, 6), dayUtc(3, 29, 23, 30),
         QDate(2026, 3, 30), 0},
        {"berlin spring, before the jump that night", "Europe/Berlin", dayUtc(3, 29, 10), dayUtc(3, 29, 0, 30),
         QDate(2026, 3, 29), 0},
        // Berlin falls back on 25 October: 26 October 00:10 CET is 25 October 23:10 UTC
        {"berlin autumn, long day is yesterday", "Europe/Berlin", dayUtc(10, 25, 23, 10), dayUtc(10, 24, 22, 30),
         QDate(2026, 10, 25), 1},
        {"berlin autumn, the repeated hour", "Europe/Berlin", dayUtc(10, 26, 9), dayUtc(10, 25, 1, 30), QDate(2026, 10, 25), 1},
        // New York springs forward on 8 March and falls back on 1 November
        {"new york spring, evening of the short day", "America/New_York", dayUtc(3, 9, 4, 30), dayUtc(3, 9, 3, 30),
         QDate(2026, 3, 8), 1},
        {"new york spring, just after local midnight", "America/New_York", dayUtc(3, 9, 4, 30), dayUtc(3, 9, 4, 5),
         QDate(2026, 3, 9), 0},
        {"new york autumn, the repeated hour", "America/New_York", dayUtc(11, 2, 5, 20), dayUtc(11, 1, 5, 30),
         QDate(2026, 11, 1), 1},
        {"new york autumn, late on the long day", "America/New_York", dayUtc(11, 2, 5, 20), dayUtc(11, 2, 4, 30),
         QDate(2026, 11, 1), 1},
        {"new york autumn, two days back", "America/New_York", dayUtc(11, 2, 5, 20), dayUtc(10, 31, 3, 30), QDate(2026, 10, 30), 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QTimeZone zone(c.zone);
        // An unknown zone name gives an invalid QTimeZone, and the dates below would mean nothing,
        // so the test stops at once.
        ASSERT_TRUE(zone.isValid());
        CatchupGuide guide;
        guide.programmes = {endedAt(QStringLiteral("p"), c.start, 60)};
        const auto days = catchupDays(guide, c.now, zone);
        ASSERT_EQ(days.size(), 1);
        EXPECT_EQ(days[0].date, c.day);
        // Converting to the zone first compares wall-clock values, so the day must begin at local
        // 00:00 even when its UTC offset changes later that day.
        EXPECT_EQ(days[0].midnight.toTimeZone(zone).date(), c.day);
        EXPECT_EQ(days[0].midnight.toTimeZone(zone).time(), QTime(0, 0));
        EXPECT_EQ(catchupDaysAgo(days[0].date, c.now, zone), c.daysAgo);
    }
}

// The start decides the day: the show ends at 00:30 on 15 July local time but is listed under 14
// July, and no second entry appears for the 15th.
TEST(CatchupDays, ProgrammeOverMidnightStaysOnItsFirstDay)
{
    const QTimeZone ny("America/New_York");
    CatchupGuide guide;
    // 23:30 to 00:30 New York time (EDT, UTC-4)
    guide.programmes = {endedAt(QStringLiteral("late show"), dayUtc(7, 15, 3, 30), 60)};
    const auto days = catchupDays(guide, dayUtc(7, 16, 12), ny);
    ASSERT_EQ(days.size(), 1);
    EXPECT_EQ(days[0].date, QDate(2026, 7, 14));
}

} // namespace
} // namespace tavoro
