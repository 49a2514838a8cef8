/*
 * Checks on which catch-up channels resolveSportsReplays offers a match that has kicked off, and
 * how TeamLeagueReplayRule judges programme titles. The helpers build archived channels, matches
 * with one feed per channel, and guide programmes, and the archive maps a channel id to its
 * programmes. Results are keyed by match id and hold the kept feeds, which are flattened to
 * channel ids for comparison, and the programme window found for a channel. Now is fixed 17 hours
 * after the usual kickoff.
 */
#include "core/sports/sports_replays.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

const QDateTime kReplayNow = QDateTime(QDate(2026, 7, 16), QTime(12, 0), Qt::UTC);
const QDateTime kReplayKickoff = QDateTime(QDate(2026, 7, 15), QTime(19, 0), Qt::UTC);

StreamItem replayChannel(qint64 id)
{
    StreamItem s;
    s.streamId = id;
    s.name = QStringLiteral("Channel %1").arg(id);
    // Catch-up is on and reaches back seven days, well past the kickoff used here; the last test
    // clears this flag to take the channel out.
    s.tvArchive = 1;
    s.tvArchiveDuration = 7;
    return s;
}

SportsMatch replayMatch(const QString &id, const QString &home, const QString &away, QList<qint64> channels,
                  const QDateTime &kickoff = kReplayKickoff, const QString &competition = QStringLiteral("Premier League"))
{
    SportsFixture f;
    f.id = id;
    f.home = home;
    f.away = away;
    f.kickoff = kickoff;
    f.competition = competition;
    QList<BroadcasterFeed> feeds;
    for (qint64 c : channels)
        feeds.append(BroadcasterFeed{"B", QStringLiteral("B %1").arg(c), std::nullopt, {replayChannel(c)}});
    return SportsMatch{f, feeds, {}};
}

CatchupProgramme replayProgramme(const QString &title, const QDateTime &start, int minutes)
{
    return CatchupProgramme{title, std::nullopt, start, start.addSecs(minutes * 60), true};
}

QList<qint64> replayKept(const SportsReplay &r)
{
    QList<qint64> ids;
    for (const auto &f : r.feeds)
        for (const auto &s : f.streams)
            ids.append(s.streamId);
    return ids;
}

TEST(SportsReplays, AConfirmedChannelDropsTheOthers)
{
    const SportsMatch m = replayMatch("1", "Arsenal", "Chelsea", {1, 2, 3});
    // The programmes run from 18:45 to 21:00 around the 19:00 kickoff. Channel 1 names both teams,
    // channel 2 only the competition, and channel 3 has no guide, so the proof on channel 1
    // removes the other two.
    const QHash<qint64, QList<CatchupProgramme>> archive = {
        {1, {replayProgramme("Premier League: Arsenal - Chelsea", kReplayKickoff.addSecs(-900), 135)}},
        {2, {replayProgramme("Premier League live", kReplayKickoff.addSecs(-900), 135)}},
    };
    const auto replays = resolveSportsReplays(archive, {m}, nullptr, kReplayNow);
    ASSERT_TRUE(replays.contains("1"));
    EXPECT_EQ(replayKept(replays["1"]), QList<qint64>{1});
}

TEST(SportsReplays, UnprovenChannelsStayUnlessAnOverlappingMatchMayHaveThem)
{
    const SportsMatch a = replayMatch("1", "Arsenal", "Chelsea", {1, 5});
    // Starts 30 minutes after the first match, so both could be on channel 5. Match 1 keeps its
    // own channel 1, while match 2 has nothing left and therefore gets no entry.
    const SportsMatch b = replayMatch("2", "Everton", "Fulham", {5}, kReplayKickoff.addSecs(1800));
    const auto replays = resolveSportsReplays({}, {a, b}, nullptr, kReplayNow);
    ASSERT_TRUE(replays.contains("1"));
    EXPECT_EQ(replayKept(replays["1"]), QList<qint64>{1}) << "the shared channel proves nothing for either";
    EXPECT_FALSE(replays.contains("2"));
}

TEST(SportsReplays, ADelayedRaceIsFoundLaterWithItsWindow)
{
    const SportsMatch race = replayMatch("gp", "", "", {7}, kReplayKickoff, QStringLiteral("Formula 1"));
    // Starts at 21:00, two hours after the scheduled start, while tennis fills 18:50 to 20:50. The
    // search has to go on past the slot at kickoff, and the window must be this programme's times
    // and not the fixture's.
    const CatchupProgramme late = replayProgramme("Formula 1 : Grand Prix de Belgique, la course", kReplayKickoff.addSecs(7200), 150);
    const auto replays = resolveSportsReplays({{7, {replayProgramme("Tennis", kReplayKickoff.addSecs(-600), 120), late}}}, {race}, nullptr, kReplayNow);
    ASSERT_TRUE(replays.contains("gp"));
    EXPECT_EQ(replayKept(replays["gp"]), QList<qint64>{7});
    EXPECT_EQ(replays["gp"].windows.value(7), (SportsReplayWindow{late.start, late.stop}));
}

TEST(SportsReplays, TeamLeagueRuleJudgesTitles)
{
    const TeamLeagueReplayRule rule(footballGuideRule(), {QStringLiteral(" nba ")});
    SportsFixture f;
    f.home = "Los Angeles Lakers";
    f.away = "Boston Celtics";
    f.homeShort = "Lakers";
    f.awayShort = "Celtics";
    // Full team names confirm a title, while short names beside the league word only make it
    // possible. A league title that names no team stays possible too, but one with two other teams
    // or a magazine is excluded.
    struct Case {
        const char *title;
        SportsReplayVerdict verdict;
    } cases[] = {
        {"NBA: Lakers vs Celtics", SportsReplayVerdict::possible},
        {"NBA: Knicks vs Heat", SportsReplayVerdict::excluded},
        {"NBA en direct", SportsReplayVerdict::possible},
        {"Los Angeles Lakers - Boston Celtics", SportsReplayVerdict::confirmed},
        {"NBA Magazine", SportsReplayVerdict::excluded},
        {"Cinema", SportsReplayVerdict::excluded},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rule.judge(f, replayProgramme(QString::fromUtf8(c.title), kReplayKickoff, 150)), c.verdict) << c.title;
}

TEST(SportsReplays, AMatchNotStartedOrWithoutArchiveHasNoEntry)
{
    SportsMatch m = replayMatch("1", "Arsenal", "Chelsea", {1});
    // The kickoff is in the past, so it is the cleared archive flag that leaves the match without
    // an entry.
    m.feeds[0].streams[0].tvArchive = 0;
    EXPECT_TRUE(resolveSportsReplays({}, {m}, nullptr, kReplayNow).isEmpty());
}

} // namespace
