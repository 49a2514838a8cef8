// The interests cell against a real store: a match opened from the hub becomes a watch once one
// of its channels played live for a minute, the watch is stored and pushed, and a match that has
// ended clears the pending watch.
#include "core/sports/sports_interests_notifier.h"
#include "core/prefs/refresh_preferences.h"
#include "core/sync_port/tavoro_remote_sync_service.h"
#include "framework/clock.h"
#include "local_storage_fixture.h"

using namespace tavoro;
using tavoro::testing::LocalStorageFixture;

namespace {

// Runs the interests notifier in a provider container whose storage and remote sync are replaced
// by the fixture's own objects, with time taken from a fake clock. A test first names a match
// through expect, then reports a played stream id through onLiveWatched, and reads the outcome
// back from the provider. The push counter is held by both the fixture and the container, so a
// test can see how often a sync was asked for. Storage and clock are in place before the container
// is built and a profile activated, and teardown goes the other way round.
class CountingPushes : public TavoroRemoteSyncService {
public:
    QCoro::Task<> pushPreferencesForActiveProfile() override
    {
        ++pushes;
        co_return;
    }
    int pushes{0};
};

class SportsInterestsCell : public LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        fw::Clock::setInstance(&clock);
        init();
        // The storage is a member of the fixture, so the shared pointer handed to the container
        // has a deleter that does nothing; an ordinary one would free memory it does not own.
        cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {})),
            tavoroRemoteSyncServiceProvider.overrideWithValue(sync)});
        cells->read(activeProfileIdProvider.notifier()).activate("p1", storage);
    }
    void TearDown() override
    {
        // The container goes first, while the clock and the storage its cells use still exist.
        cells.reset();
        fw::Clock::setInstance(nullptr);
        LocalStorageFixture::TearDown();
    }
    // The match kicked off ten minutes ago. Stream 11 sits in the first feed list and stream 12 in
    // the second, so a test can play a channel from either.
    SportsMatch match(const QString &id) const
    {
        SportsFixture f;
        f.id = id;
        f.competition = "Premier League";
        f.home = "Arsenal";
        f.away = "Chelsea";
        f.kickoff = clock.now().addSecs(-600);
        StreamItem a;
        a.streamId = 11;
        StreamItem b;
        b.streamId = 12;
        return SportsMatch{f, {BroadcasterFeed{"Sky", "Sky", 1, {a}}}, {BroadcasterFeed{"PL", "PL", std::nullopt, {b}}}};
    }
    SportsInterestsNotifier &interests() { return cells->read(sportsInterestsProvider.notifier()); }

    fw::FakeClock clock;
    LocalStorage storage;
    std::shared_ptr<CountingPushes> sync = std::make_shared<CountingPushes>();
    std::unique_ptr<fw::ProviderContainer> cells;
};

TEST_F(SportsInterestsCell, LiveWatchOfAnOpenedMatchIsRecordedStoredAndPushed)
{
    interests().expect(SportKind::football, match("7"));
    interests().onLiveWatched(99);
    EXPECT_TRUE(cells->read(sportsInterestsProvider).watches().isEmpty()) << "another channel";
    // Stream 12 is only in the second feed list, which counts as much as the first.
    interests().onLiveWatched(12);
    const auto watches = cells->read(sportsInterestsProvider).watches();
    ASSERT_EQ(watches.size(), 1);
    EXPECT_EQ(watches[0].fixtureKey, "football:7");
    EXPECT_EQ(watches[0].teams, (QStringList{"Arsenal", "Chelsea"}));
    // Decoding the raw stored text must give the same watches as the cell holds in memory.
    EXPECT_EQ(SportsInterests::decode(getSportsWatchesRaw(storage)).watches(), watches);
    // One push in all: the playback of stream 99 caused none.
    EXPECT_EQ(sync->pushes, 1);
    // a second playback of the same match renews the one watch
    clock.advance(std::chrono::minutes(5));
    // Stream 11 differs from the 12 played before, yet it belongs to the same match, so the entry
    // gets a new time and no second entry appears.
    interests().onLiveWatched(11);
    ASSERT_EQ(cells->read(sportsInterestsProvider).watches().size(), 1);
    EXPECT_EQ(cells->read(sportsInterestsProvider).watches()[0].atMs, clock.now().toMSecsSinceEpoch());
}

TEST_F(SportsInterestsCell, AnEndedMatchClearsThePendingWatch)
{
    interests().expect(SportKind::football, match("8"));
    // With the kick-off ten minutes back, this puts the clock 3 hours 10 minutes after the start.
    clock.advance(std::chrono::hours(3));
    interests().onLiveWatched(11);
    EXPECT_FALSE(cells->read(pendingSportsWatchProvider));
    EXPECT_TRUE(cells->read(sportsInterestsProvider).watches().isEmpty());
}

TEST_F(SportsInterestsCell, ProfileSwitchReadsTheOtherProfilesInterests)
{
    interests().expect(SportKind::football, match("9"));
    interests().onLiveWatched(11);
    cells->read(activeProfileIdProvider.notifier()).activate("p2", storage);
    EXPECT_TRUE(cells->read(sportsInterestsProvider).isEmpty());
    // Going back to the first profile shows that its watch was kept, not lost when the other
    // profile's empty interests were read.
    cells->read(activeProfileIdProvider.notifier()).activate("p1", storage);
    EXPECT_EQ(cells->read(sportsInterestsProvider).watches().size(), 1);
}

} // namespace
