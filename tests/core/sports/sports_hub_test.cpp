/*
 * Checks the football standings table, the programme of matches by day, the order of featured
 * matches and the loose comparison of team names. The programme tests pass current matches, past
 * matches and a map from match id to recordings into sportsHubProgramme, then read the lines
 * listed under each day. Matches are placed by their offset from one fixed instant, so the results
 * do not follow the real clock. The table tests share one small standings fixture whose numbers
 * reappear in the expected notes and point sums, so a change to it must be carried into them.
 */
#include "app_localizations.h"
#include "l10n/app_localizations_lookup.h"
#include "core/sports/sports_hub.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

// Noon in the machine's own time zone, then held as UTC. Offsets of a few hours therefore stay on
// the same local date: five hours back is 07:00. A time near midnight would push such matches into
// another day.
const QDateTime kHubNow = QDateTime(QDate(2026, 7, 15), QTime(12, 0)).toUTC();

SportsMatch match(const QString &id, const QString &home, const QString &away, const QDateTime &kickoff,
                  const QString &competition = QStringLiteral("Premier League"))
{
    SportsFixture f;
    f.id = id;
    f.home = home;
    f.away = away;
    f.kickoff = kickoff;
    f.competition = competition;
    return SportsMatch{f, {}, {}};
}

SportsStandings table()
{
    SportsStandings s;
    s.matchday = 12;
    // The rows differ where the code branches: the goal differences are positive, zero and
    // negative, and the second row has no short name. Points agree with the results, for example 9
    // wins and 2 draws give 9 * 3 + 2 = 29.
    s.groups = {StandingsGroup{{}, {StandingsRow{1, "Arsenal FC", "Arsenal", "https://c/1.png", 12, 9, 2, 1, 7, 29},
                                    StandingsRow{2, "Chelsea FC", "", "", 12, 8, 2, 2, 0, 26},
                                    StandingsRow{3, "Everton FC", "Everton", "", 12, 2, 2, 8, -3, 8}}}};
    return s;
}

TEST(FootballHubTable, RowsColumnsAndFollowedTeams)
{
    // The locale is fixed to English because the expected titles, footer and notes are compared as
    // literal text.
    const auto messages = lookupAppLocalizations(QStringLiteral("en"));
    const SportsHubTable t = footballHubTable("https://e/pl.png", {"chelsea"}, *messages, "Premier League", table());
    EXPECT_EQ(t.title, "Standings");
    EXPECT_EQ(t.subtitle, std::optional<QString>("Premier League"));
    EXPECT_EQ(t.caption, std::optional<QString>("MD12"));
    EXPECT_EQ(t.note(), std::optional<QString>("Premier League · MD12"));
    EXPECT_EQ(t.footerLabel, "3 clubs · full standings");
    // The size is asserted first because the checks below index into the list, which must not
    // happen when it is empty.
    ASSERT_EQ(t.groups.size(), 1);
    EXPECT_EQ(t.groups[0].title, "");
    ASSERT_EQ(t.groups[0].columns.size(), 6);
    EXPECT_EQ(t.groups[0].columns[5].title, "Pts");
    EXPECT_TRUE(t.groups[0].columns[5].emphasis);
    const auto &rows = t.groups[0].rows;
    EXPECT_EQ(rows[0].label, "Arsenal") << "the short name when there is one";
    EXPECT_EQ(rows[1].label, "Chelsea FC");
    // Index 4 holds the goal difference, written with a plus sign when positive and without any
    // sign at zero.
    EXPECT_EQ(rows[0].values[4], "+7");
    EXPECT_EQ(rows[1].values[4], "0");
    EXPECT_EQ(rows[2].values[4], "-3");
    EXPECT_FALSE(rows[0].followed);
    EXPECT_TRUE(rows[1].followed) << "followed as chelsea, listed as Chelsea FC";
}

TEST(FootballHubTable, NotesAndMatchPoints)
{
    const auto messages = lookupAppLocalizations(QStringLiteral("en"));
    EXPECT_EQ(footballHubNote(*messages, table(), "Arsenal"), std::optional<QString>("#1 · 29 pts"));
    EXPECT_FALSE(footballHubNote(*messages, table(), "Fulham"));
    EXPECT_FALSE(footballHubNote(*messages, std::nullopt, "Arsenal"));
    // Only Chelsea has a row, so the sum is 0 + 26. With both teams listed it is 29 + 26 = 55, and
    // without standings it is 0.
    EXPECT_EQ(footballHubMatchPoints(table(), "Fulham", "Chelsea"), 26) << "a home team without a row counts nothing";
    EXPECT_EQ(footballHubMatchPoints(table(), "Arsenal", "Chelsea"), 55);
    EXPECT_EQ(footballHubMatchPoints(std::nullopt, "Arsenal", "Chelsea"), 0);
}

TEST(SportsHub, ProgrammeByDayAndTheInitialDay)
{
    // Listed out of time order on purpose: match 2 kicked off an hour ago and must come before
    // match 1, which starts in an hour.
    const QList<SportsMatch> current = {match("3", "A", "B", kHubNow.addDays(1)), match("1", "C", "D", kHubNow.addSecs(3600)),
                                        match("2", "E", "F", kHubNow.addSecs(-3600))};
    const QList<SportsMatch> past = {match("9", "G", "H", kHubNow.addDays(-1)), match("8", "I", "J", kHubNow.addDays(-5))};
    StreamItem s;
    s.streamId = 4;
    // Only match 9 has a recording, so it appears under yesterday as a replay. Match 8 has none
    // and is listed nowhere.
    const auto p = sportsHubProgramme(current, kHubNow, past, {{"9", {BroadcasterFeed{"X", "X", 1, {s}}}}});
    ASSERT_EQ(p.value(SportsHubDay::today).size(), 2);
    EXPECT_EQ(p.value(SportsHubDay::today)[0].match.fixture.id, "2");
    EXPECT_EQ(p.value(SportsHubDay::upcoming).size(), 1);
    ASSERT_EQ(p.value(SportsHubDay::yesterday).size(), 1);
    EXPECT_TRUE(p.value(SportsHubDay::yesterday)[0].replay);
    EXPECT_EQ(sportsHubInitialDay(p, false), SportsHubDay::today);
    // Without current matches today is empty, so the first day shown falls back to yesterday,
    // which still holds the replay of match 9.
    EXPECT_EQ(sportsHubInitialDay(sportsHubProgramme({}, kHubNow, past, {{"9", {BroadcasterFeed{"X", "X", 1, {s}}}}}), false),
              SportsHubDay::yesterday);
    EXPECT_EQ(sportsHubInitialDay({}, true), SportsHubDay::today);
}

TEST(SportsHub, AnEndedMatchStaysOnlyAsAReplayAndTodayListsLiveThenLaterThenReplays)
{
    StreamItem s;
    s.streamId = 7;
    const QList<BroadcasterFeed> recording{BroadcasterFeed{"R", "R", 1, {s}}};
    // today: one ended with a recording and one without, one live, one later; yesterday the same
    const QList<SportsMatch> current = {match("later", "A", "B", kHubNow.addSecs(3600)),
                                        match("ended-recorded", "C", "D", kHubNow.addSecs(-4 * 3600)),
                                        match("ended-bare", "E", "F", kHubNow.addSecs(-5 * 3600)),
                                        match("live", "G", "H", kHubNow.addSecs(-1800)),
                                        match("yesterday-bare", "I", "J", kHubNow.addDays(-1))};
    // listed again among the past ones: the first listing counts
    const QList<SportsMatch> past = {match("live", "G", "H", kHubNow.addSecs(-1800)), match("yesterday-recorded", "K", "L", kHubNow.addDays(-1)),
                                     match("empty-recording", "M", "N", kHubNow.addDays(-1))};
    // empty-recording has an entry but no feeds in it, which must count the same as having no
    // recording. Testing only whether the id is in the map would list a replay with nothing to
    // play.
    const QHash<QString, QList<BroadcasterFeed>> replays{
        {"ended-recorded", recording}, {"yesterday-recorded", recording}, {"empty-recording", {}}};
    const SportsHubProgramme p = sportsHubProgramme(current, kHubNow, past, replays);
    QStringList today;
    for (const SportsHubLine &l : p.value(SportsHubDay::today))
        today << l.match.fixture.id;
    // Kickoff order alone would put ended-recorded first, as it began four hours ago. The kind of
    // line decides first: live, then later, then replay. ended-bare is dropped, and live appears
    // once although both input lists hold it.
    EXPECT_EQ(today, QStringList({"live", "later", "ended-recorded"}));
    ASSERT_EQ(p.value(SportsHubDay::yesterday).size(), 1) << "ended matches without a recording are in no day";
    const SportsHubLine replay = p.value(SportsHubDay::yesterday).front();
    EXPECT_EQ(replay.match.fixture.id, "yesterday-recorded");
    EXPECT_TRUE(replay.replay);
    // The feeds are optional, so their presence is asserted before they are dereferenced. A line
    // that is not a replay, like the later match below, carries none.
    ASSERT_TRUE(replay.replayFeeds.has_value());
    EXPECT_EQ(replay.replayFeeds->front().primary().streamId, 7);
    EXPECT_TRUE(p.value(SportsHubDay::today)[0].live);
    EXPECT_FALSE(p.value(SportsHubDay::today)[1].replayFeeds.has_value());
    // Days without matches keep an entry with an empty list, as replays does here, so a missing
    // key never has to stand for an empty day.
    for (const SportsHubDay d : {SportsHubDay::replays, SportsHubDay::yesterday, SportsHubDay::today, SportsHubDay::upcoming})
        EXPECT_TRUE(p.contains(d)) << "every day is present";
}

TEST(SportsHub, OneCompetitionHubsGatherEarlierReplaysLatestFirst)
{
    const QList<SportsMatch> past = {match("y", "G", "H", kHubNow.addDays(-1)), match("old", "I", "J", kHubNow.addDays(-5)),
                                     match("t", "K", "L", kHubNow.addSecs(-4 * 3600)), match("none", "M", "N", kHubNow.addDays(-2))};
    StreamItem s;
    s.streamId = 4;
    const QList<BroadcasterFeed> feed{BroadcasterFeed{"X", "X", 1, {s}}};
    // The last argument turns on the gathering of earlier replays. It follows a parameter with a
    // default, so the duration has to be written out to reach it.
    const auto p = sportsHubProgramme({}, kHubNow, past, {{"y", feed}, {"old", feed}, {"t", feed}}, std::chrono::hours(8), true);
    // yesterday's replay goes to the replays tab and leaves yesterday empty; today's stays in today
    ASSERT_EQ(p.value(SportsHubDay::replays).size(), 2);
    // One day ago comes before five days ago. Match none has no recording and is left out, and t
    // began only four hours ago, so it belongs to today.
    EXPECT_EQ(p.value(SportsHubDay::replays)[0].match.fixture.id, "y");
    EXPECT_EQ(p.value(SportsHubDay::replays)[1].match.fixture.id, "old");
    EXPECT_TRUE(p.value(SportsHubDay::yesterday).isEmpty());
    ASSERT_EQ(p.value(SportsHubDay::today).size(), 1);
    EXPECT_TRUE(p.value(SportsHubDay::today)[0].replay);
    // without the flag nothing older than yesterday is listed
    EXPECT_TRUE(sportsHubProgramme({}, kHubNow, past, {{"y", feed}, {"old", feed}}).value(SportsHubDay::replays).isEmpty());
}

TEST(SportsHub, FeaturedLiveThenFollowedThenEntryOrderThenPoints)
{
    const QList<SportsCompetitionEntry> entries = {{"UEFA Champions League", "CL", "", false}, {"Premier League", "PL", "", false}};
    SportsFollows follows;
    follows.teams = {"everton"};
    // Matches 1, 2 and 5 share a kickoff, so time cannot settle their order. Match 2 leads them
    // because its competition is the first entry, and 5 passes 1 by 10 points to 0. Match 3
    // follows the live match 4 although it starts last, because Everton is followed. Match 6 began
    // a day ago and is dropped.
    const QList<SportsMatch> matches = {
        match("1", "A", "B", kHubNow.addSecs(7200)),
        match("2", "C", "D", kHubNow.addSecs(7200), "UEFA Champions League"),
        match("3", "Everton", "E", kHubNow.addSecs(9000)),
        match("4", "F", "G", kHubNow.addSecs(-1800)),
        match("5", "H", "I", kHubNow.addSecs(7200)),
        match("6", "J", "K", kHubNow.addDays(-1)),
    };
    const auto featured =
        sportsHubFeatured(entries, follows, matches, kHubNow, [](const SportsMatch &m) { return m.fixture.id == "5" ? 10 : 0; });
    QStringList ids;
    for (const auto &m : featured)
        ids << m.fixture.id;
    EXPECT_EQ(ids, (QStringList{"4", "3", "2", "5", "1"}));
    follows.teamWeights = {{"everton", 1.0}};
    // Everton plays in match 3, whose competition is the Premier League, so the second entry is
    // chosen over the first. With no follows there is no result.
    EXPECT_EQ(sportsHubFollowedCompetition(entries, follows, matches)->code, "PL");
    EXPECT_FALSE(sportsHubFollowedCompetition(entries, SportsFollows{}, matches));
}

TEST(SportsHub, SameTeamUnderSlightlyDifferentNames)
{
    EXPECT_TRUE(sportsHubSameTeam("Arsenal", "Arsenal FC"));
    // Case, outer spaces and repeated inner spaces are ignored, and the case folding has to cover
    // letters such as Ü as well.
    EXPECT_TRUE(sportsHubSameTeam("Bayern München", "  bayern  MÜNCHEN "));
    EXPECT_FALSE(sportsHubSameTeam("Manchester United", "Manchester City"));
    // An empty name must match nothing. Every string contains the empty one, so a plain
    // containment or prefix test would pair it with any team.
    EXPECT_FALSE(sportsHubSameTeam("", "Arsenal"));
}

} // namespace
