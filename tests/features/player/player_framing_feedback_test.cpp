// The framing choices per profile and context, and the short-lived feedback cells.
#include "core/profiles/active_profile.h"
#include "features/player/player_feedback.h"
#include "features/player/video_framing_cells.h"
#include "player_fixture.h"

#include <gtest/gtest.h>

using namespace tavoro;
using namespace std::chrono_literals;
using tavoro::testing::PlayerFixture;
using tavoro::testing::runTask;

namespace {
// Opens streams through the fixture's player and reads the framing cells back from the container,
// so a test sees the choice that belongs to whatever kind of stream was opened last.
class PlayerFramingTest : public PlayerFixture {
protected:
    // The base goes first because it makes the container and scopes the storage to p1; the profile
    // activated here has to be that same id.
    void SetUp() override
    {
        PlayerFixture::SetUp();
        container->read(activeProfileIdProvider.notifier()).activate(QStringLiteral("p1"), *storage);
    }
    VideoAspectModeNotifier &aspect() { return container->read(videoAspectModeProvider.notifier()); }
    VideoZoomLevelNotifier &zoom() { return container->read(videoZoomLevelProvider.notifier()); }
};
} // namespace

TEST_F(PlayerFramingTest, LiveAndOnDemandKeepTheirOwnChoices)
{
    EXPECT_EQ(container->read(videoAspectModeProvider), VideoAspectMode::original);
    EXPECT_EQ(container->read(videoZoomLevelProvider), 120);
    EXPECT_FALSE(container->read(videoFillModeProvider));

    runTask(player().openStream("live", "1", "A", "ts", std::nullopt, 0));
    aspect().set(VideoAspectMode::ratio4x3);
    // 137 is 2 above 135 and 3 below 140, so the nearest step, 135, is what gets kept.
    zoom().set(137);
    EXPECT_EQ(container->read(videoZoomLevelProvider), 135);

    runTask(player().openStream("movie", "7", "Film", "mp4", std::nullopt, 0));
    EXPECT_EQ(container->read(videoAspectModeProvider), VideoAspectMode::original) << "on-demand has its own mode";
    EXPECT_EQ(container->read(videoZoomLevelProvider), 120);
    aspect().set(VideoAspectMode::trimBars);

    // A different live channel brings back 4:3 and 135, as the choices belong to the live context
    // and not to one stream.
    runTask(player().openStream("live", "2", "B", "ts", std::nullopt, 0));
    EXPECT_EQ(container->read(videoAspectModeProvider), VideoAspectMode::ratio4x3);
    EXPECT_EQ(container->read(videoZoomLevelProvider), 135);
    runTask(player().disposePlayer());
    EXPECT_EQ(container->read(videoAspectModeProvider), VideoAspectMode::ratio4x3) << "closing keeps the last context";

    // Live is still the current context, so this replaces the stored trimBars of on-demand while
    // the visible mode stays put.
    aspect().setFor(PlayerFramingContext::onDemand, VideoAspectMode::stretch);
    EXPECT_EQ(container->read(videoAspectModeProvider), VideoAspectMode::ratio4x3) << "another context is only stored";
    EXPECT_EQ(aspect().load(PlayerFramingContext::onDemand), VideoAspectMode::stretch);
}

TEST_F(PlayerFramingTest, CyclingWrapsAndZoomSnapsToItsSteps)
{
    runTask(player().openStream("movie", "7", "Film", "mp4", std::nullopt, 0));
    aspect().set(VideoAspectMode::stretch);
    // Stretch is the last mode and original the first, so one step forward from stretch wraps, and
    // one step back undoes it.
    aspect().cycle(true);
    EXPECT_EQ(container->read(videoAspectModeProvider), VideoAspectMode::original);
    aspect().cycle(false);
    EXPECT_EQ(container->read(videoAspectModeProvider), VideoAspectMode::stretch);

    // Values round to the nearest 5 and stay within 100 to 140: 127 becomes 125, while 150 is cut
    // to 140.
    for (const auto &[in, want] : std::vector<std::pair<int, int>>{{127, 125}, {99, 100}, {150, 140}, {100, 100}, {140, 140}})
        EXPECT_EQ(VideoZoomLevelNotifier::snap(in), want) << in;
    zoom().set(140);
    zoom().step(1);
    EXPECT_EQ(container->read(videoZoomLevelProvider), 140);
    // Three steps of 5 down from the upper limit: 140 - 15 = 125.
    zoom().step(-3);
    EXPECT_EQ(container->read(videoZoomLevelProvider), 125);
    EXPECT_EQ(playerFramingContextOf(state()), PlayerFramingContext::onDemand);
}

TEST(SeekFeedback, AddsUpInOneDirectionAndHidesAfterAPause)
{
    fw::ScopedFakeClock clock;
    fw::ProviderContainer c;
    auto &feedback = c.read(seekFeedbackProvider.notifier());
    // Each report restarts the hiding delay; the gaps of 500 ms are shorter than it, so the three
    // amounts add up to 30 s.
    for (int i = 0; i < 3; ++i) {
        feedback.report(10s);
        clock->advance(500ms);
    }
    ASSERT_TRUE(c.read(seekFeedbackProvider));
    EXPECT_EQ(c.read(seekFeedbackProvider)->amount, 30s);
    EXPECT_EQ(c.read(seekFeedbackProvider)->count, 3);
    // Turning round starts the amount again at 10 s, kept without a sign because forward holds the
    // direction, but the count runs on to 4.
    feedback.report(-10s);
    EXPECT_EQ(c.read(seekFeedbackProvider)->amount, 10s);
    EXPECT_FALSE(c.read(seekFeedbackProvider)->forward);
    EXPECT_EQ(c.read(seekFeedbackProvider)->count, 4);
    clock->advance(800ms);
    feedback.report(0s);
    clock->advance(200ms);
    EXPECT_FALSE(c.read(seekFeedbackProvider)) << "a zero report does not extend it";

    auto &aspectFeedback = c.read(videoAspectFeedbackProvider.notifier());
    aspectFeedback.report(VideoAspectMode::zoom);
    clock->advance(1000ms);
    aspectFeedback.report(VideoAspectMode::stretch);
    // The second report restarted the delay, so the feedback is still there 2.5 s after the first
    // one and goes between 1500 and 1600 ms after the second.
    clock->advance(1500ms);
    EXPECT_EQ(c.read(videoAspectFeedbackProvider), VideoAspectMode::stretch);
    clock->advance(100ms);
    EXPECT_FALSE(c.read(videoAspectFeedbackProvider));
}
