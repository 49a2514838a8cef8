/*
 * Drives the cast controller against a fake session and a fake clock, so timing rules such as seek
 * coalescing and progress polling run without real waiting. Calls made by the controller land in a
 * record shared by the fake sessions, while results come back through the controller's state.
 * Tests usually cast first, clear that record, then act, advance the clock and compare both. The
 * last test covers the state type alone, whose error fields do not survive a copy.
 */
#include "core/cast/cast_notifier.h"
#include "core/prefs/playback_preferences.h"

#include "test_support.h"

#include <gtest/gtest.h>

using namespace tavoro;
using namespace tavoro::cast;
using namespace std::chrono_literals;

namespace {

// A Cast session that records what the controller asked; a seek takes 300 ms of the fake clock.
struct FakeCastSession : CastSessionPort {
    // Lives outside the session because the controller owns and destroys sessions; the test can
    // still read the calls and set the next status or failure afterwards.
    struct Shared {
        QStringList calls;
        std::optional<QString> connectFailure;
        std::optional<CastPlaybackStatus> status;
        QList<FakeCastSession *> sessions;
    };
    // Registering here and leaving in the destructor keeps the list to live sessions, so last() is
    // the current one and size() shows whether an old one was destroyed.
    explicit FakeCastSession(std::shared_ptr<Shared> s) : shared(std::move(s)) { shared->sessions.append(this); }
    ~FakeCastSession() override { shared->sessions.removeAll(this); }

    QCoro::Task<> connect(CastDevice device) override
    {
        shared->calls.append(QStringLiteral("connect %1:%2").arg(device.host).arg(device.port));
        // The call is recorded before the throw, and connected stays false. Since this is a
        // coroutine, the exception surfaces when the task is awaited.
        if (shared->connectFailure)
            throw CastException(shared->connectFailure->toStdString());
        connected = true;
        co_return;
    }
    QCoro::Task<> loadMedia(CastMediaRequest r) override
    {
        shared->calls.append(QStringLiteral("load %1 at %2").arg(r.title).arg(r.startPosition.count()));
        loaded = true;
        co_return;
    }
    QCoro::Task<> play() override { shared->calls.append(QStringLiteral("play")); co_return; }
    QCoro::Task<> pause() override { shared->calls.append(QStringLiteral("pause")); co_return; }
    QCoro::Task<> seek(Millis p) override
    {
        shared->calls.append(QStringLiteral("seek %1").arg(p.count()));
        // Suspends until the test advances the clock, which leaves room to choose another target
        // while this seek is still running.
        co_await fw::Clock::instance().delay(300ms);
    }
    QCoro::Task<> stop() override { shared->calls.append(QStringLiteral("stop")); loaded = false; co_return; }
    QCoro::Task<> disconnect() override
    {
        shared->calls.append(QStringLiteral("disconnect"));
        loaded = connected = false;
        co_return;
    }
    QCoro::Task<> requestStatus() override { shared->calls.append(QStringLiteral("status")); co_return; }
    std::optional<CastPlaybackStatus> playbackStatus() const override { return shared->status; }
    bool hasLoadedMedia() const override { return loaded; }
    bool holdsDevice() const override { return connected; }
    QStringList log() const override { return {QStringLiteral("connected")}; }

    std::shared_ptr<Shared> shared;
    bool connected{false};
    bool loaded{false};
};

struct NoDevicesDiscovery : CastDiscoveryPort {
    QCoro::Task<QList<CastDevice>> discover() override { co_return QList<CastDevice>{}; }
};

struct CastNotifierTest : ::testing::Test {
    // Members are destroyed in reverse order, so the fake clock outlives the container and the
    // controller in it.
    fw::ScopedFakeClock clock;
    std::shared_ptr<FakeCastSession::Shared> shared = std::make_shared<FakeCastSession::Shared>();
    fw::ProviderContainer cells{
        castSessionFactoryProvider.overrideWithValue(
            CastSessionFactory([s = shared] { return std::make_unique<FakeCastSession>(s); })),
        castDiscoveryFactoryProvider.overrideWithValue(
            CastDiscoveryFactory([] { return std::make_unique<NoDevicesDiscovery>(); })),
        skipDurationProvider.overrideWithValue(std::chrono::seconds(10)),
    };
    std::vector<CastState> seen;
    // Declared after the vector it fills, so the subscription ends before the vector is destroyed.
    // It also catches states that have passed by the time a task returns.
    fw::Subscription sub = cells.listen(castProvider, [this](const CastState &s) { seen.push_back(s); });

    CastNotifier &cast() { return cells.read(castProvider.notifier()); }
    const CastState &state() { return cells.read(castProvider); }
    const CastDevice tv{.name = QStringLiteral("Living Room"), .host = QStringLiteral("127.0.0.1"), .port = 8009};

    // Clears the record at the end, so a test sees just the calls that follow the initial connect
    // and load.
    void castFrom(Millis start)
    {
        tavoro::testing::runTask(cast().connectAndCast(tv, {.streamUrl = QStringLiteral("http://127.0.0.1/x.m3u8"),
                                                    .title = QStringLiteral("Film"), .startPosition = start}));
        shared->calls.clear();
    }
    QStringList seeks() const { return shared->calls.filter(QStringLiteral("seek")); }
    // a seek still under way ends while the controller exists, not parked past the clock
    void TearDown() override { clock->releaseWaiters(); }
};

}  // namespace

TEST_F(CastNotifierTest, ACastConnectsLoadsAndShowsTheDevice)
{
    castFrom(60s);
    EXPECT_TRUE(state().casting);
    EXPECT_TRUE(state().castPlaying);
    EXPECT_EQ(state().connectedDevice, tv);
    EXPECT_EQ(state().castPosition, 60s);
    EXPECT_EQ(state().diagnostics, QStringList{QStringLiteral("connected")});
    // Connecting is a passing state, already gone when the cast has completed, so it is looked up
    // in the recorded history.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const CastState &s) { return s.connecting; }));
}

TEST_F(CastNotifierTest, SkipsWithinTheCoalescingWindowSendOneSeek)
{
    castFrom(60s);
    QList<Millis> shown;
    // The shown position moves at once, from 60 s to 70, 80 and 90 s, although no request has gone
    // out 600 ms after the first skip. Each skip builds on the shown target, so the single seek
    // sent later carries the sum.
    for (int i = 0; i < 3; ++i) {
        cast().skipForward();
        shown.append(state().castPosition);
        clock->advance(200ms);
    }
    EXPECT_EQ(shown, (QList<Millis>{70s, 80s, 90s}));
    EXPECT_TRUE(seeks().isEmpty());
    clock->advance(700ms);
    EXPECT_EQ(seeks(), QStringList{QStringLiteral("seek 90000")});
}

TEST_F(CastNotifierTest, ATargetChosenWhileASeekRunsIsSentRightAfterIt)
{
    castFrom(60s);
    cast().seekTo(120s);
    clock->advance(700ms);
    ASSERT_EQ(seeks(), QStringList{QStringLiteral("seek 120000")});
    // The skip starts from the pending target, 120 + 10 = 130 s. It is sent as soon as the running
    // seek ends, without waiting out a new window, and the final check proves that nothing is sent
    // twice.
    cast().skipForward();  // the SEEK takes 300 ms; this lands while it runs
    clock->advance(300ms);
    EXPECT_EQ(seeks(), (QStringList{QStringLiteral("seek 120000"), QStringLiteral("seek 130000")}));
    clock->advance(2s);
    EXPECT_EQ(seeks().size(), 2);
}

TEST_F(CastNotifierTest, ASkipBackBeforeTheStartSeeksToZero)
{
    castFrom(5s);
    cast().skipBackward();
    // 5 s minus the 10 s skip would be -5 s; the target is clamped before it is shown and sent.
    EXPECT_EQ(state().castPosition, 0ms);
    clock->advance(700ms);
    EXPECT_EQ(seeks(), QStringList{QStringLiteral("seek 0")});
}

TEST_F(CastNotifierTest, ControlsDoNothingUnlessCasting)
{
    // Comparing whole states catches a position or playing flag that changes even though no call
    // was made.
    const CastState before = state();
    tavoro::testing::runTask(cast().togglePlayPause());
    cast().seekTo(30s);
    cast().skipForward();
    clock->advance(2s);
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(shared->calls.isEmpty());
}

TEST_F(CastNotifierTest, PauseAndResumeFlipThePlayingStateAtOnce)
{
    castFrom(0s);
    tavoro::testing::runTask(cast().togglePlayPause());
    EXPECT_FALSE(state().castPlaying);
    tavoro::testing::runTask(cast().togglePlayPause());
    EXPECT_TRUE(state().castPlaying);
    EXPECT_EQ(shared->calls, (QStringList{QStringLiteral("pause"), QStringLiteral("play")}));
}

TEST_F(CastNotifierTest, TheEndOfTheProgrammeKeepsTheDeviceAndLocalPlaybackPaused)
{
    castFrom(0s);
    // The session object remains after the programme ends, which is why the same one can report an
    // error below.
    shared->sessions.last()->onEnded();
    EXPECT_FALSE(state().casting);
    EXPECT_EQ(state().connectedDevice, tv);
    // A finished programme differs from a failure: local playback stays paused here, while the
    // error further down sets the flag to resume it.
    EXPECT_FALSE(state().resumeLocalPlayback);
    EXPECT_TRUE(cast().isActive());

    // A message of blanks counts as no message, so the general sentence takes its place.
    shared->sessions.last()->onError(QStringLiteral("  "));
    EXPECT_EQ(state().error, QStringLiteral("Cast playback failed."));
    EXPECT_TRUE(state().resumeLocalPlayback);
}

TEST_F(CastNotifierTest, AFailedConnectShowsItsErrorForOneStateAndResumesLocally)
{
    const QString message =
        QStringLiteral("Could not connect to 127.0.0.1:8009. Make sure the device is on and on the same network.");
    shared->connectFailure = message;
    tavoro::testing::runTask(cast().connectAndCast(tv, {.title = QStringLiteral("Film")}));
    EXPECT_EQ(state().error, message);
    EXPECT_TRUE(state().resumeLocalPlayback);
    EXPECT_FALSE(state().casting);
    EXPECT_FALSE(state().connecting);
    EXPECT_FALSE(state().connectedDevice);

    // Any later state change drops the error; discovery serves here as one that has nothing to do
    // with the failure.
    tavoro::testing::runTask(cast().discover());
    EXPECT_FALSE(state().error);
}

TEST_F(CastNotifierTest, ANewCastTearsDownThePreviousSession)
{
    castFrom(0s);
    tavoro::testing::runTask(cast().connectAndCast(tv, {.title = QStringLiteral("Channel")}));
    // The old connection is closed before the new one is opened, and the count of one proves that
    // the old session object is gone too.
    EXPECT_EQ(shared->calls, (QStringList{QStringLiteral("disconnect"), QStringLiteral("connect 127.0.0.1:8009"),
                                          QStringLiteral("load Channel at 0")}));
    EXPECT_EQ(shared->sessions.size(), 1);
}

TEST_F(CastNotifierTest, RecastNeedsAConnectedDevice)
{
    // Without a remembered device there is nothing to connect to, so the request ends without a
    // call or an exception.
    tavoro::testing::runTask(cast().recast({.title = QStringLiteral("Film")}));
    EXPECT_TRUE(shared->calls.isEmpty());

    castFrom(0s);
    tavoro::testing::runTask(cast().recast({.title = QStringLiteral("Other source"), .startPosition = 30s}));
    EXPECT_TRUE(shared->calls.contains(QStringLiteral("load Other source at 30000")));
    EXPECT_FALSE(cast().isRecasting());
}

TEST_F(CastNotifierTest, StopKeepsTheDeviceAndDisconnectForgetsIt)
{
    castFrom(0s);
    tavoro::testing::runTask(cast().stopCasting());
    EXPECT_FALSE(state().casting);
    // Stopping hands playback back to the PC but remembers the device; disconnecting forgets the
    // device and asks for no local resume.
    EXPECT_TRUE(state().resumeLocalPlayback);
    EXPECT_TRUE(cast().isActive());
    tavoro::testing::runTask(cast().disconnect());
    EXPECT_FALSE(state().connectedDevice);
    EXPECT_FALSE(state().resumeLocalPlayback);
    EXPECT_FALSE(cast().isActive());
}

TEST_F(CastNotifierTest, TheProgressPollReadsStatusButNotWhileASeekIsPending)
{
    castFrom(0s);
    shared->status = CastPlaybackStatus{.position = 42s, .duration = 5400s, .playing = false};
    clock->advance(1s);
    EXPECT_EQ(state().castPosition, 42s);
    EXPECT_EQ(state().castDuration, Millis(5400s));
    EXPECT_FALSE(state().castPlaying);

    // This status stands for a receiver still reporting the old position. It must not pull the
    // shown position back from 600 s while the seek is pending, and it takes effect once polling
    // resumes.
    shared->status = CastPlaybackStatus{.position = 43s, .playing = true};
    cast().seekTo(600s);
    clock->advance(300ms);
    EXPECT_EQ(state().castPosition, 600s);
    clock->advance(1s);  // the seek went out and finished; the next poll reads again
    clock->advance(1s);
    EXPECT_EQ(state().castPosition, 43s);
    EXPECT_EQ(state().castDuration, Millis(5400s)) << "a status without a duration keeps the known one";
}

// Copying carries the device over but not the error or failure, so a message disappears with the
// next change without being cleared by hand. An absent device in the changes means keep the old
// one, which is why removing it needs a separate flag, and that flag beats a device passed along
// with it.
TEST(CastState, ErrorAndFailureLiveForOneStateAndClearDeviceWins)
{
    const CastDevice tv{.name = QStringLiteral("TV"), .host = QStringLiteral("10.0.0.2")};
    CastState s = CastState{}.copyWith({.connectedDevice = tv, .error = QStringLiteral("x"),
                                        .failure = CastFailure::airPlayFormatUnsupported});
    EXPECT_EQ(s.error, QStringLiteral("x"));
    EXPECT_EQ(s.failure, CastFailure::airPlayFormatUnsupported);
    s = s.copyWith({.casting = true});
    EXPECT_FALSE(s.error);
    EXPECT_FALSE(s.failure);
    EXPECT_EQ(s.connectedDevice, tv);
    EXPECT_FALSE(s.copyWith({.connectedDevice = tv, .clearDevice = true}).connectedDevice);
}
