/*
 * Checks the wording of match days and kickoffs, the cache that turns instants into local days,
 * and the header of the feed picker. Day labels compare calendar days rather than elapsed hours,
 * with an optional rollover that keeps the small hours in the evening before. Messages and locales
 * are shared between threads in one test, which asks for labels in two languages at once. The
 * cache tests first switch the local time zone and then make a new cache inside it, and take most
 * expected days from Qt's own conversion.
 */
#include "app_localizations.h"
#include "l10n/app_localizations_lookup.h"
#include "core/sports/feed_picker_subject.h"
#include "core/sports/match_day_labels.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace tavoro;
using namespace std::chrono_literals;

namespace {

// Built in local time, so the expected days do not depend on the zone of the machine that runs the
// tests.
QDateTime dayLabelLocal(int day, int hour, int minute = 0)
{
    // Friday 14 March 2025
    return QDateTime(QDate(2025, 3, day), QTime(hour, minute), Qt::LocalTime);
}

// Messages and locale are separate arguments: words such as Tomorrow come from the first, weekday
// and month names from the second. A test therefore has to pass the two of one language together.
class MatchDayLabels : public ::testing::Test {
protected:
    std::unique_ptr<AppLocalizations> en = lookupAppLocalizations(QStringLiteral("en"));
    std::unique_ptr<AppLocalizations> fr = lookupAppLocalizations(QStringLiteral("fr"));
    DisplayContext english{QLocale(QStringLiteral("en_US")), true};
    DisplayContext french{QLocale(QStringLiteral("fr_FR")), true};
};

TEST_F(MatchDayLabels, UpcomingDays)
{
    // At 22:00 on Friday, half past midnight is 2.5 hours away but already Tomorrow. Two and six
    // days ahead give the weekday; the seventh day, again a Friday, gives the date, and so does
    // the day before.
    const QDateTime now = dayLabelLocal(14, 22);
    struct Case {
        QDateTime match;
        const char *label;
    };
    const Case cases[] = {
        {dayLabelLocal(14, 23, 30), "Today"},
        {dayLabelLocal(15, 0, 30), "Tomorrow"},
        {dayLabelLocal(16, 21), "Sunday"},
        {dayLabelLocal(20, 21), "Thursday"},
        {dayLabelLocal(21, 21), "Fri, Mar 21"},
        {dayLabelLocal(13, 21), "Thu, Mar 13"},
    };
    // The match goes in as UTC and now as local time, so the label has to convert before it
    // compares days.
    for (const Case &c : cases)
        EXPECT_EQ(matchDayLabel(*en, english, c.match.toUTC(), now).toStdString(), c.label);
    // with a rollover of 8 h, half past one on Saturday still belongs to Friday evening
    EXPECT_EQ(matchDayKey(dayLabelLocal(15, 1, 30), 8h), QDate(2025, 3, 14));
    // The rollover moves both times back: 01:30 on the 15th becomes 17:30 on the 14th, and now
    // becomes 14:00 on the 14th, so they share a day.
    EXPECT_EQ(matchDayLabel(*en, english, dayLabelLocal(15, 1, 30), now, 8h), "Today");
    EXPECT_EQ(matchKickoffLabel(*en, english, dayLabelLocal(15, 21), now), "Tomorrow 21:00");
}

TEST_F(MatchDayLabels, PastDaysAndHeadings)
{
    const QDateTime now = dayLabelLocal(14, 22);
    // The two functions part on a day gone by: this one says Yesterday where matchDayLabel() gives
    // the date. A day still to come is Today here.
    EXPECT_EQ(pastMatchDayLabel(*en, english, dayLabelLocal(13, 21), now), "Yesterday");
    EXPECT_EQ(matchDayLabel(*en, english, dayLabelLocal(13, 21), now), "Thu, Mar 13");
    EXPECT_EQ(pastMatchDayLabel(*en, english, dayLabelLocal(15, 21), now), "Today");
    // Four days back gives the weekday; seven days back gives the date, as that weekday's name is
    // also today's.
    EXPECT_EQ(pastMatchDayLabel(*en, english, dayLabelLocal(10, 21), now), "Monday");
    EXPECT_EQ(pastMatchDayLabel(*en, english, dayLabelLocal(7, 21), now), "Fri, Mar 7");
    // The day offset and the date are passed side by side and have to agree: the 14th plus 9 is
    // the 23rd. An offset of 0 gives the weekday, not Today.
    EXPECT_EQ(aheadDayLabel(*en, english, 0, QDate(2025, 3, 14)), "Friday");
    EXPECT_EQ(aheadDayLabel(*en, english, -1, QDate(2025, 3, 13)), "Yesterday");
    EXPECT_EQ(aheadDayLabel(*en, english, 9, QDate(2025, 3, 23)), "Sun, Mar 23");
}

TEST_F(MatchDayLabels, FrenchFollowsTheFrenchLocale)
{
    const QDateTime now = dayLabelLocal(14, 22);
    EXPECT_EQ(matchDayLabel(*fr, french, dayLabelLocal(14, 23), now), fr->catchupDayToday());
    EXPECT_EQ(matchDayLabel(*fr, french, dayLabelLocal(16, 21), now), "dimanche");
    EXPECT_EQ(matchDayLabel(*fr, french, dayLabelLocal(21, 21), now), "ven. 21 mars");
}

// The days' patterns are built once for every thread: labels made on several threads at once, in
// two languages, each come in their own language, after a warm-up on yet another thread too.
TEST_F(MatchDayLabels, ThreadsShareThePatternsAndEachLanguageKeepsItsOwn)
{
    const QDateTime now = dayLabelLocal(14, 22);
    // Joined at once, so the warm-up has finished before the first worker starts.
    std::thread([] { warmUpMatchLabels(); }).join();
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    // Each thread gets its own copy of t, which the loop goes on changing. The rest is captured by
    // reference and outlives the threads because of the joins below.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 40; ++i) {
                // At the same step neighbouring threads ask for different languages: for i = 0,
                // thread 0 takes French and thread 1 English.
                const bool inFrench = (i + t) % 2 == 0;
                const QString label = matchDayLabel(inFrench ? *fr : *en, inFrench ? french : english, dayLabelLocal(21, 21), now);
                if (label != (inFrench ? QStringLiteral("ven. 21 mars") : QStringLiteral("Fri, Mar 21")))
                    ++wrong;
            }
        });
    // Destroying a std::thread that was not joined ends the program, and the count is final after
    // the last join.
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(matchDayLabel(*fr, french, dayLabelLocal(16, 21), now), "dimanche");
    EXPECT_EQ(skeletonLabel(english.locale, "EEEE", dayLabelLocal(16, 12)), "Sunday");
}

// With the cache, a day is the one the C library's local time gives, in zones whose offset changes
// on the hour, on the half hour, at odd minutes, or never, and across each change.
TEST(MatchDayCache, GivesTheDaysOfTheLocalTimeAcrossEveryChangeOfOffset)
{
    // POSIX zone rules count offsets westwards, so "<+1030>-10:30" is 10 h 30 min ahead of UTC.
    // The parts after the commas say when daylight time starts and ends. Where a rule has them,
    // the start time lies less than three days before a change.
    const struct {
        const char *rule;
        QDateTime from;
    } zones[] = {
        {"GMT0BST,M3.5.0/1,M10.5.0", QDateTime(QDate(2025, 3, 29), QTime(12, 0), Qt::UTC)},
        {"GMT0BST,M3.5.0/1,M10.5.0", QDateTime(QDate(2025, 10, 25), QTime(12, 0), Qt::UTC)},
        {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", QDateTime(QDate(2025, 4, 5), QTime(0, 0), Qt::UTC)},
        {"<+0545>-5:45", QDateTime(QDate(2025, 6, 1), QTime(0, 0), Qt::UTC)},
        {"<ODD>11:20<ODS>10:05,M3.2.0/23:31,M11.1.0/0:43", QDateTime(QDate(2025, 3, 8), QTime(0, 0), Qt::UTC)},
        {"<ODD>11:20<ODS>10:05,M3.2.0/23:31,M11.1.0/0:43", QDateTime(QDate(2025, 11, 1), QTime(0, 0), Qt::UTC)},
    };
    for (const auto &zone : zones) {
        // The order matters: the cache has to be made inside this zone, and as the later local it
        // is destroyed before the zone object.
        const tavoro::testing::ScopedZone local(zone.rule);
        // localDate() is static and takes no cache, so this object is not named again; it stays in
        // scope while the days are asked for.
        const MatchDayCache cache;
        int changes = 0;
        int previous = zone.from.toLocalTime().offsetFromUtc();
        // three days, every 7 minutes and a second
        for (qint64 s = 0; s < 3 * 24 * 3600; s += 7 * 60 + 1) {
            // A step of 421 s gives 616 instants in three days and moves the seconds on each time,
            // so the checks do not fall on round minutes alone.
            const QDateTime instant = zone.from.addSecs(s);
            const int offset = instant.toLocalTime().offsetFromUtc();
            changes += offset != previous ? 1 : 0;
            previous = offset;
            ASSERT_EQ(MatchDayCache::localDate(instant), instant.toLocalTime().date()) << zone.rule << " " << instant.toString(Qt::ISODate).toStdString();
            ASSERT_EQ(matchDayKey(instant, 8h), instant.toLocalTime().addSecs(-8 * 3600).date()) << zone.rule;
            // The same instant carried at a fixed offset: its date and clock reading must equal
            // the local ones on both sides of the change.
            const QDateTime fixed = localTimeAtItsOffset(instant);
            ASSERT_EQ(fixed.toMSecsSinceEpoch(), instant.toMSecsSinceEpoch());
            ASSERT_EQ(fixed.date(), instant.toLocalTime().date());
            ASSERT_EQ(fixed.time(), instant.toLocalTime().time()) << zone.rule;
        }
        // A rule with daylight dates must have crossed exactly one change. Without this check, a
        // badly chosen start would let the loop pass on a constant offset.
        EXPECT_EQ(changes, QByteArray(zone.rule).contains(',') ? 1 : 0) << zone.rule;
    }
}

// A cache reads the zone it was made in: one made after the zone changed gives the new days.
TEST(MatchDayCache, AFreshCacheReadsTheZoneAgain)
{
    // This instant is 00:30 on 2 June two hours ahead of UTC and 20:30 on 1 June two hours behind,
    // so the date shows which zone was read.
    const QDateTime late(QDate(2025, 6, 1), QTime(22, 30), Qt::UTC);
    {
        // The inner block ends this zone and its cache before the second pair is made.
        const tavoro::testing::ScopedZone local("<+02>-2");
        const MatchDayCache cache;
        EXPECT_EQ(MatchDayCache::localDate(late), QDate(2025, 6, 2));
    }
    const tavoro::testing::ScopedZone local("<-02>2");
    const MatchDayCache cache;
    EXPECT_EQ(MatchDayCache::localDate(late), QDate(2025, 6, 1));
    // An invalid time gives an invalid date rather than some real day.
    EXPECT_EQ(MatchDayCache::localDate(QDateTime()), QDate());
}

} // namespace

// The feed picker's header, worded from the same labels.
namespace {

SportsFixture fixtureAt(const QDateTime &kickoff, const QString &home = QStringLiteral("Lyon"), const QString &away = QStringLiteral("Nice"))
{
    SportsFixture f;
    f.id = QStringLiteral("1");
    // Padded so that the expected texts, with a plain "Ligue 1", also test the trimming.
    f.competition = QStringLiteral(" Ligue 1 ");
    f.home = home;
    f.away = away;
    f.homeCrest = QStringLiteral("https://img.example/lyon.png");
    f.kickoff = kickoff;
    return f;
}

TEST(FeedPickerSubject, DetailLineSaysWhenOrThatItIsOnAndTheCompetition)
{
    const auto en = lookupAppLocalizations(QStringLiteral("en"));
    const DisplayContext english{QLocale(QStringLiteral("en_US")), true};
    const QDateTime now(QDate(2025, 3, 14), QTime(20, 30), Qt::LocalTime);
    struct Case {
        const char *name;
        QDateTime kickoff;
        bool replay;
        std::optional<QString> detail;
        const char *expected;
        bool live;
    };
    // Now is 20:30, so a kickoff 1,800 s ago reads as since 20:00. A given detail is trimmed and
    // takes the competition's place. A replay uses the wording for past days, hence Yesterday.
    const Case cases[] = {
        {"live", now.addSecs(-1800), false, std::nullopt, "Live · since 20:00 · Ligue 1", true},
        {"later today", now.addSecs(3600), false, std::nullopt, "Today · 21:30 · Ligue 1", false},
        {"tomorrow with a detail", now.addDays(1), false, QStringLiteral(" Matchday 3 "), "Tomorrow · 20:30 · Matchday 3", false},
        // a replay of a match on now is still a replay, never live
        {"replay", now.addSecs(-1800), true, std::nullopt, "Replay · Today · 20:00 · Ligue 1", false},
        {"yesterday's replay", now.addDays(-1), true, std::nullopt, "Replay · Yesterday · 20:30 · Ligue 1", false},
    };
    for (const Case &c : cases) {
        const FeedPickerSubject s = sportsFeedPickerSubject(*en, english, fixtureAt(c.kickoff), now, std::nullopt, c.detail, c.replay);
        EXPECT_EQ(s.detail, QString::fromUtf8(c.expected)) << c.name;
        EXPECT_EQ(s.live, c.live) << c.name;
    }
}

TEST(FeedPickerSubject, TitleIsTheGivenOneElseTheSidesElseTheCompetition)
{
    const auto en = lookupAppLocalizations(QStringLiteral("en"));
    const DisplayContext english{QLocale(QStringLiteral("en_US")), true};
    const QDateTime now(QDate(2025, 3, 14), QTime(12, 0), Qt::LocalTime);
    const SportsFixture both = fixtureAt(now.addSecs(7200));
    const FeedPickerSubject sided = sportsFeedPickerSubject(*en, english, both, now);
    EXPECT_EQ(sided.title, QStringLiteral("Lyon – Nice"));
    // Both names make the subject sided, even though the away crest is empty.
    EXPECT_TRUE(sided.sided());
    EXPECT_EQ(sided.homeCrest, both.homeCrest);
    EXPECT_TRUE(sided.awayCrest.isEmpty());
    EXPECT_EQ(sportsFeedPickerSubject(*en, english, both, now, QStringLiteral("Grand Prix · Race")).title, QStringLiteral("Grand Prix · Race"));
    // without an away side: the plain title, not the crest row
    const FeedPickerSubject alone = sportsFeedPickerSubject(*en, english, fixtureAt(now.addSecs(7200), QStringLiteral("UFC 300"), QString()), now);
    EXPECT_FALSE(alone.sided());
    // The home name alone is not used as a title; the competition is, without its spaces.
    EXPECT_EQ(alone.title, QStringLiteral("Ligue 1"));
}

} // namespace
