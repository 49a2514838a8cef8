/*
 * Runs the player's cast side end to end: a film or channel opens on a fake engine, the cast
 * notifier connects a real session to a fake receiver on the local host, and the view models, key
 * handling and progress bar act on whichever of the two is playing. While a cast runs the local
 * engine is held paused, and stopping hands playback back to it or to a new engine. Receiver
 * requests arrive through the event loop and are waited for, while gathered seeks and progress
 * polls also need the fake clock moved.
 */
#include "core/cast/cast_notifier.h"
#include "core/cast/cast_session.h"
#include "fake_cast_receiver.h"
#include "features/player/player_cast_view_model.h"
#include "features/player/player_chrome.h"
#include "features/player/player_feedback.h"
#include "features/player/player_view_model.h"
#include "player_notifier_test_access.h"
#include "features/player/vod_bar_model.h"
#include "shared/toast_service.h"
#include "player_fixture.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

using namespace tavoro;
using namespace std::chrono_literals;
using tavoro::testing::runTask;
using tavoro::testing::waitUntil;

namespace {

// The player's cast side against the fake receiver over a real Cast session.
class PlayerCastTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        // The override has to be in the list before the base SetUp runs, so that the container is
        // made with it. Each session gets timings of at most a second, which keeps a failing step
        // shorter than the waits in the tests.
        extraOverrides.push_back(cast::castSessionFactoryProvider.overrideWithValue(cast::CastSessionFactory([] {
            auto session = std::make_unique<cast::CastSession>(cast::CastSessionTimings{
                .statusBeforeLaunch = 300ms, .afterStoppingOldApp = 50ms, .launch = 1s, .mediaReady = 300ms, .loadResult = 1s});
            session->startTranscode = {}; // no FFmpeg: the plain attempts only
            return session;
        })));
        PlayerFixture::SetUp();
    }
    cast::CastNotifier &casts() { return container->read(cast::castProvider.notifier()); }
    // Builds the arguments a player screen is opened with; the title is the same for films and
    // channels because no test here depends on it.
    static PlayerRouteArguments route(const char *type, const char *id, const char *ext)
    {
        PlayerRouteArguments a;
        a.type = QString::fromLatin1(type);
        a.id = QString::fromLatin1(id);
        a.extension = QString::fromLatin1(ext);
        a.title = QStringLiteral("Heat");
        return a;
    }
    // Reads the port from the running receiver, so no fixed port is needed.
    cast::CastDevice tv() const { return {.name = QStringLiteral("Living room"), .host = QStringLiteral("127.0.0.1"), .port = receiver.port()}; }

    fakes::FakeCastReceiver receiver;
};

TEST_F(PlayerCastTest, ThePickerGetsTheStreamAndWhereTheFilmIsButALiveChannelStartsAtTheEdge)
{
    PlayerCastViewModel vm(*container);
    EXPECT_TRUE(vm.pickerArguments().isEmpty()) << "nothing plays: nothing to cast";

    runTask(player().openStream("movie", "42", "Heat", "mp4", QStringLiteral("http://img/h.jpg"), 0));
    // 95 s has to come out as 95000 ms in the picker arguments.
    current()->setPosition(std::chrono::seconds(95));
    QVariantMap args = vm.pickerArguments();
    EXPECT_EQ(args.value(QStringLiteral("streamUrl")), urlOf(QStringLiteral("movie"), 42, QStringLiteral("mp4")));
    EXPECT_EQ(args.value(QStringLiteral("mediaTitle")), QStringLiteral("Heat"));
    EXPECT_EQ(args.value(QStringLiteral("posterUrl")), QStringLiteral("http://img/h.jpg"));
    EXPECT_EQ(args.value(QStringLiteral("startPositionMs")).toLongLong(), 95000);

    runTask(player().openStream("live", "7", "Arte", "ts", std::nullopt, 0));
    // The channel has a position of 30 s too, which must not be passed on: a live cast starts at
    // 0.
    current()->setPosition(std::chrono::seconds(30));
    args = vm.pickerArguments();
    EXPECT_EQ(args.value(QStringLiteral("streamUrl")), urlOf(QStringLiteral("live"), 7, QStringLiteral("ts")));
    EXPECT_EQ(args.value(QStringLiteral("startPositionMs")).toLongLong(), 0);
}

TEST_F(PlayerCastTest, CastingHoldsTheLocalEngineAndStoppingHandsPlaybackBack)
{
    runTask(player().openStream("movie", "42", "Heat", "mp4", std::nullopt, 0));
    FakePlaybackEngine *engine = current();
    ASSERT_NE(engine, nullptr);
    // Playing before the cast starts, so that the hold has something to pause and the end of the
    // cast something to resume.
    engine->setPlaying(true);
    PlayerCastViewModel vm(*container);
    QSignalSpy changed(&vm, &PlayerCastViewModel::stateChanged);
    EXPECT_FALSE(vm.stopMode());

    runTask(casts().connectAndCast(tv(), {.streamUrl = urlOf(QStringLiteral("movie"), 42, QStringLiteral("mp4")), .title = QStringLiteral("Heat")}));
    ASSERT_TRUE(vm.casting()) << container->read(cast::castProvider).error.value_or(QString()).toStdString();
    EXPECT_TRUE(vm.stopMode());
    EXPECT_EQ(vm.deviceName(), QStringLiteral("Living room"));
    EXPECT_GT(changed.count(), 0);
    EXPECT_FALSE(engine->playing()) << "the television plays; the window is held";

    // anything that restarts the local engine during the cast is paused again
    engine->setPlaying(true);
    EXPECT_FALSE(engine->playing());

    // Goes to the television: the receiver's state changes, while the window's engine remains
    // held.
    vm.togglePlayPause();
    ASSERT_TRUE(waitUntil([&] { return receiver.playerState() == QLatin1String("PAUSED"); }));
    vm.seekToMs(1800000);
    // seeks are gathered for a moment before one goes out
    ASSERT_TRUE(waitUntil([&] {
        // The gathering delay runs on the fake clock, so the condition itself has to advance it;
        // otherwise the seek would not leave. The view model counts in milliseconds and the
        // receiver in seconds, hence 1800000 against 1800.0.
        clock->advance(100ms);
        return receiver.currentTime() == 1800.0;
    }, 3s));

    vm.stopCasting();
    ASSERT_TRUE(waitUntil([&] { return !vm.casting(); }));
    EXPECT_FALSE(vm.stopMode());
    EXPECT_TRUE(waitUntil([&] { return receiver.requestTypes().contains(QStringLiteral("STOP")); }));
    // Resuming is checked where the cast state asks for it. The lines after it hold either way: an
    // engine set to play stays playing.
    if (container->read(cast::castProvider).resumeLocalPlayback)
        EXPECT_TRUE(waitUntil([&] { return engine->playing(); })) << "the window takes the stream back";
    engine->setPlaying(true);
    EXPECT_TRUE(engine->playing()) << "no hold once the cast is over";
}

TEST_F(PlayerCastTest, WhileCastingTheKeysAndTheBarDriveTheTelevision)
{
    runTask(player().openStream("movie", "42", "Heat", "mp4", std::nullopt, 0));
    PlayerCastViewModel vm(*container);
    PlayerChrome chrome;
    // The key handling gets its cast model as a property holding a pointer, so the view model has
    // to outlive its use there.
    chrome.setProperty("cast", QVariant::fromValue(&vm));
    VodBarModel bar;
    // The bar and the keys share one view model, which is why their positions can be compared
    // directly below.
    bar.setCast(&vm);
    // The toast service is shared across the process, so a toast left from elsewhere has to go
    // before the text is checked.
    ToastService::instance()->clear();

    runTask(casts().connectAndCast(tv(), {.streamUrl = urlOf(QStringLiteral("movie"), 42, QStringLiteral("mp4")), .title = QStringLiteral("Heat"),
                                          .startPosition = 60s}));
    ASSERT_TRUE(vm.casting());
    EXPECT_EQ(ToastService::instance()->text(), QStringLiteral("Casting to Living room"));
    EXPECT_FALSE(ToastService::instance()->danger());
    // the progress poll brings the television's length
    ASSERT_TRUE(waitUntil([&] {
        // The length comes with a poll that is timed by the fake clock. Until it arrives the
        // duration is 0, and the scrub below needs it.
        clock->advance(200ms);
        return vm.durationMs() > 0;
    }, 5s));
    EXPECT_EQ(bar.durationMs(), 5400000);
    // A lower bound, because the television may have played on from the 60 s it was started at.
    EXPECT_GE(vm.positionMs(), 60000);
    EXPECT_EQ(bar.positionMs(), vm.positionMs()) << "the bar shows where the television is, not the window";

    EXPECT_TRUE(chrome.handleKey(Qt::Key_Space));
    ASSERT_TRUE(waitUntil([&] { return receiver.playerState() == QLatin1String("PAUSED"); })) << "space pauses the television";
    // Read after the pause has arrived, so the position does not run on between this line and the
    // comparison.
    const qint64 before = vm.positionMs();
    EXPECT_TRUE(chrome.handleKey(Qt::Key_Right));
    // The new position is there at once, before the television has answered the seek.
    EXPECT_EQ(vm.positionMs(), before + std::chrono::milliseconds(container->read(skipDurationProvider)).count());
    EXPECT_TRUE(container->read(seekFeedbackProvider).has_value()) << "the skip shows the seek feedback";
    EXPECT_TRUE(current() && !current()->playing()) << "the local engine stays held";

    bar.dragStart(0.5);
    // Half of 5400000 ms is 2700000 ms, which the receiver has to report as 2700 s.
    bar.dragEnd(0.5);
    EXPECT_EQ(vm.positionMs(), 2700000);
    ASSERT_TRUE(waitUntil([&] {
        clock->advance(100ms);
        return receiver.currentTime() == 2700.0;
    }, 3s)) << "a scrub seeks the television";
}

TEST_F(PlayerCastTest, AFailedCastShowsItsTextWithTheDiagnosticsBehindDetails)
{
    runTask(player().openStream("movie", "42", "Heat", "mp4", std::nullopt, 0));
    PlayerCastViewModel vm(*container);
    ToastService::instance()->clear();
    // Listening on port 0 lets the system pick a free port. Closing the server again leaves a port
    // that nothing listens on, so the connection fails without a made-up port number.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 deadPort = closed.serverPort();
    closed.close();
    runTask(casts().connectAndCast({.name = QStringLiteral("Gone"), .host = QStringLiteral("127.0.0.1"), .port = deadPort},
                                   {.streamUrl = urlOf(QStringLiteral("movie"), 42, QStringLiteral("mp4")), .title = QStringLiteral("Heat")}));
    EXPECT_FALSE(vm.casting());
    ASSERT_TRUE(ToastService::instance()->showing());
    // Compares the beginning alone, since the port that follows differs from run to run.
    EXPECT_TRUE(ToastService::instance()->text().startsWith(QStringLiteral("Could not connect to 127.0.0.1:")))
        << ToastService::instance()->text().toStdString();
    EXPECT_FALSE(ToastService::instance()->actionText().isEmpty()) << "the session's log is one tap away";
    EXPECT_TRUE(ToastService::instance()->danger()) << "a failure shows on the danger colour";
    // Leaves no failure toast behind in the shared service.
    ToastService::instance()->clear();
}

// Leaving the player: the cast goes with it, so no television plays on unseen and the next
// channel plays in the window; a re-cast under way at that moment is left alone.
TEST_F(PlayerCastTest, LeavingThePlayerEndsTheCastAndTheNextChannelPlaysHere)
{
    // Held by pointer so the test decides when the screen is destroyed, separately from closing
    // it.
    auto screen = std::make_unique<PlayerViewModel>(*container);
    screen->open(route("movie", "42", "mp4"));
    ASSERT_TRUE(waitUntil([&] { return !screen->opening() && current(); }));
    runTask(casts().connectAndCast(tv(), {.streamUrl = urlOf(QStringLiteral("movie"), 42, QStringLiteral("mp4")), .title = QStringLiteral("Heat")}));
    ASSERT_TRUE(container->read(cast::castProvider).casting);
    // Rules out an earlier STOP, so the one found after leaving must come from leaving.
    ASSERT_FALSE(receiver.requestTypes().contains(QStringLiteral("STOP")));

    screen->close();
    // The screen is gone before the receiver has been told to stop. Ending the cast therefore must
    // not depend on the screen living on.
    screen.reset();
    EXPECT_TRUE(waitUntil([&] { return receiver.requestTypes().contains(QStringLiteral("STOP")); })) << "the television stops the film";
    EXPECT_TRUE(waitUntil([&] { return !casts().isActive(); })) << "and the session lets go of the device";

    PlayerViewModel next(*container);
    PlayerCastViewModel castOfNext(*container);
    next.open(route("live", "7", "ts"));
    ASSERT_TRUE(waitUntil([&] { return !next.opening() && current(); }));
    // A hold left over from the old cast would pause this engine again at once.
    current()->setPlaying(true);
    EXPECT_FALSE(castOfNext.casting());
    EXPECT_TRUE(current()->playing()) << "the next channel is not held for a television";
}

TEST_F(PlayerCastTest, ARecastUnderWayWhenThePlayerIsLeftIsNotCut)
{
    auto screen = std::make_unique<PlayerViewModel>(*container);
    screen->open(route("movie", "42", "mp4"));
    ASSERT_TRUE(waitUntil([&] { return !screen->opening() && current(); }));
    runTask(casts().connectAndCast(tv(), {.streamUrl = urlOf(QStringLiteral("movie"), 42, QStringLiteral("mp4")), .title = QStringLiteral("Heat")}));
    ASSERT_TRUE(container->read(cast::castProvider).casting);

    // another source of the film, cast while the screen goes
    const QString otherSource = urlOf(QStringLiteral("movie"), 43, QStringLiteral("mp4"));
    bool recast = false;
    // The coroutine takes what it needs as parameters instead of captures: the lambda is a
    // temporary and is gone after this statement, while the coroutine may still be suspended. The
    // address is copied into its frame, and the flag is a reference to a local of the test.
    [](cast::CastNotifier &c, QString url, bool &done) -> QCoro::Task<> {
        co_await c.recast({.streamUrl = url, .title = QStringLiteral("Heat")});
        done = true;
    }(casts(), otherSource, recast);
    // The call has run up to its first suspension, so the re-cast is already marked as under way
    // when the screen closes.
    ASSERT_TRUE(casts().isRecasting());
    screen->close();
    screen.reset();
    // Has to finish before the test returns, because the coroutine still writes to the local flag.
    ASSERT_TRUE(waitUntil([&] { return recast; }));
    // Gives a wrongly sent stop time to arrive. Checking straight away could pass before the harm
    // shows.
    QTest::qWait(300);
    EXPECT_TRUE(container->read(cast::castProvider).casting) << container->read(cast::castProvider).error.value_or(QString()).toStdString();
    EXPECT_TRUE(casts().isActive());
    EXPECT_EQ(receiver.playerState(), QStringLiteral("PLAYING")) << "the other source plays on the television";
    QString lastLoad;
    // Each LOAD overwrites the one before, so the last one remains: what the television was
    // finally told to play.
    for (const auto &r : receiver.requests())
        if (r.type() == QLatin1String("LOAD"))
            lastLoad = r.payload.value(QStringLiteral("media")).toMap().value(QStringLiteral("contentId")).toString();
    EXPECT_EQ(lastLoad, otherSource);
}

// Stop casting hands the item back to the window without a retry: a film goes on where the
// television was, a live channel comes back at its live edge, and a film that recovery gave
// up on while it was held opens again at the television's position.
TEST_F(PlayerCastTest, StoppingTheCastGoesOnWhereTheTelevisionWas)
{
    runTask(player().openStream("movie", "42", "Heat", "mp4", std::nullopt, 0));
    FakePlaybackEngine *engine = current();
    ASSERT_NE(engine, nullptr);
    engine->setDuration(std::chrono::seconds(5400));
    // The window stands at 95 s and the television is moved to 1800 s, so the position at the end
    // tells which of the two was taken.
    engine->setPosition(std::chrono::seconds(95));
    engine->setPlaying(true);
    PlayerCastViewModel vm(*container);
    runTask(casts().connectAndCast(tv(), {.streamUrl = urlOf(QStringLiteral("movie"), 42, QStringLiteral("mp4")), .title = QStringLiteral("Heat"),
                                          .startPosition = 95s}));
    ASSERT_TRUE(vm.casting());
    vm.seekToMs(1800000);
    ASSERT_TRUE(waitUntil([&] {
        clock->advance(100ms);
        return receiver.currentTime() == 1800.0;
    }, 3s));
    // Drops the calls made before the cast ended, so the failure messages below list just what the
    // handover did.
    engine->clearCalls();

    vm.stopCasting();
    ASSERT_TRUE(waitUntil([&] { return !vm.casting(); }));
    ASSERT_TRUE(waitUntil([&] { return engine->playing(); })) << engine->calls().join(QStringLiteral(", ")).toStdString();
    // Going on in the same engine means the film was sought, not opened again; the channel in the
    // next test needs a new engine instead.
    EXPECT_EQ(current(), engine) << "the film goes on in the same engine";
    EXPECT_EQ(engine->position(), std::chrono::seconds(1800)) << engine->calls().join(QStringLiteral(", ")).toStdString();
}

TEST_F(PlayerCastTest, StoppingTheCastOfALiveChannelComesBackAtTheLiveEdge)
{
    runTask(player().openStream("live", "7", "Arte", "ts", std::nullopt, 0));
    FakePlaybackEngine *held = current();
    ASSERT_NE(held, nullptr);
    held->setPlaying(true);
    PlayerCastViewModel vm(*container);
    // the television gets an HLS address it takes as it is (a live one would need FFmpeg here)
    runTask(casts().connectAndCast(tv(), {.streamUrl = QStringLiteral("http://127.0.0.1:9/hls/7/index.m3u8"), .title = QStringLiteral("Arte")}));
    ASSERT_TRUE(vm.casting()) << container->read(cast::castProvider).error.value_or(QString()).toStdString();
    ASSERT_FALSE(held->playing());
    // Counted after the cast is up, so the comparison below notices engines opened by stopping it.
    const size_t enginesBefore = engines.size();

    vm.stopCasting();
    ASSERT_TRUE(waitUntil([&] { return !vm.casting(); }));
    ASSERT_TRUE(waitUntil([&] { return engines.size() > enginesBefore && current() && current() != held; }))
        << "the paused stream is minutes behind: the channel's source opens again";
    EXPECT_EQ(state()->streamId, 7);
    // The list is searched for the complete call text. An open with a start position would have a
    // suffix and not match, so this also shows that the channel opens without one.
    EXPECT_TRUE(current()->calls().contains(QStringLiteral("open ") + urlOf(QStringLiteral("live"), 7, QStringLiteral("ts"))))
        << current()->calls().join(QStringLiteral(", ")).toStdString();
    current()->setPlaying(true);
    EXPECT_TRUE(current()->playing()) << "and is not held";
}

TEST_F(PlayerCastTest, AFilmGivenUpWhileHeldOpensAgainAtTheTelevisionsPosition)
{
    PlayerViewModel screen(*container);
    PlayerCastViewModel vm(*container);
    screen.open(route("movie", "42", "mp4"));
    ASSERT_TRUE(waitUntil([&] { return !screen.opening() && current(); }));
    runTask(casts().connectAndCast(tv(), {.streamUrl = urlOf(QStringLiteral("movie"), 42, QStringLiteral("mp4")), .title = QStringLiteral("Heat"),
                                          .startPosition = 600s}));
    ASSERT_TRUE(vm.casting());
    // recovery gives up on the engine held during the cast
    container->read(playerFailureProvider.notifier()).set(PlayerFailure{.type = QStringLiteral("movie"), .streamId = 42, .message = QStringLiteral("Playback failed")});
    // The failure is set by hand rather than reached through retries; this confirms that the
    // screen has taken it as its error before the cast is stopped.
    ASSERT_FALSE(screen.errorKey().isEmpty());
    const size_t enginesBefore = engines.size();

    vm.stopCasting();
    // A new engine alone is not enough: the error is read once the screen has finished opening.
    ASSERT_TRUE(waitUntil([&] { return engines.size() > enginesBefore && !screen.opening(); }));
    EXPECT_TRUE(screen.errorKey().isEmpty()) << "no retry asked for";
    ASSERT_NE(current(), nullptr);
    // The television was started at 600 s, which the engine's call has to carry as 600000 ms.
    EXPECT_TRUE(current()->calls().contains(QStringLiteral("open ") + urlOf(QStringLiteral("movie"), 42, QStringLiteral("mp4")) + QStringLiteral(" start=600000ms")))
        << current()->calls().join(QStringLiteral(", ")).toStdString();
}

// The source menu while casting: the television follows the switch from where it is, and the
// window's new engine stays held.
TEST_F(PlayerCastTest, ASourceSwitchWhileCastingCastsTheNewSourceFromWhereTheTelevisionIs)
{
    PlayerViewModel screen(*container);
    PlayerCastViewModel vm(*container);
    runTask(player().openStream("movie", "7", "Film", "mp4", std::nullopt, 0));
    // The opened film has one source of its own, so a second is made by copying it and changing id
    // and address. Publishing the state with both, index 0 selected, gives the source menu
    // something to switch to.
    const PlaybackSourceOption a = state()->sourceOptions[0];
    PlaybackSourceOption b = a;
    b.streamId = 8;
    b.url = urlOf(QStringLiteral("movie"), 8, QStringLiteral("mp4"));
    PlayerNotifierTestAccess::publish(player(), state()->copyWith({a, b}, 0));
    current()->setDuration(5400s);
    // The window stays at 600 s while the television is moved to 1200 s below, so the start of the
    // new load shows whose position was used.
    current()->setPosition(600s);
    runTask(casts().connectAndCast(tv(), {.streamUrl = urlOf(QStringLiteral("movie"), 7, QStringLiteral("mp4")), .title = QStringLiteral("Film"),
                                          .startPosition = 600s}));
    ASSERT_TRUE(vm.casting());
    vm.seekToMs(1200000);
    ASSERT_TRUE(waitUntil([&] {
        clock->advance(100ms);
        return receiver.currentTime() == 1200.0;
    }, 3s));
    FakePlaybackEngine *before = current();

    screen.sources()->switchSource(8);
    // The first LOAD belongs to the original cast and the second to the switch.
    ASSERT_TRUE(waitUntil([&] { return receiver.requestTypes().count(QStringLiteral("LOAD")) == 2; }, 5s));
    // Both conditions are needed: casting may still be reported for the old source while the
    // re-cast is under way.
    ASSERT_TRUE(waitUntil([&] { return vm.casting() && !casts().isRecasting(); }, 5s))
        << container->read(cast::castProvider).error.value_or(QString()).toStdString();
    EXPECT_EQ(state()->streamId, 8);
    // Ends up as the last LOAD received, the one for the new source.
    fakes::FakeCastRequest load;
    for (const auto &r : receiver.requests())
        if (r.type() == QLatin1String("LOAD"))
            load = r;
    EXPECT_EQ(load.payload.value(QStringLiteral("media")).toMap().value(QStringLiteral("contentId")).toString(), b.url);
    EXPECT_EQ(load.payload.value(QStringLiteral("currentTime")).toDouble(), 1200.0) << "the television goes on where it was";
    // The switch must have replaced the engine, or the hold checked below would be the old
    // engine's and prove nothing about the new one.
    ASSERT_NE(current(), before);
    current()->setPlaying(true);
    EXPECT_FALSE(current()->playing()) << "the window's new source is held while the television plays";
}

} // namespace
