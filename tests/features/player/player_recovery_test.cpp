// Recovery of the playing item on the fake clock: the live ladder, on-demand stalls and false
// ends, falling back through failing variants, and the notice of the source moved to.
#include "core/platform/playback_capability.h"
#include "core/catalog/variant_order.h"
#include "features/player/playback_source_options.h"
#include "features/player/stream_connectivity.h"
#include "player_fixture.h"

#include <gtest/gtest.h>

using namespace tavoro;
using namespace std::chrono_literals;
using tavoro::testing::PlayerFixture;
using tavoro::testing::runTask;
using tavoro::testing::waitUntil;

namespace {

// Puts each channel in category "1", so the names and ids a test passes are all that tells its
// channels apart.
StreamItem recoveryChannel(qint64 id, QString name)
{
    StreamItem c;
    c.streamId = id;
    c.name = std::move(name);
    c.categoryId = QStringLiteral("1");
    return c;
}

// The tests here drive time by hand and then read what the fixture recorded: engines gains an
// entry for each engine the player makes, checks counts connectivity checks, and network sets the
// answer those checks get. A reopen therefore shows up as a larger engines.size().
class PlayerRecoveryTest : public PlayerFixture {
protected:
    // Advances the fake clock in small steps so queued work between timers runs.
    void run(fw::Millis total, fw::Millis step = 500ms)
    {
        // Time moves in whole steps, so a total that is no multiple of the step is rounded up:
        // 1200 ms at 500 ms a step advances 1500 ms.
        for (fw::Millis t{0}; t < total; t += step) {
            clock->advance(step);
            // The condition is never true on purpose. The call is used for its 2 ms of real
            // waiting, in which queued work gets its turn, and its result is ignored.
            waitUntil([] { return false; }, 2ms);
        }
    }
    // The video size is what the player takes as proof of a picture. A live test that leaves this
    // out runs into the start-up limit, unless the stream is marked as audio only.
    void picture(FakePlaybackEngine *engine) { engine->setVideoParams({320, 180, std::nullopt}); }
    QList<qint64> openedIds() const
    {
        // Ids come out in engine order, then call order. The last path segment is cut at its first
        // dot, so an open of ".../7.ts" yields 7. Entries of engines can be null and are skipped,
        // so an id is missing if its engine is gone by the time of the call.
        QList<qint64> ids;
        for (const auto &e : engines)
            if (e)
                for (const QString &call : e->calls().filter("open "))
                    ids << call.section('/', -1).section('.', 0, 0).toLongLong();
        return ids;
    }
};

} // namespace

// The healthy 8 s come first so that the start-up limit of 7 s is already behind when the stall
// begins. The reopen that follows can then only come from the buffering: nothing after 4 s, a
// second engine by 6 s, with the 5 s limit in between.
TEST_F(PlayerRecoveryTest, LiveStallOfEightSecondsRecoversByReopening)
{
    runTask(player().openStream("live", "7", "News", "ts", std::nullopt, 0));
    picture(current());
    current()->setPosition(1s);
    current()->setPosition(2s);
    run(8s);
    ASSERT_EQ(engines.size(), 1u);
    current()->setBuffering(true); // the stream stalls
    run(4s);
    EXPECT_EQ(engines.size(), 1u) << "buffering shorter than 5 s is ridden out";
    run(2s);
    ASSERT_EQ(engines.size(), 2u) << "the stall reopened the channel";
    EXPECT_EQ(checks, 1);
    picture(current());
    current()->setPosition(1s);
    current()->setPosition(2s);
    run(10s);
    EXPECT_EQ(engines.size(), 2u) << "playing again: nothing more happens";
    EXPECT_EQ(state()->streamId, 7);
}

// Covers three cases in one run: audio without a video track is left alone, the same radio is
// recovered once it stops, and a channel without the audio-only mark is left when no picture
// comes.
TEST_F(PlayerRecoveryTest, RadioChannelWithoutPictureIsNotReopenedByTheStartupWatchdog)
{
    // The second, similarly named channel gives the player somewhere to go, so a wrong move would
    // show as a changed streamId as well as an extra engine.
    catalog->setChannels({recoveryChannel(7, "Radio FIP"), recoveryChannel(8, "Radio FIP HQ")});
    runTask(player().openStream("live", "7", "FIP", "ts", std::nullopt, 0));
    current()->setAudioOnly(true);
    current()->setPosition(1s);
    current()->setPosition(2s);
    run(20s);
    EXPECT_EQ(engines.size(), 1u) << "a stream with no video track never shows a picture";
    EXPECT_EQ(state()->streamId, 7);

    current()->setPlaying(false); // the radio stops by itself
    run(6s);
    EXPECT_EQ(engines.size(), 2u) << "a radio that stops playing is still recovered";

    // a channel whose video track shows no picture is still left
    runTask(player().openStream("live", "7", "FIP", "ts", std::nullopt, 0));
    // Counted after the open has returned, because the open itself may add an engine. Growth from
    // here on is recovery alone, and 8 s is just past the 7 s start-up limit.
    const size_t opened = engines.size();
    run(8s);
    EXPECT_GT(engines.size(), opened);
}

// The engine reports playing as false both for a user's pause and for a stream that dies. What
// differs is who asked: 30 s after togglePlayPause() nothing is reopened, while 6 s after the
// engine stops by itself a second engine exists. Resuming in between must end the pause's
// exemption, or the later stop would go unnoticed.
TEST_F(PlayerRecoveryTest, UserPauseOfLiveNeverCountsAsAStall)
{
    runTask(player().openStream("live", "7", "News", "ts", std::nullopt, 0));
    picture(current());
    run(8s);
    player().togglePlayPause();
    ASSERT_TRUE(waitUntil([&] { return !current()->playing(); }));
    run(30s);
    EXPECT_EQ(engines.size(), 1u);
    player().togglePlayPause();
    ASSERT_TRUE(waitUntil([&] { return current()->playing(); }));
    current()->setPlaying(false); // stops by itself now
    run(6s);
    EXPECT_EQ(engines.size(), 2u);
}

TEST_F(PlayerRecoveryTest, ThreeFailingLiveVariantsFallBackToTheFourth)
{
    catalog->setChannels({recoveryChannel(1, "FR: TF1 FHD"), recoveryChannel(2, "FR: TF1 HD"), recoveryChannel(3, "FR: TF1 SD"), recoveryChannel(4, "FR: TF1 4K")});
    // Must be set before the open, since it runs for each engine as it is made. Indexes 0 to 4
    // refuse: three opens of the first channel and one each of two others. Index 5 is the last
    // remaining variant and succeeds.
    onEngine = [](FakePlaybackEngine &e, int index) {
        if (index < 5)
            e.failNextOpen(QStringLiteral("refused"));
        else
            e.setVideoParams({320, 180, std::nullopt}); // the fourth shows a picture at once
    };
    std::vector<SourceSwitchNotice> notices;
    auto sub = container->listen(sourceSwitchNoticeProvider, [&](const std::optional<SourceSwitchNotice> &n) {
        if (n)
            notices.push_back(*n);
    });
    drive(player().openStream("live", "1", "TF1", "ts", std::nullopt, 0, {.pinLiveSource = true}));
    // Has to cover the whole ladder and also the 4 s the notice stays up, because the last check
    // of this test expects it hidden again.
    run(20s);
    ASSERT_TRUE(state());
    const QList<qint64> opened = openedIds();
    ASSERT_EQ(opened.size(), 6) << "one open and two reopens of the first, then one try of each other";
    EXPECT_EQ(opened.mid(0, 3), (QList<qint64>{1, 1, 1}));
    // Compared as a set, so the order among the other three is left open. With six opens in total,
    // three distinct ids in the last three places also prove that each was tried once.
    EXPECT_EQ(QSet<qint64>(opened.begin() + 3, opened.end()), (QSet<qint64>{2, 3, 4}));
    EXPECT_EQ(state()->streamId, opened.last());
    ASSERT_EQ(notices.size(), 1u) << "only the source that plays is announced";
    EXPECT_EQ(notices[0].reason, SourceSwitchReason::recovery);
    EXPECT_EQ(notices[0].total, 4);
    EXPECT_FALSE(container->read(sourceSwitchNoticeProvider)) << "hidden again after 4 s";
}

// The waits add up to checks at 6, 16, 36 and 66 s, so the loop of 80 s is long enough to see the
// fourth. Shortening it below 66 s would fail the size check before the delays are compared.
TEST_F(PlayerRecoveryTest, OfflineNetworkOnlyWaitsWithGrowingDelays)
{
    runTask(player().openStream("live", "7", "News", "ts", std::nullopt, 0));
    picture(current());
    network = StreamConnectivity::offline;
    current()->emitError("connection lost to http://127.0.0.1:9/live/anna/pw/7.ts");
    std::vector<int> checkTimes;
    for (int s = 0; s < 80; ++s) {
        const int before = checks;
        run(1s, 1s);
        // The second just run is s + 1, so an entry reads as whole seconds since the error, exact
        // because the clock moves 1 s at a time.
        if (checks != before)
            checkTimes.push_back(s + 1);
    }
    EXPECT_EQ(engines.size(), 1u) << "an unreachable network burns no attempts";
    ASSERT_GE(checkTimes.size(), 4u);
    std::string seen;
    for (int t : checkTimes)
        seen += std::to_string(t) + " ";
    SCOPED_TRACE(seen);
    EXPECT_EQ(checkTimes[0], 6) << "the first wait is the rest of the 6 s cool-down, then 10, 20, 30";
    EXPECT_EQ(checkTimes[1] - checkTimes[0], 10);
    EXPECT_EQ(checkTimes[2] - checkTimes[1], 20);
    EXPECT_EQ(checkTimes[3] - checkTimes[2], 30);
}

// One stream to open. The id and extension are used twice, for the open and for the ending of the
// address the reopen must use; the type also becomes the test's name.
struct EarlyLoadErrorCase {
    const char *type;
    const char *id;
    const char *ext;
};

// Joins the parameter to the recovery fixture, so the parameterized test can call GetParam() and
// still use run() and the recorded engines.
class EarlyLoadErrorTest : public PlayerRecoveryTest, public ::testing::WithParamInterface<EarlyLoadErrorCase> {};

// On a busy machine libmpv reports a page it cannot read before the open's caller resumes and
// attaches its watch; the error must still start the recovery, and without waiting for the
// live start-up limit (7 s).
TEST_P(EarlyLoadErrorTest, LoadErrorReportedBeforeTheOpenReturnsStartsTheRecovery)
{
    const EarlyLoadErrorCase c = GetParam();
    // Just the first engine reports the error. The one made by the recovery opens normally, which
    // lets the test end with a playing stream and no failure shown.
    onEngine = [](FakePlaybackEngine &e, int index) {
        if (index == 0)
            e.reportErrorDuringNextOpen(QStringLiteral("Failed to recognize file format."));
    };
    runTask(player().openStream(c.type, c.id, "Title", c.ext, std::nullopt, 0));
    ASSERT_EQ(engines.size(), 1u);
    // Kept well under the 7 s start-up limit: with a longer run the watchdog could reopen the
    // channel and hide that the early error was lost.
    run(3s);
    ASSERT_GE(engines.size(), 2u) << "the source is opened again";
    ASSERT_EQ(current(), engines.back());
    // value(0) gives an empty string if nothing was opened, so a missing open fails the check
    // instead of reading past the list.
    EXPECT_TRUE(current()->calls().filter("open ").value(0).endsWith(QStringLiteral("/%1.%2").arg(c.id, c.ext)));
    EXPECT_TRUE(current()->playing());
    EXPECT_GE(checks, 1);
    EXPECT_FALSE(container->read(playerFailureProvider));
}

// The type serves as the name suffix. GoogleTest needs suffixes that are unique and made of
// letters, digits or underscores, so a second "live" row would need another name.
INSTANTIATE_TEST_SUITE_P(LiveAndFilm, EarlyLoadErrorTest,
                         ::testing::Values(EarlyLoadErrorCase{"live", "7", "ts"}, EarlyLoadErrorCase{"movie", "31", "mp4"}),
                         [](const auto &info) { return std::string(info.param.type); });

// The last position reported is 40 s and playing stays true, so the lack of progress is the one
// sign of trouble. The interruption is shown within 6 s and the film is reopened by 12 s, at 40000
// ms. It is cleared when the new engine has a picture.
TEST_F(PlayerRecoveryTest, FilmThatStallsResumesWhereItStopped)
{
    runTask(player().openStream("movie", "31", "Film", "mp4", std::nullopt, 0));
    current()->setDuration(600s);
    picture(current());
    for (int s = 1; s <= 40; ++s) {
        current()->setPosition(std::chrono::seconds(s));
        run(1s, 1s);
    }
    // playing, but the position stands still
    run(6s);
    EXPECT_TRUE(container->read(vodInterruptionProvider).active);
    run(6s);
    ASSERT_EQ(engines.size(), 2u);
    EXPECT_TRUE(current()->calls().filter("open ").value(0).endsWith("start=40000ms"));
    picture(current());
    EXPECT_FALSE(container->read(vodInterruptionProvider).active);
}

TEST_F(PlayerRecoveryTest, FailedReopenMovesDownTheLadderAndKeepsThePosition)
{
    runTask(player().openStream("movie", "31", "Film", "mp4", std::nullopt, 0));
    current()->setDuration(600s);
    picture(current());
    for (int s = 1; s <= 20; ++s) {
        current()->setPosition(std::chrono::seconds(s));
        run(1s, 1s);
    }
    // Installed after the first open, so the original engine plays normally and each later one
    // refuses.
    onEngine = [](FakePlaybackEngine &e, int) { e.failNextOpen(QStringLiteral("refused")); };
    current()->setPlaying(false); // a false end 580 s before the end
    run(12s);
    ASSERT_GE(engines.size(), 3u) << "a failed reopen is not taken for success: the next attempt follows";
    // Starts at 1 to leave out the original open. The refused engines never reported a position,
    // yet each attempt still has to start at 20000 ms, so the position must survive from the
    // engine that played.
    for (std::size_t i = 1; i < engines.size(); ++i)
        if (engines[i])
            EXPECT_TRUE(engines[i]->calls().filter("open ").value(0).endsWith("start=20000ms")) << i;
    EXPECT_TRUE(container->read(playerFailureProvider)) << "without another source the player gives up visibly";
}

// With the network offline, time passes in checks and not in opens. Gaps between checks are
// compared, not their absolute times, so the test does not depend on how long the stop takes to be
// noticed.
TEST_F(PlayerRecoveryTest, FilmWhoseHostDoesNotAnswerWaitsWithoutBurningReopens)
{
    runTask(player().openStream("movie", "31", "Film", "mp4", std::nullopt, 0));
    current()->setDuration(600s);
    picture(current());
    for (int s = 1; s <= 20; ++s) {
        current()->setPosition(std::chrono::seconds(s));
        run(1s, 1s);
    }
    network = StreamConnectivity::offline;
    checks = 0;
    current()->setPlaying(false); // cut 580 s before the end
    std::vector<int> checkTimes;
    for (int s = 0; s < 60; ++s) {
        const int before = checks;
        run(1s, 1s);
        if (checks != before)
            checkTimes.push_back(s + 1);
    }
    EXPECT_EQ(engines.size(), 1u) << "waiting for the network opens nothing";
    EXPECT_TRUE(container->read(vodInterruptionProvider).active);
    ASSERT_GE(checkTimes.size(), 3u);
    EXPECT_EQ(checkTimes[1] - checkTimes[0], 6) << "5 s, stretched to the 6 s cool-down";
    EXPECT_EQ(checkTimes[2] - checkTimes[1], 10);

    network = StreamConnectivity::online;
    run(25s, 1s);
    ASSERT_EQ(engines.size(), 2u) << "once the host answers, the film reopens";
    // The position from before the cut has to outlast the minute of waiting.
    EXPECT_TRUE(current()->calls().filter("open ").value(0).endsWith("start=20000ms"));
}

TEST_F(PlayerRecoveryTest, SecondRebufferWithinAMinuteSuggestsALighterVersionOnce)
{
    auto film = [](qint64 id, QString name) {
        Movie m;
        m.streamId = id;
        m.name = std::move(name);
        m.containerExtension = QStringLiteral("mkv");
        // Both films carry the same id and title, which makes them versions of one film; the names
        // differ in quality.
        m.tmdbId = 949;
        return m;
    };
    catalog = std::make_shared<FixedPlayerCatalog>(std::nullopt, QList<Movie>{film(201, "Heat (1995) 4K"), film(202, "Heat (1995) 1080p")});
    // The container is rebuilt after the catalogue is replaced and before anything is opened, so
    // the player reads the two films and not the fixture's own catalogue.
    makeContainer();
    runTask(player().openStream("movie", "201", "Heat", "mkv", std::nullopt, 0));
    picture(current());
    current()->setPosition(1s);
    run(3s);
    ASSERT_EQ(state()->sourceOptions.size(), 2) << "the film's versions are listed once it plays";
    auto notice = [&] { return container->read(sourceSwitchNoticeProvider); };

    current()->setRebuffering(true);
    current()->setRebuffering(false);
    EXPECT_FALSE(notice()) << "one rebuffer is not a pattern";
    run(20s);
    // Comes 20 s after the first, inside the minute. The notice is expected as this rebuffer
    // begins, before it has ended.
    current()->setRebuffering(true);
    ASSERT_TRUE(notice());
    EXPECT_EQ(notice()->reason, SourceSwitchReason::stallingSource);
    EXPECT_EQ(state()->streamId, 201) << "the source is not changed";
    current()->setRebuffering(false);
    run(9s);
    EXPECT_FALSE(notice()) << "shown for 8 s";
    // This third rebuffer follows 9 s after the second, so it would chain as well. The absence of
    // a notice is due to the one already given for this source.
    current()->setRebuffering(true);
    EXPECT_FALSE(notice()) << "once per source";
}

// The time limit is inclusive: 60000 ms apart counts, 61000 ms does not. For the ranks, the first
// argument is the playing source and the list holds the others, with 0 for unknown. An unknown
// current rank offers nothing, an equal rank is not lighter, and an unknown other counts against
// 400 but not against 300.
TEST(StallingSource, LighterMeansALowerKnownRankOrAnUnknownOneUnder4k)
{
    fw::ScopedFakeClock clock;
    VodStallChain chain(*clock);
    EXPECT_FALSE(chain.onStall());
    clock->advance(fw::Millis(60000));
    EXPECT_TRUE(chain.onStall()) << "60 s apart still chains";
    clock->advance(fw::Millis(61000));
    EXPECT_FALSE(chain.onStall());
    EXPECT_FALSE(offersLighterSource(0, {100}));
    EXPECT_TRUE(offersLighterSource(300, {200}));
    EXPECT_FALSE(offersLighterSource(300, {300, 0}));
    EXPECT_TRUE(offersLighterSource(400, {0}));
    EXPECT_FALSE(offersLighterSource(200, {}));
}

TEST(DeviceFit, SourceBeyondTheDeviceIsMarkedAndRankedDown)
{
    const QList<StreamItem> channels{recoveryChannel(1, "FR: TF1 4K"), recoveryChannel(2, "FR: TF1 HD")};
    const DevicePlaybackCaps limited{300, 300};
    // The 4K channel is both first in the list and the one asked for, so its move to second place
    // comes from the device limits. It is ranked down but not dropped, which the size check
    // confirms.
    const auto ordered = sortedLiveVariantsForPlayback(channels, 1, CatalogProfilePreferences{}, limited);
    ASSERT_EQ(ordered.size(), 2);
    EXPECT_EQ(ordered[0].streamId, 2) << "the 4K variant goes after the one this device decodes";
    const XtreamService service(nullptr, Credential::fromXtreamInput("http://127.0.0.1:9", "anna", "pw"));
    EXPECT_TRUE(livePlaybackOption(limited, "ts", service, channels[0]).beyondDevice);
    EXPECT_FALSE(livePlaybackOption(limited, "ts", service, channels[1]).beyondDevice);
    EXPECT_FALSE(livePlaybackOption(DevicePlaybackCaps{}, "ts", service, channels[0]).beyondDevice) << "no known limit";
}
