/*
 * Drives the AirPlay side of casting from outside, with no receiver and nothing fetched. Two tests
 * call pure helpers, one that rewrites live addresses and one that reads progress maps. The others
 * build a provider container, start a hand-off through the cast notifier and compare the state in
 * castProvider with what the recording service was asked. Time comes from a fake clock set up
 * before the container, so progress is polled when a test advances it.
 */
#include "core/cast/airplay_handoff.h"
#include "core/cast/cast_notifier.h"
#include "core/prefs/playback_preferences.h"
#include "core/relay/cast_relay.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace tavoro;
using namespace tavoro::cast;
using namespace std::chrono_literals;

namespace {

// A platform service that records what it is asked.
struct RecordingAirPlay : AirPlayService {
    // One entry per command in the order received, times in milliseconds. progress() and
    // playPause() leave no entry, so polling cannot shift the indexes the tests compare.
    QStringList calls;
    // What castMedia returns: the name of the chosen receiver, or empty when the user chose none.
    std::optional<QString> device{QStringLiteral("Bedroom Apple TV")};
    // Empty until a test fills it, so earlier polls yield no position.
    std::optional<QVariantMap> answer;
    bool refuseFormat{false};
    bool isAvailable() const override { return true; }
    QCoro::Task<std::optional<QString>> castMedia(QString url, Millis start) override
    {
        // Thrown before the call is recorded. As this is a coroutine, the exception reaches the
        // caller when it awaits the task, not at the call itself.
        if (refuseFormat)
            throw AirPlayUnsupportedFormat(true);
        calls << QStringLiteral("castMedia %1 %2").arg(url).arg(start.count());
        co_return device;
    }
    QCoro::Task<std::optional<QVariantMap>> progress() override { co_return answer; }
    QCoro::Task<> seekTo(Millis p) override
    {
        calls << QStringLiteral("seekTo %1").arg(p.count());
        co_return;
    }
    QCoro::Task<> seekBy(Millis d) override
    {
        calls << QStringLiteral("seekBy %1").arg(d.count());
        co_return;
    }
    QCoro::Task<std::optional<bool>> playPause() override { co_return false; }
    QCoro::Task<> stop() override
    {
        calls << QStringLiteral("stop");
        co_return;
    }
};

// Carries no address, since the service reaches the receiver by itself. The generic name gives way
// to the one castMedia returns once the cast runs.
const CastDevice kAirPlay{.name = QStringLiteral("AirPlay"), .host = QString(), .port = 0, .isAirPlay = true};

// No local address for a relay: sources go to the service as they are, and nothing is fetched.
const auto kNoRelay = airPlayRelayStarterProvider.overrideWithValue(AirPlayRelayStarter([](const QUrl &) {
    return std::unique_ptr<relay::CastRelay>();
}));

} // namespace

// Only a .ts at the end of the path counts, in either letter case. In the second case the path
// becomes 42.m3u8 while the a.ts inside the query stays as it was.
TEST(AirPlayHandoff, LiveStreamsGoAsTheirHlsVariant)
{
    struct Case {
        const char *url;
        // Empty when there is nothing to rewrite: the address is already a playlist, or its
        // extension merely begins with ts.
        std::optional<QString> hls;
    } cases[] = {
        {"http://p.example/live/u/p/42.ts", QStringLiteral("http://p.example/live/u/p/42.m3u8")},
        {"http://p.example/live/u/p/42.TS?token=a.ts", QStringLiteral("http://p.example/live/u/p/42.m3u8?token=a.ts")},
        {"http://p.example/live/u/p/42.m3u8", std::nullopt},
        {"http://p.example/ts/42.tsx", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(airPlayLiveHlsUrl(QString::fromLatin1(c.url)), c.hls) << c.url;
}

// The position is the one key an answer must have; without it the whole answer is dropped, even if
// it has a duration.
TEST(AirPlayHandoff, ProgressAnswersAreReadLeniently)
{
    EXPECT_EQ(airPlayProgressFrom(std::nullopt), std::nullopt);
    EXPECT_EQ(airPlayProgressFrom(QVariantMap{{"durationMs", 1000}}), std::nullopt) << "no position, no progress";
    EXPECT_EQ(airPlayProgressFrom(QVariantMap{{"positionMs", 90500}}), (CastProgress{.position = 90500ms, .playing = true}))
        << "no playing counts as playing, no duration gives none";
    EXPECT_EQ(airPlayProgressFrom(QVariantMap{{"positionMs", 1000}, {"durationMs", 5000}, {"playing", false}}),
              (CastProgress{.position = 1000ms, .duration = 5000ms, .playing = false}));
}

// No service is overridden here, so the container supplies the platform's own. The attempt must
// end with an error text and hand playback back to the local player.
TEST(AirPlayHandoff, OnLinuxTheRouteReportsItselfUnavailable)
{
    fw::ScopedFakeClock clock;
    fw::ProviderContainer cells{kNoRelay};
    EXPECT_FALSE(cells.read(airPlayServiceProvider)->isAvailable());
    tavoro::testing::runTask(cells.read(castProvider.notifier()).connectAndCast(kAirPlay, {.streamUrl = "http://p/1.mp4"}));
    const CastState &s = cells.read(castProvider);
    EXPECT_FALSE(s.casting);
    EXPECT_FALSE(s.connecting);
    EXPECT_EQ(s.error, QStringLiteral("AirPlay is not available on this device."));
    EXPECT_TRUE(s.resumeLocalPlayback);
}

TEST(AirPlayHandoff, TheControllerDrivesAHandOffWhereThereIsAService)
{
    fw::ScopedFakeClock clock;
    // Kept as the concrete type so that the test can read the calls and change the answer later;
    // the provider shares ownership of the same object.
    auto service = std::make_shared<RecordingAirPlay>();
    fw::ProviderContainer cells{airPlayServiceProvider.overrideWithValue(std::shared_ptr<AirPlayService>(service)),
                                skipDurationProvider.overrideWithValue(std::chrono::seconds(10)), kNoRelay};
    CastNotifier &cast = cells.read(castProvider.notifier());
    tavoro::testing::runTask(cast.connectAndCast(kAirPlay, {.streamUrl = "http://p/live/u/p/7.ts", .startPosition = 90500ms}));
    const CastState &s = cells.read(castProvider);
    // Must stop the test on failure, because connectedDevice is dereferenced next.
    ASSERT_TRUE(s.casting);
    EXPECT_EQ(s.connectedDevice->name, "Bedroom Apple TV");
    EXPECT_TRUE(s.connectedDevice->isAirPlay);
    EXPECT_EQ(s.diagnostics, QStringList{"AirPlay started media."});
    EXPECT_EQ(service->calls.value(0), "castMedia http://p/live/u/p/7.m3u8 90500");

    // The skip is the overridden 10 seconds, hence seekBy 10000. Both calls have to reach the
    // service before they return, as no event loop runs between them and the check.
    cast.skipForward();
    cast.seekTo(5s);
    EXPECT_EQ(service->calls.mid(1), (QStringList{"seekBy 10000", "seekTo 5000"})) << "no coalescing: the service seeks at once";

    // Set before the clock moves, so the poll that falls due within the 1100 ms finds it. The
    // position must then follow the service's 12000 ms and not stay at the 5000 ms just sought.
    service->answer = QVariantMap{{"positionMs", 12000}, {"durationMs", 60000}};
    clock->advance(1100ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(cells.read(castProvider).castPosition, 12000ms);
    EXPECT_EQ(cells.read(castProvider).castDuration, 60000ms);

    tavoro::testing::runTask(cast.stopCasting());
    EXPECT_EQ(service->calls.last(), "stop");
    EXPECT_FALSE(cells.read(castProvider).casting);
}

TEST(AirPlayHandoff, ACancelledChoiceOnlyEndsConnectingAndAFormatRefusalIsAFailure)
{
    fw::ScopedFakeClock clock;
    auto service = std::make_shared<RecordingAirPlay>();
    // No device stands for a receiver list closed without a choice, which is neither an error nor
    // a cast.
    service->device.reset();
    fw::ProviderContainer cells{airPlayServiceProvider.overrideWithValue(std::shared_ptr<AirPlayService>(service)), kNoRelay};
    CastNotifier &cast = cells.read(castProvider.notifier());
    tavoro::testing::runTask(cast.connectAndCast(kAirPlay, {.streamUrl = "http://p/1.mp4"}));
    EXPECT_FALSE(cells.read(castProvider).connecting);
    EXPECT_FALSE(cells.read(castProvider).casting);
    EXPECT_FALSE(cells.read(castProvider).error);

    // Same notifier as before, so this also shows that a cancelled attempt does not block the next
    // one. The true carried by the exception is what turns the failure into the audio one.
    service->refuseFormat = true;
    tavoro::testing::runTask(cast.connectAndCast(kAirPlay, {.streamUrl = "http://p/1.mkv"}));
    EXPECT_EQ(cells.read(castProvider).failure, CastFailure::airPlayAudioUnsupported);
    EXPECT_TRUE(cells.read(castProvider).resumeLocalPlayback);
}
