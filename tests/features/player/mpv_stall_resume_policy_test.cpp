#include "features/player/engine/mpv_cache_pause.h"
#include "features/player/engine/mpv_stall_resume_policy.h"

#include <gtest/gtest.h>

using namespace tavoro;
using namespace std::chrono_literals;

namespace {

struct StallPolicyFixture : ::testing::Test {
    fw::FakeClock clock;
    std::vector<int> waits;
    MpvStallResumePolicy policy{[this](int s) { waits.push_back(s); }, clock};

    void stall(fw::Millis length)
    {
        policy.onPausedForCache(true);
        clock.advance(length);
        policy.onPausedForCache(false);
    }
};

} // namespace

TEST_F(StallPolicyFixture, StallRightAfterSeekWaitsOneSecondAndIsNotCounted)
{
    policy.onSeek();
    clock.advance(2s);
    stall(1s);
    EXPECT_EQ(waits, (std::vector<int>{1}));
    EXPECT_EQ(policy.stallCount(), 0);
    EXPECT_FALSE(policy.backstopActive());
    clock.advance(5s);
    stall(1s);
    EXPECT_EQ(waits, (std::vector<int>{1, 1}));
    EXPECT_EQ(policy.stallCount(), 1);
}

TEST_F(StallPolicyFixture, StreakOfStallsWaitsLongerAndResetsAfterThirtyQuietSeconds)
{
    for (int i = 0; i < 4; ++i) {
        stall(2s);
        clock.advance(20s);
    }
    EXPECT_EQ(waits, (std::vector<int>{1, 10, 20, 20}));
    clock.advance(11s); // 31 s since the last stall ended
    stall(1s);
    EXPECT_EQ(waits.back(), 1);
}

TEST_F(StallPolicyFixture, BackstopDropsWaitToOneWhileStillStalled)
{
    stall(1s);
    clock.advance(1s);
    policy.onPausedForCache(true); // second stall: 10 s wait
    EXPECT_EQ(waits.back(), 10);
    clock.advance(29s);
    EXPECT_EQ(waits.size(), 2u);
    clock.advance(1s);
    EXPECT_EQ(waits.back(), 1);
    EXPECT_EQ(waits.size(), 3u);
}

TEST_F(StallPolicyFixture, EndingStallBeforeBackstopCancelsIt)
{
    stall(10s);
    EXPECT_FALSE(policy.backstopActive());
    clock.advance(60s);
    EXPECT_EQ(waits, (std::vector<int>{1}));
}

TEST_F(StallPolicyFixture, RepeatedReportsAndDisposeChangeNothing)
{
    policy.onPausedForCache(true);
    policy.onPausedForCache(true);
    EXPECT_EQ(waits.size(), 1u);
    policy.onPausedForCache(false);
    policy.onPausedForCache(false);
    policy.dispose();
    policy.onPausedForCache(true);
    clock.advance(40s);
    EXPECT_EQ(waits.size(), 1u);
}

TEST(MpvCachePause, RidingOutNeedsARecentPauseAndRecentGrowth)
{
    struct Case {
        const char *name;
        std::optional<fw::Millis> pausedAgo;
        std::optional<fw::Millis> grewAgo;
        bool ridingOut;
    };
    const Case cases[] = {
        {"paused 20 s ago, grew 5 s ago", 20s, 5s, true},
        {"paused 36 s ago", 36s, 5s, false},
        {"last growth 11 s ago", 20s, 11s, false},
        {"never grew", 20s, std::nullopt, false},
        {"not paused", std::nullopt, 5s, false},
    };
    for (const auto &c : cases) {
        fw::FakeClock clock;
        MpvCachePause pause(clock);
        // the events happen in time order: the older of the two first
        const fw::Millis start = 60s;
        std::vector<std::pair<fw::Millis, std::function<void()>>> events;
        if (c.pausedAgo)
            events.push_back({start - *c.pausedAgo, [&] { pause.onPausedForCache(true); }});
        if (c.grewAgo)
            events.push_back({start - *c.grewAgo, [&] { pause.onCacheEnd(PlaybackDuration(5s)); }});
        std::sort(events.begin(), events.end(), [](auto &a, auto &b) { return a.first < b.first; });
        fw::Millis now{0};
        for (auto &[at, fn] : events) {
            clock.advance(at - now);
            now = at;
            fn();
        }
        clock.advance(start - now);
        EXPECT_EQ(pause.ridingOut(), c.ridingOut) << c.name;
    }
}

TEST(MpvCachePause, BackwardJumpIsNotGrowthAndUnpauseClearsThePause)
{
    fw::FakeClock clock;
    MpvCachePause pause(clock);
    pause.onCacheEnd(PlaybackDuration(30s));
    clock.advance(20s);
    pause.onPausedForCache(true);
    pause.onCacheEnd(PlaybackDuration(5s)); // seek back
    EXPECT_FALSE(pause.ridingOut());
    pause.onCacheEnd(PlaybackDuration(6s));
    EXPECT_TRUE(pause.ridingOut());
    pause.onPausedForCache(false);
    EXPECT_FALSE(pause.ridingOut());
}
