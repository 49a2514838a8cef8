/*
 * Checks how recommendSports ranks fixtures for one viewer and how the discovery profile follows
 * from language and market. One helper builds a candidate whose kickoff is an offset in hours from
 * a fixed instant, and another builds a history of two watched matches of one team. The tests pass
 * both in together with the same instant and look at the order, size and reason of what comes
 * back. They share no mutable state, so they can run in any order.
 */
#include "core/sports/sports_recommendations.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

const QDateTime kRecNow = QDateTime(QDate(2026, 7, 15), QTime(12, 0), Qt::UTC);

SportsCandidate recCandidate(const QString &id, const QString &home, const QString &away, const QString &competition, int hoursAhead,
                             SportKind sport = SportKind::football)
{
    SportsFixture f;
    f.id = id;
    f.home = home;
    f.away = away;
    f.competition = competition;
    // Negative hours give a match that has already started: -3 is 09:00 on the fixed day.
    f.kickoff = kRecNow.addSecs(hoursAhead * 3600);
    return SportsCandidate{sport, SportsMatch{f, {}, {}}, {}, std::nullopt, {}};
}

SportsInterests recFollowing(const QString &team)
{
    // The two watches lie a day (86400000 ms) apart and have different opponents, A and B, that no
    // candidate uses, so only the team, sport and competition can link them to a fixture.
    const qint64 at = kRecNow.toMSecsSinceEpoch();
    return SportsInterests()
        .record({SportKind::football, "Premier League", {team, "A"}, "football:w1", at - 86400000})
        .record({SportKind::football, "Premier League", {team, "B"}, "football:w2", at});
}

TEST(SportsRecommendations, ProfileFromMarketAndLanguage)
{
    // The padded, upper-case market still has to give domestic-us.
    const auto p = SportsDiscoveryProfile::forViewer(QStringLiteral("en"), QStringLiteral(" US "));
    EXPECT_EQ(p.homeCompetitions, (QSet<QString>{"domestic-us", "domestic-gb"}));
    EXPECT_EQ(p.sports, (QSet<SportKind>{SportKind::football, SportKind::formula1, SportKind::nfl, SportKind::nba}));
    EXPECT_TRUE(SportsDiscoveryProfile::forViewer(QStringLiteral("hi"), "fr").sports.contains(SportKind::cricket));
}

TEST(SportsRecommendations, FollowedTeamFirstEndedNeverAtMostTen)
{
    const auto profile = SportsDiscoveryProfile::forViewer(QStringLiteral("fr"), "fr");
    QList<SportsCandidate> candidates;
    for (int i = 0; i < 12; ++i)
        candidates.append(recCandidate(QStringLiteral("c%1").arg(i), "X", "Y", i % 2 ? "UEFA Champions League" : "Ligue 1", 1 + i));
    // At 30 hours ahead this is the latest kickoff of the list, so being soon cannot be what puts
    // it first.
    candidates.append(recCandidate("arsenal", "Arsenal", "Z", "Premier League", 30));
    // Its followed team would rank it high, but three hours after kickoff it has to count as
    // ended.
    candidates.append(recCandidate("ended", "Arsenal", "Q", "Premier League", -3));
    const auto out = recommendSports(candidates, profile, recFollowing("Arsenal"), kRecNow);
    ASSERT_EQ(out.size(), kMaxSportsRecommendations);
    EXPECT_EQ(out.front().candidate.match.fixture.id, "arsenal");
    EXPECT_EQ(out.front().reason, SportsRecommendationReason::team);
    EXPECT_EQ(out.front().teams, QStringList{"Arsenal"});
    for (const auto &r : out)
        EXPECT_NE(r.candidate.match.fixture.id, "ended");
}

TEST(SportsRecommendations, DiscoveryCapsPerSportAndCompetition)
{
    const auto profile = SportsDiscoveryProfile::forViewer(QStringLiteral("fr"), "fr");
    QList<SportsCandidate> oneCompetition;
    for (int i = 0; i < 8; ++i)
        oneCompetition.append(recCandidate(QString::number(i), "X", "Y", "Ligue 1", 2));
    EXPECT_EQ(recommendSports(oneCompetition, profile, {}, kRecNow).size(), 3);
    QList<SportsCandidate> tennis;
    // A competition for each match keeps the per-competition cap out of play, so the two left come
    // from the cap on the sport.
    for (int i = 0; i < 8; ++i)
        tennis.append(recCandidate(QString::number(i), "X", "Y", QStringLiteral("Open %1").arg(i), 2, SportKind::tennis));
    auto withTennis = SportsDiscoveryProfile::forViewer(QStringLiteral("fr"), "fr");
    withTennis.sports.insert(SportKind::tennis);
    EXPECT_EQ(recommendSports(tennis, withTennis, {}, kRecNow).size(), 2);
}

TEST(SportsRecommendations, LiveMatchesGetTheLargestTimeBonus)
{
    const auto profile = SportsDiscoveryProfile::forViewer(QStringLiteral("fr"), "fr");
    SportsCandidate live = recCandidate("live", "X", "Y", "Ligue 1", -1);
    SportsCandidate soon = recCandidate("soon", "X", "Y", "Ligue 1", 1);
    // The live match goes in second, so input order cannot produce the expected result.
    const auto out = recommendSports({soon, live}, profile, {}, kRecNow);
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out.front().candidate.match.fixture.id, "live");
}

} // namespace
