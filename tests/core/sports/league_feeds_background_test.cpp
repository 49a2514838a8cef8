/*
 * Checks the background layer over the league matcher, which must give what the direct matcher
 * gives while computing each distinct request once per live list. A request is reduced to a key
 * text: the first one starts the computation, and equal ones join it or reuse its result. The kept
 * results outlive a single test, so the test class clears them before and after, and computations
 * are counted from a value read beforehand.
 */
#include "core/sports/league_feeds_background.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tavoro;
using tavoro::testing::runTask;

namespace {

const QDateTime kLeagueFeedsTipOff = QDateTime(QDate(2026, 3, 1), QTime(1, 0), Qt::UTC);

StreamItem leagueFeedsChannel(qint64 id, const char *name)
{
    StreamItem s;
    s.streamId = id;
    s.name = QString::fromUtf8(name);
    s.categoryId = QStringLiteral("7");
    return s;
}

SportsFixture leagueFeedsGame(const char *id, const char *home, const char *away)
{
    SportsFixture f;
    f.id = QString::fromLatin1(id);
    f.competition = QStringLiteral("NBA");
    f.home = QString::fromUtf8(home);
    f.away = QString::fromUtf8(away);
    f.kickoff = kLeagueFeedsTipOff;
    f.broadcasters = {SportsBroadcaster{"Arena+", QStringLiteral("us"), true}};
    return f;
}

// Channel 6 lacks the word NBA, so a search by league name alone would miss it. Each call builds a
// new list; the cache tests call this once and reuse the list, because results are kept per live
// list.
QList<StreamItem> leagueFeedsLiveList()
{
    return {leagueFeedsChannel(1, "NBA 01: Springfield Comets vs Shelbyville Hawks 19:30"), leagueFeedsChannel(2, "US| Springfield Comets NBA"),
            leagueFeedsChannel(3, "NBA League Pass 1"), leagueFeedsChannel(4, "USA | Arena 1"), leagueFeedsChannel(5, "FR: TF1"),
            leagueFeedsChannel(6, "PPV 7: Comets v Hawks 19:30")};
}

const SportsCategoryNames kLeagueFeedsNames = {{"7", "USA | SPORTS"}};

LeagueMatcherSpec nbaSpec()
{
    return *leagueMatcherSpec(SportKind::nba);
}

QCoro::Task<LeagueFeedsByFixture> counted(int *runs, LeagueFeedsByFixture value)
{
    ++*runs;
    co_return value;
}

QCoro::Task<LeagueFeedsByFixture> failing(int *runs)
{
    ++*runs;
    throw std::runtime_error("worker lost");
    // Never reached, but this co_return makes the function a coroutine. Without it the exception
    // would leave the call itself instead of being held in the task until that is awaited.
    co_return LeagueFeedsByFixture{};
}

class LeagueFeedsBackground : public ::testing::Test {
protected:
    void SetUp() override { leaguefeeds::forgetCatalogs(); }
    void TearDown() override { leaguefeeds::forgetCatalogs(); }
};

TEST_F(LeagueFeedsBackground, NoFixturesGiveNothingWithoutAComputation)
{
    const int before = leaguefeeds::computationsStarted();
    EXPECT_TRUE(runTask(resolveLeagueFeedsInBackground(nbaSpec(), kLeagueFeedsNames, leagueFeedsLiveList(), {}, std::nullopt)).isEmpty());
    EXPECT_EQ(leaguefeeds::computationsStarted(), before);
}

TEST_F(LeagueFeedsBackground, TheWorkerGivesWhatTheMatcherGivesOverTheNarrowedList)
{
    const QList<SportsFixture> fixtures{leagueFeedsGame("g1", "Springfield Comets", "Shelbyville Hawks")};
    const LeagueFeedsByFixture feeds = runTask(resolveLeagueFeedsInBackground(nbaSpec(), kLeagueFeedsNames, leagueFeedsLiveList(), fixtures, std::nullopt));
    // The direct call gets the same arguments and serves as the reference, so a feed lost by
    // narrowing the list first shows up as a difference.
    const LeagueFeedsByFixture direct = resolveLeagueGameFeeds(nbaSpec(), kLeagueFeedsNames, leagueFeedsLiveList(), fixtures, std::nullopt);
    ASSERT_TRUE(feeds.contains("g1"));
    // The sizes are asserted first because the loop indexes both lists by the length of direct
    // alone.
    ASSERT_EQ(feeds.value("g1").feeds.size(), direct.value("g1").feeds.size());
    for (qsizetype i = 0; i < direct.value("g1").feeds.size(); ++i)
        EXPECT_EQ(feeds.value("g1").feeds[i].primary().streamId, direct.value("g1").feeds[i].primary().streamId);
    // the event channel with a clock time and no league word is still one of the game's
    bool ppv = false;
    // Looks through all streams and not only the primary, since channel 6 may be grouped behind
    // another one.
    for (const BroadcasterFeed &f : feeds.value("g1").feeds)
        for (const StreamItem &s : f.streams)
            ppv = ppv || s.streamId == 6;
    EXPECT_TRUE(ppv);
}

TEST_F(LeagueFeedsBackground, IdenticalRequestsForOneLiveListComputeOnce)
{
    const QList<StreamItem> live = leagueFeedsLiveList();
    const QList<SportsFixture> fixtures{leagueFeedsGame("g1", "Springfield Comets", "Shelbyville Hawks")};
    const int before = leaguefeeds::computationsStarted();
    // Both tasks are created before either is awaited. Finishing the first one here would test the
    // reuse of a kept result, not joining a running computation.
    auto first = resolveLeagueFeedsInBackground(nbaSpec(), kLeagueFeedsNames, live, fixtures, std::nullopt);
    auto second = resolveLeagueFeedsInBackground(nbaSpec(), kLeagueFeedsNames, live, fixtures, std::nullopt);
    EXPECT_EQ(runTask(std::move(first)).size(), 1);
    EXPECT_EQ(runTask(std::move(second)).size(), 1);
    EXPECT_EQ(leaguefeeds::computationsStarted(), before + 1) << "the second joined the running one";
    runTask(resolveLeagueFeedsInBackground(nbaSpec(), kLeagueFeedsNames, live, fixtures, std::nullopt));
    EXPECT_EQ(leaguefeeds::computationsStarted(), before + 1) << "a finished one is kept";

    runTask(resolveLeagueFeedsInBackground(nbaSpec(), kLeagueFeedsNames, live, fixtures, QStringLiteral("fr")));
    EXPECT_EQ(leaguefeeds::computationsStarted(), before + 2) << "another language";
    runTask(resolveLeagueFeedsInBackground(nbaSpec(), {{"7", "US SPORTS"}}, live, fixtures, std::nullopt));
    EXPECT_EQ(leaguefeeds::computationsStarted(), before + 3) << "other category names";
    runTask(resolveLeagueFeedsInBackground(*leagueMatcherSpec(SportKind::nhl), kLeagueFeedsNames, live, fixtures, std::nullopt));
    EXPECT_EQ(leaguefeeds::computationsStarted(), before + 4) << "another league";
    // The copy shares its data with live until append detaches it, so live stays unchanged. The
    // rest of the request is the same, and only the longer list can cause the new computation.
    QList<StreamItem> refreshed = live;
    refreshed.append(leagueFeedsChannel(7, "NBA TV"));
    runTask(resolveLeagueFeedsInBackground(nbaSpec(), kLeagueFeedsNames, refreshed, fixtures, std::nullopt));
    EXPECT_EQ(leaguefeeds::computationsStarted(), before + 5) << "a refreshed live list starts empty";
}

TEST_F(LeagueFeedsBackground, TheSeventeenthKeyDropsTheOldest)
{
    const QList<StreamItem> live = leagueFeedsLiveList();
    int runs = 0;
    // Keys 0 to 16 are one more than the cache holds. The results are empty maps and are still
    // kept, so a hit depends on the key and not on the value having entries.
    for (int i = 0; i < 17; ++i)
        runTask(sportsFeedsOncePerCatalog(live, QString::number(i), [&runs] { return counted(&runs, {}); }));
    EXPECT_EQ(runs, 17);
    runTask(sportsFeedsOncePerCatalog(live, QStringLiteral("16"), [&runs] { return counted(&runs, {}); }));
    runTask(sportsFeedsOncePerCatalog(live, QStringLiteral("1"), [&runs] { return counted(&runs, {}); }));
    EXPECT_EQ(runs, 17) << "keys 1 to 16 are kept";
    // Key 0 has to be asked for last. Computing it stores it again, and in a full cache that
    // pushes out another key, which could spoil the checks above.
    runTask(sportsFeedsOncePerCatalog(live, QStringLiteral("0"), [&runs] { return counted(&runs, {}); }));
    EXPECT_EQ(runs, 18) << "key 0 was dropped";
}

TEST_F(LeagueFeedsBackground, AFailureIsForgottenSoTheRetryComputesAgain)
{
    const QList<StreamItem> live = leagueFeedsLiveList();
    int runs = 0;
    EXPECT_THROW(runTask(sportsFeedsOncePerCatalog(live, QStringLiteral("k"), [&runs] { return failing(&runs); })), std::runtime_error);
    // One entry sets the retry's result apart from an empty map, so size 1 shows that it came from
    // the second run.
    LeagueFeedsByFixture value;
    value.insert(QStringLiteral("g1"), LeagueGameFeeds{});
    EXPECT_EQ(runTask(sportsFeedsOncePerCatalog(live, QStringLiteral("k"), [&runs, value] { return counted(&runs, value); })).size(), 1);
    EXPECT_EQ(runs, 2);
}

// A plain TEST with its own suite name: only key texts are built, so no cache needs clearing, and
// googletest does not allow TEST and TEST_F in one suite.
TEST(LeagueFeedsRequestKey, NamesTheLeagueAndEveryFieldTheMatcherReads)
{
    SportsFixture f = leagueFeedsGame("g1", "Springfield Comets", "Shelbyville Hawks");
    const QString key = leagueFeedsRequestKey(nbaSpec(), kLeagueFeedsNames, {f}, std::nullopt);
    EXPECT_TRUE(key.startsWith("nba ")) << qPrintable(key);
    f.endsAt = kLeagueFeedsTipOff.addSecs(9000);
    EXPECT_NE(leagueFeedsRequestKey(nbaSpec(), kLeagueFeedsNames, {f}, std::nullopt), key);
    // Equal to the first game apart from the crest. If the crest entered the key, a changed image
    // address would cause a needless computation.
    SportsFixture crest = leagueFeedsGame("g1", "Springfield Comets", "Shelbyville Hawks");
    crest.homeCrest = QStringLiteral("https://c/1.png");
    EXPECT_EQ(leagueFeedsRequestKey(nbaSpec(), kLeagueFeedsNames, {crest}, std::nullopt), key) << "crests are not the matcher's";
    // texts go in with their lengths: moving a letter from one name to the next is another request
    SportsFixture a = leagueFeedsGame("g1", "Comets", "Hawks");
    SportsFixture b = leagueFeedsGame("g1", "Comet", "sHawks");
    // Home and away run together as CometsHawks in both games, so joining the names without
    // lengths would give one key for two different requests.
    EXPECT_NE(leagueFeedsRequestKey(nbaSpec(), kLeagueFeedsNames, {a}, std::nullopt),
              leagueFeedsRequestKey(nbaSpec(), kLeagueFeedsNames, {b}, std::nullopt));
    // the same category map built in another order is the same request
    SportsCategoryNames one, other;
    for (int i = 0; i < 50; ++i)
        one.insert(QString::number(i), QStringLiteral("Sports %1").arg(i));
    for (int i = 49; i >= 0; --i)
        other.insert(QString::number(i), QStringLiteral("Sports %1").arg(i));
    EXPECT_EQ(leagueFeedsRequestKey(nbaSpec(), one, {a}, std::nullopt), leagueFeedsRequestKey(nbaSpec(), other, {a}, std::nullopt));
    EXPECT_NE(leagueFeedsRequestKey(nbaSpec(), one, {a}, std::nullopt), leagueFeedsRequestKey(nbaSpec(), one, {a}, QStringLiteral("en")));
}

} // namespace
