// The sync poller on the fake clock: its cadence, back-off, playback holds, dirty flush, the
// playlist check before full pulls, and when pulled changes reach the views.
#include "sync_test_support.h"

#include "core/api/xtream_providers.h"
#include "framework/clock.h"

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

// Fixture that runs the poller against the fake backend, with test-controlled time and a switch
// for whether the user counts as idle. The poller is built on the base fixture's cells, so
// TearDown() stops it, lets a running pass finish and drops it before the base fixture tears down.
class SyncPollerTest : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        poller = std::make_shared<TavoroProfileSyncPoller>(*cells, ProfileSyncPollerHooks{
                                                                       [this](std::chrono::milliseconds) { return userIdle; },
                                                                       [this] { ++forcedRefreshes; }});
    }
    void TearDown() override
    {
        poller->stop();
        settle();
        poller.reset();
        SyncTest::TearDown();
    }
    // Lets a pass that started finish.
    void settle()
    {
        waitUntil([this] { return !poller->isTicking() && !service->isBusy(); });
        // The condition is never true, so this simply waits out 30 ms. A pass that was queued but
        // had not yet begun gets time to appear before the last check.
        waitUntil([] { return false; }, 30ms);
        waitUntil([this] { return !poller->isTicking(); });
    }
    void advance(std::chrono::seconds by)
    {
        // Time moves one second at a time with a settle after each step, so a pass due midway
        // finishes before the next second starts. One large jump would not show at which second a
        // pull happened.
        for (auto s = 0s; s < by; s += 1s) {
            clock->advance(1s);
            settle();
        }
    }
    int syncPulls() const
    {
        return backend.requestsTo(QStringLiteral("GET"), QStringLiteral("/profiles/") + remoteId + QStringLiteral("/sync"));
    }
    int profileLists() const { return backend.requestsTo(QStringLiteral("GET"), QStringLiteral("/profiles")); }

    // Built with the fixture, so the fake clock is already in place when SetUp() creates the
    // poller.
    fw::ScopedFakeClock clock;
    std::shared_ptr<TavoroProfileSyncPoller> poller;
    bool userIdle{true};
    int forcedRefreshes{0};
};

TEST_F(SyncPollerTest, StartsOnceThenPullsEvery20SecondsAndChecksTheAccountEvery180)
{
    // Setup may already have listed profiles, so the test counts from here instead of from zero.
    const int lists = profileLists();
    poller->start();
    // The second start() must not add a second timer or a second first pass; the single pull
    // expected below shows it.
    poller->start();
    settle();
    EXPECT_EQ(syncPulls(), 1);
    EXPECT_EQ(profileLists(), lists + 1);
    EXPECT_EQ(poller->interval(), 20s);
    advance(19s);
    EXPECT_EQ(syncPulls(), 1);
    advance(1s);
    EXPECT_EQ(syncPulls(), 2);
    // a quiet pass pulls in full, the only pull that carries removals; the account's profile
    // list and playlist wait for the 180 s check
    EXPECT_FALSE(backend.lastRequest()->query.hasQueryItem(QStringLiteral("since")));
    EXPECT_EQ(profileLists(), lists + 1);
    // This goes from 20 s to 180 s: pulls at 40, 60 and so on to 180 add eight to the two already
    // made, which gives ten.
    advance(160s);
    EXPECT_EQ(syncPulls(), 10);
    EXPECT_EQ(profileLists(), lists + 2); // the account was checked again at 180 s
}

TEST_F(SyncPollerTest, APassStillInFlightWhenTheContainerGoesTouchesNoCell)
{
    poller->start();
    settle();
    userIdle = false; // changes would wait in the poller rather than be applied at once
    putRemoteFavorites({{QStringLiteral("vod"), QStringLiteral("4")}});
    // The reply is held back in real time, so the fake clock can start a pass that is still
    // waiting when the container goes. The tick below therefore moves the clock directly, because
    // the advance() helper would wait for the pass to end.
    backend.delayNext(QStringLiteral("/profiles/[^/]+/sync"), 400ms);
    clock->advance(20s);
    ASSERT_TRUE(waitUntil([this] { return poller->isTicking(); }));
    poller->containerGone();
    settle();
    // The late reply carries a new favourite and the user is not idle, so a pass that carried on
    // would have left it pending here.
    EXPECT_TRUE(poller->pendingChanges().isEmpty());
    clock->advance(20s);
    settle();
    EXPECT_FALSE(poller->isTicking());
}

TEST_F(SyncPollerTest, ARemoteChangeSpeedsUpTo5SecondsFor90Seconds)
{
    poller->start();
    settle();
    putRemoteFavorites({{QStringLiteral("vod"), QStringLiteral("4")}});
    advance(20s);
    EXPECT_EQ(localFavorites(), QStringList{QStringLiteral("vod_4")});
    EXPECT_EQ(poller->interval(), 5s);
    const int pulls = syncPulls();
    advance(5s);
    EXPECT_EQ(syncPulls(), pulls + 1);
    // between the full pulls every 20 s the quick passes ask only for what changed
    EXPECT_TRUE(backend.lastRequest()->query.hasQueryItem(QStringLiteral("since")));
    advance(5s);
    EXPECT_EQ(syncPulls(), pulls + 2);
    // The change was found at 20 s, so the fast period ends at 110 s. The clock now stands at 120
    // s, past that end.
    advance(90s);
    EXPECT_EQ(poller->interval(), 20s);
}

TEST_F(SyncPollerTest, TheCadenceFollowsElapsedTimeWhenTheWallClockJumps)
{
    poller->start();
    settle();
    putRemoteFavorites({{QStringLiteral("vod"), QStringLiteral("4")}});
    advance(20s);
    ASSERT_EQ(poller->interval(), 5s);
    advance(10s);
    // Only the wall clock moves back. By elapsed time the fast period still ends 90 s after the
    // change was found, and the next step goes 10 s beyond that.
    clock->setNow(clock->now().addSecs(-3600));
    advance(90s);
    EXPECT_EQ(poller->interval(), 20s) << "the fast cadence ends though the wall clock went back an hour";

    putRemoteFavorites({{QStringLiteral("vod"), QStringLiteral("5")}});
    advance(20s);
    ASSERT_EQ(poller->interval(), 5s);
    clock->setNow(clock->now().addDays(1));
    advance(5s);
    EXPECT_EQ(poller->interval(), 5s) << "a day forward on the wall clock does not end it";
}

TEST_F(SyncPollerTest, FailuresInARowSkipAsManyTicks)
{
    backend.setOverride(FakeReply::error(500));
    poller->start();
    settle();
    EXPECT_EQ(poller->failureCount(), 1);
    std::vector<int> pullsAt;
    // Each sample is taken after one 20 s tick. The failure at 0 s skips the tick at 20, the
    // second at 40 skips 60 and 80, and the third at 100 skips 120.
    for (int tick = 1; tick <= 6; ++tick) {
        advance(20s);
        pullsAt.push_back(syncPulls());
    }
    // after n failures in a row the next n ticks are skipped: passes at 0, 40 and 100 s
    EXPECT_EQ(pullsAt, (std::vector<int>{1, 2, 2, 2, 3, 3}));
    EXPECT_EQ(poller->failureCount(), 3);
    backend.setOverride(std::nullopt);
    EXPECT_FALSE(BackendLogCapture::lines().filter(QStringLiteral("[Sync] periodic profile sync failed: ")).isEmpty());
}

TEST_F(SyncPollerTest, APlaybackHoldDefersPassesAndTheirChanges)
{
    poller->start();
    settle();
    poller->holdForPlayback();
    // Holds are counted: the first release below leaves one in place and starts nothing, and the
    // second lets the pass run.
    poller->holdForPlayback();
    putRemoteFavorites({{QStringLiteral("vod"), QStringLiteral("4")}});
    const int pulls = syncPulls();
    advance(60s);
    EXPECT_EQ(syncPulls(), pulls);
    poller->releasePlaybackHold();
    settle();
    EXPECT_EQ(syncPulls(), pulls);
    poller->releasePlaybackHold();
    settle();
    // The clock has not moved since the release, so the release itself starts the pass. Three
    // ticks were missed, but one pull makes up for them.
    EXPECT_EQ(syncPulls(), pulls + 1);
    EXPECT_EQ(localFavorites(), QStringList{QStringLiteral("vod_4")});
    poller->releasePlaybackHold();
}

TEST_F(SyncPollerTest, PendingChangesWaitForAnIdleUserButNoLongerThan120Seconds)
{
    userIdle = false;
    poller->start();
    settle();
    putRemoteFavorites({{QStringLiteral("vod"), QStringLiteral("4")}});
    advance(20s);
    EXPECT_TRUE(poller->pendingChanges().favoritesChanged);
    advance(100s);
    EXPECT_TRUE(poller->pendingChanges().favoritesChanged);
    // The change was found at 20 s and this reaches 140 s, so it has waited 120 s and is applied
    // although the user is still busy.
    advance(20s);
    EXPECT_TRUE(poller->pendingChanges().isEmpty());

    putRemoteFavorites({{QStringLiteral("vod"), QStringLiteral("5")}});
    advance(20s);
    ASSERT_FALSE(poller->pendingChanges().isEmpty());
    userIdle = true;
    // Two seconds is shorter than even the fast 5 s cadence, so waiting changes are applied
    // without needing another pull.
    advance(2s);
    EXPECT_TRUE(poller->pendingChanges().isEmpty());
}

TEST_F(SyncPollerTest, ADirtyActiveProfileIsFlushedAndTheNextPassIsFull)
{
    poller->start();
    settle();
    HistorySync(*storage).markRemoteProfileDirty(profile.id);
    const int lists = profileLists();
    // The first pass after the mark uploads the local favourites and leaves the profile list
    // alone. The one after it checks the account at 40 s, long before the regular 180 s check.
    advance(20s);
    EXPECT_FALSE(dirty());
    EXPECT_EQ(puts("favorites"), 1);
    EXPECT_EQ(profileLists(), lists);
    advance(20s);
    EXPECT_EQ(profileLists(), lists + 1);
}

TEST_F(SyncPollerTest, APlaylistAddedOnAnotherDeviceBecomesTheActiveOne)
{
    ASSERT_FALSE(profile.remoteHasCredentials);
    Credential panel;
    panel.serverUrl = QStringLiteral("http://panel.example.com");
    panel.username = QStringLiteral("anna");
    panel.password = QStringLiteral("other-device-pass");
    extraSecrets << panel.password;
    // The playlist is written to the account through the client alone, so local storage learns of
    // it from the poller's first pass.
    run(client->updateProfile(remoteId, {.credential = panel}));

    poller->start();
    settle();
    ASSERT_TRUE(storage->getCredential(profile.id));
    EXPECT_EQ(storage->getCredential(profile.id)->password, panel.password);
    EXPECT_TRUE(storage->getViewerProfile(profile.id)->remoteHasCredentials);
    // The provider cell must change along with storage, or views would go on using the old
    // playlist until something else reloaded it.
    EXPECT_EQ(cells->read(credentialProvider)->username, QStringLiteral("anna"));
    EXPECT_EQ(forcedRefreshes, 1);

    // unchanged at the next full pass: nothing happens
    advance(180s);
    EXPECT_EQ(forcedRefreshes, 1);
}

} // namespace
} // namespace tavoro::testing
