/*
 * Checks how broadcasters, competitions and fixtures are matched to the channels of a catalogue.
 * The first test calls the worker directly with a plain payload; the others go through the
 * background calls, which map the found ids back to catalogue items and remember earlier requests.
 * That memory outlives a single call, so the fixture clears it around each test, and the request
 * test compares job counts as differences.
 */
#include "core/sports/sports_feeds.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace tavoro;
using tavoro::testing::runTask;

namespace {

QList<StreamItem> feedsCatalog()
{
    // Ids follow the position: entry 0 is stream 100 and entry 8, the event channel, is 108. The
    // assertions use these numbers, so a name inserted in the middle would shift them.
    const char *names[] = {"FR: beIN Sports 1", "FR: beIN Sports 2", "FR: Canal+", "FR: Canal+ Sport", "UK: Sky Sports 1",
                           "UK: TNT Sports 1", "Ligue 1 Pass 1", "Premier League 2", "PPV 1: Lyon v Nice 21:00", "DE: Sky Sport Bundesliga 1"};
    QList<StreamItem> out;
    for (int i = 0; i < int(std::size(names)); ++i) {
        StreamItem s;
        s.streamId = 100 + i;
        s.name = QString::fromUtf8(names[i]);
        s.categoryId = QStringLiteral("7");
        s.tvArchive = i % 2;
        out << s;
    }
    return out;
}

// The lists run in parallel: position i in each one describes the same channel, so every channel
// must add one entry to all four.
SportsChannelsPayload feedsPayload(const QList<StreamItem> &channels)
{
    SportsChannelsPayload p;
    for (const StreamItem &s : channels) {
        p.ids << s.streamId;
        p.names << s.name;
        p.categories << s.categoryId;
        p.archives << s.tvArchive;
    }
    return p;
}

class SportsFeedsTest : public ::testing::Test {
protected:
    void SetUp() override { sportsfeeds::forgetCatalogs(); }
    void TearDown() override { sportsfeeds::forgetCatalogs(); }
};

TEST_F(SportsFeedsTest, TheWorkerResolvesEachBroadcasterOnceAndOnlyBuildsAnIndexWhenAsked)
{
    SportsFeedsJob job;
    job.brands = {{"Canal+", QStringLiteral("fr")}, {"Canal+", QStringLiteral("fr")}, {"Canal+", std::nullopt}, {"beIN Sports", QString()}};
    job.channels = feedsPayload(feedsCatalog());
    const SportsFeedsResult result = computeSportsFeeds(job);
    // Four brands give three keys, name and country joined by a bar. The repeated French entry
    // collapses, and a missing or null country leaves the part after the bar blank.
    EXPECT_EQ(result.brandFeeds.size(), 3);
    EXPECT_TRUE(result.brandFeeds.contains("Canal+|fr"));
    EXPECT_TRUE(result.brandFeeds.contains("Canal+|"));
    ASSERT_TRUE(result.brandFeeds.contains("beIN Sports|"));
    EXPECT_EQ(result.brandFeeds["beIN Sports|"].size(), 2);
    EXPECT_EQ(result.brandFeeds["beIN Sports|"][0].streamIds, QList<qint64>{100});
    EXPECT_TRUE(result.competitionFeeds.isEmpty());
    EXPECT_TRUE(result.fixtureFeeds.isEmpty());

    job.competitions = {"Ligue 1", "", "Ligue 1"};
    job.matchups = {{"fx-1", "Lyon", "Nice"}};
    const SportsFeedsResult withIndex = computeSportsFeeds(job);
    // The blank name is skipped and the repeat collapses, so one competition remains.
    EXPECT_EQ(withIndex.competitionFeeds.size(), 1);
    EXPECT_EQ(withIndex.fixtureFeeds["fx-1"].size(), 1);
}

TEST_F(SportsFeedsTest, RequestsAreRememberedPerCatalogue)
{
    const QList<StreamItem> catalog = feedsCatalog();
    const QList<SportsBroadcasterKey> brands{{"beIN Sports", QStringLiteral("fr")}, {"Sky Sports", QStringLiteral("gb")}};
    const int before = sportsfeeds::jobsStarted();
    const SportsFeeds first = runTask(resolveSportsFeedsInBackground(brands, {}, catalog, {"Ligue 1"}, {}, false));
    runTask(resolveSportsFeedsInBackground(brands, {}, catalog, {"Ligue 1"}, {}, false));
    EXPECT_EQ(sportsfeeds::jobsStarted(), before + 1);
    EXPECT_EQ(first.byBrand["beIN Sports|fr"].size(), 2);
    EXPECT_EQ(first.byBrand["beIN Sports|fr"][0].primary(), catalog[0]);

    // The same two broadcasters in the other order count as a new request.
    runTask(resolveSportsFeedsInBackground({brands[1], brands[0]}, {}, catalog, {"Ligue 1"}, {}, false));
    EXPECT_EQ(sportsfeeds::jobsStarted(), before + 2);

    // sixteen newer requests push the first one out
    for (int i = 0; i < 16; ++i)
        runTask(resolveSportsFeedsInBackground(brands, {}, catalog, {QStringLiteral("Cup %1").arg(i)}, {}, false));
    const int afterFill = sportsfeeds::jobsStarted();
    runTask(resolveSportsFeedsInBackground(brands, {}, catalog, {"Ligue 1"}, {}, false));
    EXPECT_EQ(sportsfeeds::jobsStarted(), afterFill + 1);

    // a new catalogue list starts empty
    const QList<StreamItem> reloaded = feedsCatalog();
    runTask(resolveSportsFeedsInBackground(brands, {}, reloaded, {"Ligue 1"}, {}, false));
    EXPECT_EQ(sportsfeeds::jobsStarted(), afterFill + 2);
}

TEST_F(SportsFeedsTest, FixturesBecomeMatchesWithTheChannelsThatCarryThem)
{
    const QList<StreamItem> catalog = feedsCatalog();
    // The call takes no reading time, so kick-offs are set from the real clock to stay ahead of
    // it.
    const QDateTime kickoff = QDateTime::currentDateTimeUtc().addSecs(3600);
    SportsFixture lyon;
    lyon.id = "fx-1";
    lyon.competition = "Ligue 1";
    // event channels name the clubs as people say them
    lyon.home = "Lyon";
    lyon.away = "Nice";
    lyon.kickoff = kickoff;
    // No catalogue name contains DAZN, so this broadcaster adds no feed.
    lyon.broadcasters = {{"beIN Sports", QStringLiteral("fr"), false}, {"DAZN", QStringLiteral("fr"), false}};
    SportsFixture city = lyon;
    city.id = "fx-2";
    city.competition = "Premier League";
    city.home = "Manchester City";
    city.away = "Chelsea";
    city.kickoff = kickoff.addSecs(-1800);
    city.broadcasters = {{"Sky Sports", QStringLiteral("gb"), false}};

    const QList<SportsMatch> matches = runTask(resolveSportsMatches(false, {}, catalog, {lyon, city}, true, true));
    // The second fixture kicks off 30 minutes before the first, so it comes first although it was
    // passed last.
    ASSERT_EQ(matches.size(), 2);
    EXPECT_EQ(matches[0].fixture.id, "fx-2");
    EXPECT_EQ(matches[0].feeds.size(), 1);
    EXPECT_EQ(matches[0].alternates[0].label, "Premier League 2");
    const SportsMatch &l = matches[1];
    QList<qint64> primaries;
    for (const BroadcasterFeed &f : l.feeds)
        primaries << f.primary().streamId;
    // the broadcaster's two feeds, then the event channel that names both clubs
    EXPECT_EQ(primaries, (QList<qint64>{100, 101, 108}));
    EXPECT_EQ(l.feeds[0].label, "beIN Sports 1");
    EXPECT_EQ(l.alternates.size(), 1);

    EXPECT_TRUE(runTask(resolveSportsMatches(false, {}, catalog, {})).isEmpty());
}

} // namespace
