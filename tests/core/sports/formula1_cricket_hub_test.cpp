/*
 * Checks what the Formula 1 and cricket hubs show: session lines, the featured session, headings,
 * standings tables and the reason for an empty page. The Formula 1 tests start from one built race
 * weekend and pass the time in as an argument, so they move the clock by adding to kFriday. Texts
 * are compared in English, taken from the localisation lookup.
 */
#include "app_localizations.h"
#include "l10n/app_localizations_lookup.h"
#include "core/sports/cricket_hub.h"
#include "core/sports/formula1_hub.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

// Friday 10:00 UTC of a race weekend
const QDateTime kFriday = QDateTime(QDate(2026, 3, 20), QTime(10, 0), Qt::UTC);

Formula1Session session(const char *id, Formula1SessionKind kind, const QDateTime &start)
{
    return Formula1Session{QString::fromLatin1(id), kind, start, start.addSecs(7200), {}};
}

Formula1GrandPrix chinese()
{
    // Sessions last two hours, so practice runs from 09:00 to 11:00 and is under way at kFriday.
    // Qualifying and the race start at 10:00 on the next two days.
    return Formula1GrandPrix{2, "Chinese Grand Prix", "Shanghai International Circuit", "Shanghai",
                             {session("fp1", Formula1SessionKind::practice1, kFriday.addSecs(-3600)),
                              session("q", Formula1SessionKind::qualifying, kFriday.addDays(1)),
                              session("race", Formula1SessionKind::race, kFriday.addDays(2))}};
}

// Goes the whole way round: sessions become fixtures, fixtures become matches, and matches are
// paired with their grand prix again. An empty competition is passed on as it is, leaving the
// default name to the tested code.
QList<Formula1SessionMatch> sessionsOf(const Formula1GrandPrix &gp, const QString &competition = QString())
{
    Formula1Weekend weekend;
    weekend.competitionName = competition;
    QList<SportsMatch> matches;
    for (const SportsFixture &f : formula1SessionFixtures(weekend, gp))
        matches.append(SportsMatch{f, {}, {}});
    return formula1SessionMatches(gp, matches);
}

} // namespace

TEST(Formula1Hub, SessionsBecomeFixturesOfTheWeekendsCompetition)
{
    const QList<Formula1SessionMatch> s = sessionsOf(chinese());
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0].match.fixture.competition, "Formula 1");
    EXPECT_EQ(s[2].match.fixture.id, "race");
    EXPECT_EQ(s[2].grandPrixName, "Chinese Grand Prix");
    EXPECT_EQ(sessionsOf(chinese(), "F1 World Championship")[0].match.fixture.competition, "F1 World Championship");
}

TEST(Formula1Hub, LinesFeatureAndHeadingFollowTheClock)
{
    const auto messages = lookupAppLocalizations(QStringLiteral("en"));
    const QList<Formula1SessionMatch> current = sessionsOf(chinese());
    Formula1GrandPrix australian = chinese();
    australian.name = "Australian Grand Prix";
    // The copies need ids of their own, or the replay map could not tell the two weekends apart.
    // Start and end move together, so each session keeps its length and is long over at kFriday.
    for (Formula1Session &s : australian.sessions) {
        s.id = "au-" + s.id;
        s.startsAt = s.startsAt.addDays(-14);
        s.endsAt = s.endsAt.addDays(-14);
    }
    const QList<Formula1SessionMatch> previous = sessionsOf(australian);
    const QHash<QString, SportsReplay> replays = {{"au-race", SportsReplay{}}};

    // the live practice leads; the previous weekend's ended sessions show only with a replay
    const QList<SportsHubLine> lines = formula1HubLines(*messages, kFriday, previous, replays, current, australian);
    // Three current sessions and one replay make four. The replay comes last although its race was
    // run first.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].title, "Practice 1");
    EXPECT_FALSE(lines[0].replay);
    EXPECT_EQ(lines[2].label, "Chinese Grand Prix (Race)");
    EXPECT_EQ(lines[3].match.fixture.id, "au-race");
    EXPECT_TRUE(lines[3].replay);
    EXPECT_EQ(lines[3].section, "Australian Grand Prix");

    EXPECT_EQ(formula1HubFeature(chinese(), *messages, kFriday, current)->session, "Practice 1");
    // between sessions the next one to start
    EXPECT_EQ(formula1HubFeature(chinese(), *messages, kFriday.addSecs(4 * 3600), current)->session, "Qualifying");
    // Monday 10:00 is 22 hours after the race ended, so no session is running or still to come.
    EXPECT_FALSE(formula1HubFeature(chinese(), *messages, kFriday.addDays(3), current).has_value());
    EXPECT_EQ(formula1HubKicker(*messages, chinese()), "Round 2 · Shanghai International Circuit");

    Formula1WeekendAnswer answer{true, false, "fr", Formula1Weekend{"fr", true, "Formula 1", chinese(), australian}};
    // The distance to the weekend picks the heading: five days before kFriday it reads This
    // weekend, ten days before it is the grand prix's name.
    EXPECT_EQ(formula1ProgrammeTitle(*messages, answer, kFriday.addDays(-5)), "This weekend");
    EXPECT_EQ(formula1ProgrammeTitle(*messages, answer, kFriday.addDays(-10)), "Chinese Grand Prix");
    answer.weekend->grandPrix.reset();
    EXPECT_EQ(formula1ProgrammeTitle(*messages, answer, kFriday), "Australian Grand Prix");
    EXPECT_EQ(formula1Dates(chinese(), "en_US"), "Mar 20 – Mar 22");
}

TEST(Formula1Hub, StandingsTableAndEmptyReasons)
{
    const auto messages = lookupAppLocalizations(QStringLiteral("en"));
    Formula1Standings standings;
    standings.drivers = {{1, "NOR", "Lando", "Norris", "McLaren", 25.0, 1}, {2, "ZHO", "", "Zhou", "Sauber", 12.5, 0}};
    const SportsHubTable t = formula1HubTable(*messages, standings);
    EXPECT_FALSE(t.subtitle.has_value());
    EXPECT_FALSE(t.caption.has_value()); // round 0
    ASSERT_EQ(t.groups.size(), 1);
    EXPECT_EQ(t.groups[0].title, "Drivers");
    EXPECT_EQ(t.groups[0].rows[1].label, "Zhou");
    // The values are the last two members of the standings row in reverse order. Whole points lose
    // their decimals, 25.0 becoming 25, while 12.5 keeps its half.
    EXPECT_EQ(t.groups[0].rows[0].values, (QStringList{"1", "25"}));
    EXPECT_EQ(t.groups[0].rows[1].values, (QStringList{"0", "12.5"}));

    const Formula1Weekend covered{"fr", true, "Formula 1", chinese(), std::nullopt};
    Formula1Weekend over = covered;
    over.grandPrix.reset();
    Formula1Weekend uncovered = covered;
    uncovered.covered = false;
    struct Case {
        std::optional<Formula1WeekendAnswer> answer;
        bool sessionsKnown;
        Formula1EmptyReason expected;
    };
    // Loading has two causes: no answer yet, or an answer whose sessions are not known. The
    // covered weekend shows the second, as the same answer gives playlistGap once the sessions are
    // known. A default-built answer means unavailable.
    const QList<Case> cases = {
        {std::nullopt, true, Formula1EmptyReason::loading},
        {Formula1WeekendAnswer{true, false, "fr", covered}, false, Formula1EmptyReason::loading},
        {Formula1WeekendAnswer{}, true, Formula1EmptyReason::unavailable},
        {Formula1WeekendAnswer{true, false, "fr", uncovered}, true, Formula1EmptyReason::notCovered},
        {Formula1WeekendAnswer{true, false, "fr", over}, true, Formula1EmptyReason::seasonOver},
        {Formula1WeekendAnswer{true, false, "fr", covered}, true, Formula1EmptyReason::playlistGap},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formula1EmptyReason(c.answer, c.sessionsKnown), c.expected);
}

TEST(CricketHub, NetRunRateTableNotesAndEmptyReasons)
{
    // The sign has to be judged after rounding to three decimals: -0.0001 rounds to zero and must
    // show 0.000, not -0.000.
    EXPECT_EQ(cricketNetRunRate(0.4567), "+0.457");
    EXPECT_EQ(cricketNetRunRate(-0.25), "-0.250");
    EXPECT_EQ(cricketNetRunRate(0), "0.000");
    EXPECT_EQ(cricketNetRunRate(-0.0001), "0.000");

    const auto messages = lookupAppLocalizations(QStringLiteral("en"));
    CricketStandings standings;
    standings.rows = {{1, "Gujarat Titans", "GT", "", 8, 6, 2, 0, 12, 1.104, true}, {2, "Mumbai Indians", "", "", 8, 5, 3, 0, 10, -0.2, false}};
    const SportsHubTable t = cricketHubTable("qrc:/ipl.svg", {"mumbai indians"}, *messages, QStringLiteral("Indian Premier League"), standings);
    ASSERT_EQ(t.groups.size(), 1);
    EXPECT_EQ(t.groups[0].columns.size(), 6);
    EXPECT_EQ(t.groups[0].rows[0].label, "GT");
    EXPECT_EQ(t.groups[0].rows[1].label, "Mumbai Indians");
    EXPECT_TRUE(t.groups[0].rows[1].followed);
    // The run rate moves ahead of the points: 12 stands before 1.104 in the standings row and
    // after +1.104 here.
    EXPECT_EQ(t.groups[0].rows[0].values, (QStringList{"8", "6", "2", "0", "+1.104", "12"}));
    EXPECT_EQ(t.subtitle, "Indian Premier League");
    // The doubled space is deliberate, as the team must be found despite it. An unlisted team or
    // absent standings give no note at all.
    EXPECT_EQ(cricketHubNote(*messages, standings, "Mumbai  Indians"), "#2 · 10 pts");
    EXPECT_FALSE(cricketHubNote(*messages, standings, "Chennai Super Kings").has_value());
    EXPECT_FALSE(cricketHubNote(*messages, std::nullopt, "Gujarat Titans").has_value());

    // In these rows nullopt as the first argument means loading and false means unavailable. When
    // it is true, the second argument chooses between noMatch and playlistGap.
    EXPECT_EQ(cricketEmptyReason(std::nullopt, false, false), CricketEmptyReason::loading);
    EXPECT_EQ(cricketEmptyReason(false, false, true), CricketEmptyReason::unavailable);
    EXPECT_EQ(cricketEmptyReason(true, false, true), CricketEmptyReason::noMatch);
    EXPECT_EQ(cricketEmptyReason(true, true, true), CricketEmptyReason::playlistGap);
}
