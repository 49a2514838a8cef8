// The playback issue card: what it says for each kind of trouble, and when it appears and goes
// away as the engine reports (slow starts, errors before and after opening, live recovery, the
// connection limit, interruptions) on the fake clock.
#include "player_fixture.h"

#include "features/player/playback_issue_monitor.h"

#include <gtest/gtest.h>

using namespace tavoro;
using namespace tavoro::testing;
using namespace std::chrono_literals;

TEST(PlaybackIssueText, EachTroubleHasItsTitleAndExplanation)
{
    using K = PlaybackErrorKind;
    const auto err = [](K kind, QString detail = {}) { return std::optional<PlaybackErrorInfo>(PlaybackErrorInfo{kind, detail}); };
    struct Case {
        const char *name;
        PlaybackIssueFacts facts;
        PlaybackIssueText expected;
    };
    const std::vector<Case> cases{
        {"slow live", {"live", std::nullopt, true}, {"playbackSlowTitle", "playbackSlowLiveBody", {}, {}, {}, false, true}},
        {"slow film", {"movie", std::nullopt, true}, {"playbackSlowTitle", "playbackSlowVodBody", {}, {}, {}, false, true}},
        {"not found: no hint", {"live", err(K::notFound)},
         {"playbackErrorTitle", {}, "playbackErrorLiveBody", "playbackErrorNotFound", {}, false, false}},
        {"forbidden: no hint", {"movie", err(K::forbidden)},
         {"playbackErrorTitle", {}, "playbackErrorTitleBody", "playbackErrorForbidden", {}, false, false}},
        {"timeout: hint", {"series", err(K::timeout)},
         {"playbackErrorTitle", {}, "playbackErrorTitleBody", "playbackErrorTimeout", {}, true, false}},
        {"engine text: hint", {"movie", err(K::verbatim, "odd codec")},
         {"playbackErrorTitle", {}, "playbackErrorTitleBody", {}, "odd codec", true, false}},
        {"connection limit", {"live", err(K::forbidden), false, false, true},
         {"playbackErrorConnectionLimitTitle", "playbackErrorConnectionLimit", {}, {}, {}, false, false}},
        {"catch-up not opened", {"catchup", err(K::notFound)}, {"catchupUnavailableTitle", "catchupUnavailableBody", {}, {}, {}, false, false}},
        {"provider page", {"movie", err(K::cannotOpen), false, true, false, true},
         {"playbackErrorTitle", "playbackErrorProviderPage", {}, {}, {}, false, false}},
        {"provider page is no live reason", {"live", err(K::cannotOpen), false, true, false, true},
         {"playbackErrorTitle", {}, "playbackErrorLiveBody", "playbackErrorCannotOpen", {}, true, false}},
        {"undecodable", {"movie", err(K::undecodable)}, {"playbackErrorTitle", "playbackErrorUndecodable", {}, {}, {}, false, false}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(playbackIssueText(c.facts), c.expected) << c.name;
    EXPECT_FALSE(playbackIssueText(PlaybackIssueFacts{.type = "live"}));
}

class PlaybackIssueMonitorTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        monitor = std::make_unique<PlaybackIssueMonitor>(*container);
        monitor->setConnectionProbe([this]() -> QCoro::Task<bool> {
            ++probes;
            co_return full;
        });
    }
    void TearDown() override
    {
        monitor.reset();
        PlayerFixture::TearDown();
    }
    // A fresh engine that has not shown anything yet, as the player state would hand it over.
    FakePlaybackEngine &start(const QString &type, qint64 id = 7)
    {
        engine = std::make_unique<FakePlaybackEngine>();
        monitor->watch(engine.get(), type, id, QStringLiteral("http://127.0.0.1:9/%1/anna/pw/%2.ts").arg(type).arg(id));
        return *engine;
    }

    std::unique_ptr<FakePlaybackEngine> engine;
    std::unique_ptr<PlaybackIssueMonitor> monitor;
    bool full{true};
    int probes{0};
};

TEST_F(PlaybackIssueMonitorTest, SlowNoticeAfterTwelveSecondsLiveAndEighteenOtherwise)
{
    FakePlaybackEngine &live = start("live");
    clock->advance(11s);
    EXPECT_FALSE(monitor->shown());
    clock->advance(1s);
    ASSERT_TRUE(monitor->shown());
    EXPECT_EQ(monitor->titleKey(), "playbackSlowTitle");
    EXPECT_EQ(monitor->bodyKey(), "playbackSlowLiveBody");
    EXPECT_TRUE(monitor->slow());
    live.setVideoParams(PlaybackVideoParams{.width = 1280, .height = 720});
    EXPECT_FALSE(monitor->shown());

    FakePlaybackEngine &film = start("movie", 31);
    clock->advance(17s);
    EXPECT_FALSE(monitor->shown());
    clock->advance(1s);
    EXPECT_EQ(monitor->bodyKey(), "playbackSlowVodBody");
    film.setPlaying(true);
    EXPECT_FALSE(monitor->shown()) << "a film that plays has opened";
}

TEST_F(PlaybackIssueMonitorTest, LiveErrorBeforeOpeningShowsAtOnceAndClearsAfterASecondOfPlay)
{
    FakePlaybackEngine &live = start("live");
    live.emitError("HTTP error 404 Not Found");
    ASSERT_TRUE(monitor->shown());
    EXPECT_EQ(monitor->wrapKey(), "playbackErrorLiveBody");
    EXPECT_EQ(monitor->explanationKey(), "playbackErrorNotFound");
    EXPECT_FALSE(monitor->connectionHint());

    live.setPlaying(true);
    live.setPosition(10s);
    live.setPosition(10500ms);
    EXPECT_TRUE(monitor->shown()) << "half a second of progress is not recovery";
    live.setPosition(11s);
    EXPECT_FALSE(monitor->shown());
}

TEST_F(PlaybackIssueMonitorTest, ErrorAfterOpeningNeedsFiveSecondsWithoutProgress)
{
    FakePlaybackEngine &film = start("movie", 31);
    film.setDuration(90min);
    film.setPosition(60s);
    film.emitError("Connection timed out");
    clock->advance(3s);
    film.setPosition(62s);
    clock->advance(2s);
    EXPECT_FALSE(monitor->shown()) << "it played on by itself";

    film.emitError("Connection timed out");
    clock->advance(2s);
    film.setPosition(62200ms);
    clock->advance(3s);
    ASSERT_TRUE(monitor->shown());
    EXPECT_EQ(monitor->explanationKey(), "playbackErrorTimeout");
    EXPECT_TRUE(monitor->connectionHint());

    start("movie", 32);
    EXPECT_FALSE(monitor->shown()) << "another stream starts over";
}

TEST_F(PlaybackIssueMonitorTest, RefusalOnAFullAccountSaysTheSubscriptionIsBusy)
{
    start("live").emitError("HTTP error 403 Forbidden");
    ASSERT_TRUE(waitUntil([&] { return monitor->titleKey() == "playbackErrorConnectionLimitTitle"; }, 2s));
    EXPECT_EQ(monitor->bodyKey(), "playbackErrorConnectionLimit");
    EXPECT_EQ(probes, 1);

    full = false;
    start("live", 8).emitError("Server returned 403");
    ASSERT_TRUE(waitUntil([&] { return probes == 2; }, 2s));
    QCoreApplication::processEvents();
    EXPECT_EQ(monitor->explanationKey(), "playbackErrorForbidden") << "an account with free connections keeps the refusal";
    EXPECT_EQ(monitor->titleKey(), "playbackErrorTitle");
}

TEST_F(PlaybackIssueMonitorTest, NothingWhileCastingOrWhileAFilmIsInterrupted)
{
    FakePlaybackEngine &film = start("movie", 31);
    film.setPlaying(true);
    monitor->setCasting(true);
    film.setUndecodableVideo(PlaybackUndecodableVideo{});
    film.emitError("decoder");
    EXPECT_FALSE(monitor->shown());
    monitor->setCasting(false);
    ASSERT_TRUE(monitor->shown()) << "an undecodable picture shows at once, opened or not";
    EXPECT_EQ(monitor->bodyKey(), "playbackErrorUndecodable");
    container->read(vodInterruptionProvider.notifier()).begin(1000, 0);
    EXPECT_FALSE(monitor->shown());
}
