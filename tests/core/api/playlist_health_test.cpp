/*
 * Probes a playlist's server once, and checks the monitor that repeats the probe and counts
 * notices when the verdict changes. The first tests send real requests to a fake panel, so they
 * wait for results with waitUntil. The later ones replace the probe with a queue of verdicts and
 * only move a fake clock. That clock has to exist before the code that starts timers on it. The
 * monitor is reached through a provider container: the credential goes in, and the report with its
 * health, notices and stale mark comes out.
 */
#include "core/api/playlist_health.h"
#include "core/api/xtream_providers.h"
#include "framework/clock.h"
#include "xtream_test_support.h"

using namespace std::chrono_literals;

namespace tavoro {
namespace {

using fakes::FakeReply;
using testing::runTask;

class HealthProbeTest : public testing::XtreamPanelTest {};

TEST_F(HealthProbeTest, PanelOnlineWithItsAccount)
{
    const PlaylistHealth health = runTask(probePlaylistHealth(credential()));
    EXPECT_EQ(health.status, PlaylistHealthStatus::online);
    ASSERT_TRUE(health.accountInfo);
    EXPECT_EQ(health.accountInfo->maxConnections, 2);
}

TEST_F(HealthProbeTest, SlowAnswerIsSlow)
{
    // There is no fake clock in this test, so the delay really passes; it lies 100 ms above the
    // latency checked below.
    panel.setLatency(2100ms);
    const PlaylistHealth health = runTask(probePlaylistHealth(credential()));
    EXPECT_EQ(health.status, PlaylistHealthStatus::slow);
    EXPECT_GE(health.latencyMs.value_or(0), 2000);
}

TEST_F(HealthProbeTest, FailureIsProbedAgainFiveSecondsLater)
{
    // Created before the probe, so that the wait between its two tries is a timer advance() can
    // fire.
    fw::ScopedFakeClock clock;
    panel.setOverride(FakeReply::error(503, "maintenance"));
    bool done = false;
    PlaylistHealth health;
    // The coroutine reaches its captures through the lambda object, so `run`, `health` and `done`
    // must live until it has finished.
    auto run = [&]() -> QCoro::Task<> {
        health = co_await probePlaylistHealth(credential());
        done = true;
    };
    auto task = run();
    // The waiting timer shows that the first try has failed. The count of 1 below shows that the
    // second is not sent at once.
    ASSERT_TRUE(testing::waitUntil([&] { return clock->pendingTimers() > 0; }));
    EXPECT_EQ(panel.requestCount(), 1);
    // The panel has to recover before the clock moves, or the second try would meet the 503 as
    // well.
    panel.setOverride(std::nullopt);
    clock->advance(5s);
    ASSERT_TRUE(testing::waitUntil([&] { return done; }));
    EXPECT_EQ(health.status, PlaylistHealthStatus::online); // the second probe went through
    EXPECT_EQ(panel.requestCount(), 2);
    // The failed first try is logged even though the final verdict is online.
    EXPECT_FALSE(testing::XtreamLogCapture::lines().filter("[HEALTH] provider probe failed: HttpError: Server error: 503").isEmpty());
}

TEST_F(HealthProbeTest, M3uServerAnswersWithAnyStatusBelow400)
{
    panel.route("GET", "/ok.m3u", [](const fakes::FakeRequest &r) { return FakeReply::ranged(r, "#EXTM3U\n"); });
    panel.route("GET", "/moved.m3u", FakeReply::error(302).withHeader("Location", "/ok.m3u"));
    panel.route("GET", "/refused.m3u", FakeReply::error(403));
    fw::ScopedFakeClock clock;
    for (const auto &[path, reachable] : std::vector<std::pair<QString, bool>>{
             {"/ok.m3u", true}, {"/moved.m3u", true}, {"/refused.m3u", false}}) {
        const Credential m3u = Credential::m3uList(panel.baseUrl() + path);
        bool done = false;
        PlaylistHealth health;
        auto run = [&]() -> QCoro::Task<> {
            health = co_await probePlaylistHealth(m3u);
            done = true;
        };
        auto task = run();
        // Moves the clock 5 s whenever the probe waits on a timer, so the loop need not know how
        // many tries a path takes.
        while (!done) {
            testing::waitUntil([&] { return done || clock->pendingTimers() > 0; });
            if (!done)
                clock->advance(5s);
        }
        EXPECT_EQ(health.isReachable(), reachable) << path.toStdString();
    }
    // Only the first byte is asked for, so a long list is not downloaded just to see whether the
    // server answers. The front entry is the direct request, made before the redirected one.
    EXPECT_EQ(panel.requestsTo("/ok.m3u").front().header("range"), QByteArray("bytes=0-0"));
}

TEST_F(HealthProbeTest, MonitorFollowsAnOutageOfThePanelAndItsRecovery)
{
    // Declared before the container, so the monitor's timers start on this clock and the clock is
    // destroyed last.
    fw::ScopedFakeClock clock;
    fw::ProviderContainer c;
    c.read(credentialProvider.notifier()).set(credential());
    // -1 means no report yet, which keeps that state apart from a report with 0 notices.
    auto notices = [&] {
        const auto report = c.read(playlistHealthMonitorProvider);
        return report ? report->notices : -1;
    };
    auto reachable = [&] {
        const auto report = c.read(playlistHealthMonitorProvider);
        return report && report->health.isReachable();
    };
    EXPECT_EQ(notices(), -1);
    // The first probe is due 4 s after the monitor is built. A first verdict of online adds no
    // notice.
    clock->advance(4s);
    ASSERT_TRUE(testing::waitUntil([&] { return notices() == 0; }));
    EXPECT_TRUE(reachable());

    // Set before the clock moves, so that the probe due after 600 s meets the outage.
    panel.setOverride(FakeReply::error(503, "maintenance"));
    clock->advance(600s);
    ASSERT_TRUE(testing::waitUntil([&] { return clock->pendingTimers() > 0 && panel.requestCount() >= 2; }));
    clock->advance(5s); // the probe's second try
    ASSERT_TRUE(testing::waitUntil([&] { return notices() == 1; }));
    EXPECT_FALSE(reachable());

    panel.setOverride(std::nullopt);
    // After an unreachable verdict the next probe is due in 60 s instead of 600 s.
    clock->advance(60s);
    ASSERT_TRUE(testing::waitUntil([&] { return notices() == 2; }));
    EXPECT_TRUE(reachable());
    EXPECT_FALSE(testing::XtreamLogCapture::lines().filter("[HEALTH] provider back (").isEmpty());
}

// ---- the monitor, with scripted verdicts on the fake clock

class HealthMonitorTest : public ::testing::Test {
protected:
    // The scripted probe goes in before the credential, so no test of this class sends a request.
    void SetUp() override
    {
        monitor().setProbeForTesting([this](Credential) -> QCoro::Task<PlaylistHealth> {
            ++probes;
            // Verdicts are used up from the front; once the queue is empty, each further probe
            // finds the server online.
            PlaylistHealth next = verdicts.empty() ? online() : verdicts.front();
            if (!verdicts.empty())
                verdicts.pop_front();
            co_return next;
        });
        Credential c;
        c.serverUrl = QStringLiteral("http://panel.example");
        c.username = QStringLiteral("u");
        c.password = QStringLiteral("p");
        // The tests begin by reading report(), so their 4 s count from a monitor that has this
        // credential.
        container.read(credentialProvider.notifier()).set(c);
    }
    PlaylistHealthMonitor &monitor() { return container.read(playlistHealthMonitorProvider.notifier()); }
    std::optional<PlaylistHealthReport> report() { return container.read(playlistHealthMonitorProvider); }
    static PlaylistHealth online() { return {PlaylistHealthStatus::online, 120, std::nullopt}; }
    // A default-built health counts as unreachable.
    static PlaylistHealth down() { return {}; }
    // Fires the timers that are due, then runs the queued events, so the results of a probe are in
    // before the next check.
    void advance(fw::Millis by)
    {
        clock->advance(by);
        QCoreApplication::processEvents();
    }

    // Members are destroyed in reverse order, so the clock outlives the container and the timers
    // of its monitor.
    fw::ScopedFakeClock clock;
    fw::ProviderContainer container;
    std::deque<PlaylistHealth> verdicts;
    int probes{0};
};

TEST_F(HealthMonitorTest, OutageAndRecoveryAnnounceTwoNotices)
{
    (void)report(); // builds the monitor
    // One verdict for each probe: at 4 s, at 604 s and, after the outage, at 664 s.
    verdicts = {online(), down(), online()};
    advance(4s);
    EXPECT_EQ(probes, 1);
    EXPECT_EQ(report()->notices, 0);
    advance(599s);
    EXPECT_EQ(probes, 1);
    advance(1s); // 600 s after a reachable verdict
    EXPECT_EQ(probes, 2);
    EXPECT_EQ(report()->notices, 1);
    EXPECT_FALSE(report()->health.isReachable());
    advance(60s); // an unreachable verdict is probed again after 60 s
    EXPECT_EQ(probes, 3);
    EXPECT_EQ(report()->notices, 2);
    EXPECT_TRUE(report()->health.isReachable());
}

TEST_F(HealthMonitorTest, StaleVerdictChangesWithoutNotices)
{
    (void)report();
    verdicts = {down(), online(), down()};
    advance(4s);
    // A first verdict of unreachable is a notice in itself, unlike a first verdict of online.
    EXPECT_EQ(report()->notices, 1);
    monitor().onPlaybackStarted();
    EXPECT_TRUE(report()->stale);
    // Twice the 60 s after which an unreachable verdict is otherwise probed again.
    advance(120s);
    EXPECT_EQ(probes, 1); // nothing while a playback runs
    monitor().onPlaybackEnded();
    advance(3s); // a stale verdict is probed 3 s after the playback
    EXPECT_EQ(probes, 2);
    EXPECT_EQ(report()->notices, 1); // back, but the outage was not shown: no notice
    EXPECT_FALSE(report()->stale);
    // Resuming the app brings the next probe forward to 3 s instead of 600 s.
    monitor().onAppResumed();
    advance(3s);
    EXPECT_EQ(probes, 3);
    // The two outages count; the recovery between them added nothing.
    EXPECT_EQ(report()->notices, 2);
}

TEST_F(HealthMonitorTest, PlaybackFailuresForceOneProbeEvery30Seconds)
{
    (void)report();
    advance(4s);
    monitor().onPlaybackStarted();
    // Queued only after the first probe, which found the server online, so the forced probe takes
    // it.
    verdicts = {down()};
    // The probe starts without any time passing. The monitor is called directly here, not through
    // advance(), so the events have to be run by hand.
    monitor().onPlaybackFailed();
    QCoreApplication::processEvents();
    EXPECT_EQ(probes, 2);
    EXPECT_TRUE(report()->stale); // unreachable while a playback runs
    advance(10s);
    monitor().onPlaybackFailed();
    QCoreApplication::processEvents();
    EXPECT_EQ(probes, 2);
    // 10 s + 25 s = 35 s since the forced probe, past the limit of 30 s.
    advance(25s);
    monitor().onPlaybackFailed();
    QCoreApplication::processEvents();
    EXPECT_EQ(probes, 3);
}

TEST_F(HealthMonitorTest, WallClockCorrectionsDoNotMoveTheProbes)
{
    (void)report();
    advance(4s);
    monitor().onPlaybackStarted();
    monitor().onPlaybackFailed();
    QCoreApplication::processEvents();
    ASSERT_EQ(probes, 2);
    // the system clock is set back an hour: the next failure 30 s later is still probed
    clock->setNow(clock->now().addSecs(-3600));
    // Exactly 30 s is enough. By the wall clock the last probe would now lie almost an hour in the
    // future, and the failure would be ignored.
    advance(30s);
    monitor().onPlaybackFailed();
    QCoreApplication::processEvents();
    EXPECT_EQ(probes, 3);
    // set forward a day: the interval after the playback still runs its full length
    clock->setNow(clock->now().addDays(1));
    monitor().onPlaybackEnded();
    // The last probe ran just before the clock was set forward. Measured by the wall clock, the
    // 600 s would be over at once and a probe would run here.
    advance(599s);
    EXPECT_EQ(probes, 3);
    advance(1s);
    EXPECT_EQ(probes, 4);
}

TEST_F(HealthMonitorTest, PlaybackEndingWaitsForTheRestOfTheInterval)
{
    (void)report();
    advance(4s);
    EXPECT_EQ(probes, 1);
    advance(100s);
    monitor().onPlaybackStarted();
    advance(200s);
    monitor().onPlaybackEnded();
    // 100 s + 200 s + 299 s = 599 s since the first probe: the end of a playback does not restart
    // the interval.
    advance(299s);
    EXPECT_EQ(probes, 1);
    advance(1s);
    EXPECT_EQ(probes, 2);
}

TEST_F(HealthMonitorTest, NewCredentialStartsOverAndDropsOldResults)
{
    (void)report();
    advance(2s);
    Credential other;
    other.serverUrl = QStringLiteral("http://other.example");
    container.read(credentialProvider.notifier()).set(other);
    (void)report();
    // 4 s after the first monitor was built, when its probe would have been due, but only 2 s
    // after the new credential.
    advance(2s);
    EXPECT_EQ(probes, 0); // the old schedule is gone
    advance(2s);
    EXPECT_EQ(probes, 1);
    container.read(credentialProvider.notifier()).set(std::nullopt);
    (void)report();
    // Longer than the 600 s interval, so a schedule that outlived the credential would show up as
    // a second probe.
    advance(700s);
    EXPECT_EQ(probes, 1);
}

} // namespace
} // namespace tavoro
