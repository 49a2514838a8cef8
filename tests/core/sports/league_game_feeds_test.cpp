#include "core/sports/league_game_feeds.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

const QDateTime kTipOff = QDateTime(QDate(2026, 3, 1), QTime(1, 0), Qt::UTC);

StreamItem leagueChannel(qint64 id, const char *name, const char *category = "7")
{
    StreamItem s;
    s.streamId = id;
    s.name = QString::fromUtf8(name);
    s.categoryId = QString::fromLatin1(category);
    return s;
}

SportsFixture game(const char *id, const char *home, const char *away, QList<SportsBroadcaster> broadcasters = {},
                   const char *homeShort = "", const char *awayShort = "")
{
    SportsFixture f;
    f.id = QString::fromLatin1(id);
    f.home = QString::fromUtf8(home);
    f.away = QString::fromUtf8(away);
    f.homeShort = QString::fromUtf8(homeShort);
    f.awayShort = QString::fromUtf8(awayShort);
    f.kickoff = kTipOff;
    f.broadcasters = std::move(broadcasters);
    return f;
}

QList<qint64> idsOf(const QList<BroadcasterFeed> &feeds)
{
    QList<qint64> out;
    for (const BroadcasterFeed &f : feeds)
        for (const StreamItem &s : f.streams)
            out.append(s.streamId);
    return out;
}

const SportsCategoryNames kCategories = {{"7", "USA | SPORTS"}, {"8", "FR | SPORTS"}};

// A playlist's NBA corner as panels name it.
QList<StreamItem> nbaChannels()
{
    return {leagueChannel(1, "NBA 01: Springfield Comets vs Shelbyville Hawks 19:30"),
            leagueChannel(2, "NBA 02: Springfield Comets vs Shelbyville Hawks (2026-03-02) 19:30"),
            leagueChannel(3, "NBA 03: Springfield Comets vs Shelbyville Hawks (2026-03-03) 19:30"),
            leagueChannel(4, "NBA 04: Springfield Comets 19:30"),
            leagueChannel(5, "US| Springfield Comets NBA"),
            leagueChannel(6, "NBA TV HD"),
            leagueChannel(7, "NBA League Pass 1"),
            leagueChannel(8, "NBA: Comets vs Hawks NCAA special 19:30"),
            leagueChannel(9, "USA | Arena 1"),
            leagueChannel(10, "FR: beIN SPORTS 1", "8")};
}

} // namespace

TEST(LeagueGameFeeds, EventChannelsWithinADayThenTeamThenBroadcastersAndLeague)
{
    const auto spec = *leagueMatcherSpec(SportKind::nba);
    const SportsFixture f = game("g1", "Springfield Comets", "Shelbyville Hawks",
                                 {{"Arena", QStringLiteral("us"), true}, {"beIN Sports", QStringLiteral("fr"), false}}, "Comets", "Hawks");
    const auto result = resolveLeagueGameFeeds(spec, kCategories, nbaChannels(), {f}, std::nullopt);
    ASSERT_TRUE(result.contains("g1"));
    const QList<qint64> feeds = idsOf(result["g1"].feeds);
    // both teams named, no date or the day after: taken; two days after or one team only: not
    EXPECT_TRUE(feeds.contains(1));
    EXPECT_TRUE(feeds.contains(2));
    EXPECT_FALSE(feeds.contains(3));
    EXPECT_FALSE(feeds.contains(4));
    // the NBA has no rejecting words: an NCAA mention does not refuse the channel
    EXPECT_TRUE(feeds.contains(8));
    // the team's own channel, and the per-match broadcaster found through its US marker
    EXPECT_TRUE(feeds.contains(5));
    EXPECT_TRUE(feeds.contains(9));
    for (const BroadcasterFeed &feed : result["g1"].feeds)
        for (const StreamItem &s : feed.streams)
            if (s.streamId == 9)
                EXPECT_EQ(s.name, "USA | Arena 1"); // the playlist's own record
    // the other broadcaster and the league's channels that name no game are alternates
    const QList<qint64> alternates = idsOf(result["g1"].alternates);
    EXPECT_TRUE(alternates.contains(10));
    EXPECT_TRUE(alternates.contains(6) || alternates.contains(7));
    EXPECT_FALSE(alternates.contains(5)); // it names a side: no league feed
    // no channel twice
    const QList<qint64> all = feeds + alternates;
    EXPECT_EQ(QSet<qint64>(all.begin(), all.end()).size(), all.size());
}

TEST(LeagueGameFeeds, RejectingWordsFoldingAndFixturesWithoutASide)
{
    // the NFL refuses a college channel that the NBA takes
    const auto nfl = *leagueMatcherSpec(SportKind::nfl);
    const QList<StreamItem> nflChannels = {leagueChannel(1, "NFL: Capital Wildcats vs Ogdenville Rams NCAA 19:30"),
                                           leagueChannel(2, "NFL: Capital Wildcats vs Ogdenville Rams 19:30")};
    const auto nflResult = resolveLeagueGameFeeds(nfl, kCategories, nflChannels, {game("n1", "Capital Wildcats", "Ogdenville Rams")}, {});
    EXPECT_EQ(idsOf(nflResult["n1"].feeds), QList<qint64>{2});

    // tennis folds accents both ways; the WTA is refused
    const auto tennis = *leagueMatcherSpec(SportKind::tennis);
    const QList<StreamItem> tennisChannels = {leagueChannel(1, "ATP 1: Borna Coric vs Gaël Monfils 12:00"),
                                              leagueChannel(2, "WTA 2: Coric vs Monfils 12:00"),
                                              leagueChannel(3, "Tennis Channel 2")};
    const auto tennisResult = resolveLeagueGameFeeds(tennis, kCategories, tennisChannels, {game("t1", "Borna Ćorić", "Gael Monfils")}, {});
    EXPECT_EQ(idsOf(tennisResult["t1"].feeds), QList<qint64>{1});
    // "Tennis Channel 2" names no player and never reaches the league feeds (only "atp" does)
    EXPECT_FALSE(idsOf(tennisResult["t1"].alternates).contains(3));

    // a rival promotion's channel naming both fighters is refused
    const auto ufc = *leagueMatcherSpec(SportKind::ufc);
    const QList<StreamItem> ufcChannels = {leagueChannel(1, "PPV: Bellator Pereira vs Ankalaev 03:00"),
                                           leagueChannel(2, "PPV: UFC 313 Pereira vs Ankalaev 03:00")};
    const auto ufcResult = resolveLeagueGameFeeds(ufc, kCategories, ufcChannels, {game("u1", "Alex Pereira", "Magomed Ankalaev")}, {});
    EXPECT_EQ(idsOf(ufcResult["u1"].feeds), QList<qint64>{2});

    // a side of punctuation alone has no word: no entry
    EXPECT_TRUE(resolveLeagueGameFeeds(*leagueMatcherSpec(SportKind::nba), kCategories, nbaChannels(), {game("x", "!!!", "Shelbyville Hawks")}, {})
                    .isEmpty());
    EXPECT_TRUE(resolveLeagueGameFeeds(*leagueMatcherSpec(SportKind::nba), kCategories, nbaChannels(), {}, {}).isEmpty());
}

TEST(LeagueGameFeeds, LabelsBrandWordsAndSearchWords)
{
    EXPECT_EQ(leagueEventLabel("Arena 3 | Comets v Hawks 19:30"), "Arena 3");
    EXPECT_EQ(leagueEventLabel("NBA | Comets v Hawks 19:30"), "NBA | Comets v Hawks 19:30");
    EXPECT_EQ(leagueEventLabel("| NBA | Comets v Hawks (2025-03-01)"), "| NBA | Comets v Hawks");
    EXPECT_EQ(leagueBrandWord("Arena+ Sport"), "arena");
    const auto spec = *leagueMatcherSpec(SportKind::tennis);
    EXPECT_EQ(leagueSearchWords(spec, {game("t", "A", "B", {{"Sky Sports", std::nullopt, false}, {"beIN Sports", std::nullopt, false}})}),
              (QStringList{"atp", "tennis", "sky", "bein"}));
    const QList<StreamItem> sent = leagueSearchChannels(spec, {leagueChannel(1, "Sky Sports Tennis"), leagueChannel(2, "TF1"),
                                                               leagueChannel(3, "Event 4 20:00")},
                                                        {game("t", "A", "B", {{"Sky Sports", std::nullopt, false}})});
    EXPECT_EQ(idsOf({BroadcasterFeed{"x", "x", std::nullopt, sent}}), (QList<qint64>{1, 3}));
}
