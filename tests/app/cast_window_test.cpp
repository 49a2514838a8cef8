// Casting and sending on the demo stack in the app's own window: the fake television is found by
// its address (as `make run` tells the app), a film is cast to it from the player, the window
// shows the television's state and the keys drive it, stopping the cast plays on in the window
// where the television was, and leaving the player ends the cast; then the film is sent to
// another device of the account and the flight shows. Screenshots dark and light, English and
// Arabic.
#include "app_window_test.h"
#include "core/cast/cast_discovery.h"
#include "core/cast/cast_notifier.h"
#include "core/prefs/appearance_preferences.h"
#include "fake_cast_receiver.h"
#include "fake_ssdp_device.h"
#include "fake_xtream_panel.h"
#include "features/player/player_notifier.h"
#include "shared/dialog_service.h"
#include "shared/toast_service.h"
#include "test_support.h"

#include <QJsonObject>
#include <QQuickItem>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

// Runs the app's real window against a fake television made of two parts: tv answers discovery and
// receiver takes the cast commands. The tests act through the player's buttons and keys, or call
// the cast notifier directly where the picker is not the subject, and then compare both ends: the
// cast provider's state in the app and the requests the receiver recorded. Most steps finish
// asynchronously, so they are polled with waitUntil and a limit instead of being read at once.
class CastAppWindow : public AppWindowTest {
protected:
    void SetUp() override
    {
        // Has the form host:discovery port:cast port, with the ports the two fakes got for
        // themselves. It must be in the environment before the window opens and the app starts
        // looking.
        qputenv(cast::castconfig::kDiscoveryTargetsVariable,
                QStringLiteral("127.0.0.1:%1:%2").arg(tv.ssdpPort()).arg(receiver.port()).toUtf8());
        seedDemoAccount();
        // An ASSERT inside a helper leaves just that helper; this wrapper makes SetUp stop as
        // well.
        ASSERT_NO_FATAL_FAILURE(openWindow(QStringLiteral("cast-app")));
        ASSERT_NO_FATAL_FAILURE(signInAndOpenProfile(QStringLiteral("Anna")));
    }
    void TearDown() override
    {
        // The cast ends first, while the session and the receiver both still exist. The session
        // and the router are checked because TearDown also runs after a SetUp that stopped
        // halfway.
        if (app.session)
            runTask(cells().read(cast::castProvider.notifier()).disconnect());
        if (router && router->path().startsWith(u"/player/"))
            key(Qt::Key_Escape);
        // The environment belongs to the whole process, so without this the address would reach
        // tests that run later.
        qunsetenv(cast::castconfig::kDiscoveryTargetsVariable);
        AppWindowTest::TearDown();
    }
    // The same receiver that discovery leads to, for tests that cast without going through the
    // picker.
    cast::CastDevice demoTv() const
    {
        return {.name = QStringLiteral("Demo TV"), .host = QStringLiteral("127.0.0.1"), .port = receiver.port()};
    }
    void showChrome()
    {
        QObject *chrome = item(QStringLiteral("playerScreen"))->property("chrome").value<QObject *>();
        ASSERT_TRUE(chrome);
        QMetaObject::invokeMethod(chrome, "showControlsBriefly");
        // Gives the controls time to appear before a screenshot. Nothing holds them open, so
        // clicks go through clickInChrome instead.
        QTest::qWait(300);
    }
    // Clicks a control of the chrome while the chrome takes input: on a busy machine the chrome
    // may have hidden itself again (it does so three seconds after it showed) before a click
    // lands, and the click then falls on the picture. The check and the click happen in one turn.
    void clickInChrome(const QString &name)
    {
        QObject *chrome = item(QStringLiteral("playerScreen"))->property("chrome").value<QObject *>();
        ASSERT_TRUE(chrome);
        QQuickItem *target = nullptr;
        // Each try looks the control up again, since the item may have been replaced meanwhile,
        // and brings hidden controls back. It passes when the control exists, is enabled and the
        // chrome is visible, all in the same try.
        ASSERT_TRUE(waitUntil([&] {
            if (!chrome->property("controlsVisible").toBool())
                QMetaObject::invokeMethod(chrome, "showControlsBriefly");
            target = item(name);
            return target && target->property("enabled").toBool() && chrome->property("controlsVisible").toBool();
        }, 10s)) << name.toStdString();
        click(target);
    }
    // dark and light, English and Arabic, at the window's size
    void shootFour(const QString &name)
    {
        auto &mode = cells().read(appAppearanceModeProvider.notifier());
        for (const char *lang : {"english", "arabic"}) {
            setLanguage(QString::fromLatin1(lang));
            for (AppAppearanceMode m : {AppAppearanceMode::dark, AppAppearanceMode::light}) {
                mode.setMode(m);
                // The dark English picture of "casting-demo-tv" becomes "casting-demo-tv-dark",
                // the light Arabic one "casting-demo-tv-light-arabic".
                shoot(name + (m == AppAppearanceMode::dark ? QStringLiteral("-dark") : QStringLiteral("-light"))
                      + (QLatin1String(lang) == QLatin1String("arabic") ? QStringLiteral("-arabic") : QString()));
            }
        }
        // Back to English and dark, which the steps after a series of shots start from.
        setLanguage(QStringLiteral("english"));
        mode.setMode(AppAppearanceMode::dark);
    }

    // Members exist before SetUp runs, so their ports are known when the discovery address is put
    // together, and they outlive TearDown, which still has to disconnect.
    fakes::FakeCastReceiver receiver;
    fakes::FakeSsdpDevice tv{QStringLiteral("Demo TV")};
};

TEST_F(CastAppWindow, AFilmIsCastToTheDemoTelevisionAndTheWindowFollowsIt)
{
    router->go(QStringLiteral("/player/movie/201?ext=mp4&title=Heat"));
    ASSERT_NE(waitForItem(QStringLiteral("playerScreen")), nullptr);
    // The button can be there before it is usable, so its enabled state is awaited too.
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *b = item(QStringLiteral("playerCastButton"));
        return b && b->property("enabled").toBool();
    }, 30s));
    clickInChrome(QStringLiteral("playerCastButton"));
    QQuickItem *row = waitForItem(QStringLiteral("castDevice_0"), 20s);
    ASSERT_TRUE(row) << "discovery finds the television by its address";
    EXPECT_EQ(row->property("title").toString(), QStringLiteral("Demo TV"));
    shoot(QStringLiteral("cast-picker-demo-tv"));
    click(row);

    // On a timeout the message carries the provider's own error, if it has one.
    ASSERT_TRUE(waitUntil([&] { return cells().read(cast::castProvider).casting; }, 30s))
        << cells().read(cast::castProvider).error.value_or(QString()).toStdString();
    // The app's state alone would not prove that the film arrived; these two look at the
    // television's side.
    EXPECT_TRUE(receiver.requestTypes().contains(QStringLiteral("LOAD")));
    EXPECT_EQ(receiver.playerState(), QStringLiteral("PLAYING"));
    ASSERT_NE(waitForItem(QStringLiteral("playerCastingLayer")), nullptr);
    EXPECT_TRUE(item(QStringLiteral("playerCastingCaption"))->property("text").toString().contains(QStringLiteral("Demo TV")));
    showChrome();
    shootFour(QStringLiteral("casting-demo-tv"));

    // the picker gave the focus back to the cast button; the video area takes the keys
    item(QStringLiteral("playerGestures"))->forceActiveFocus();
    key(Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return receiver.playerState() == QLatin1String("PAUSED"); }, 5s)) << "space pauses the television";

    // While a cast runs the same button ends it; no picker is opened in between.
    clickInChrome(QStringLiteral("playerCastButton"));
    ASSERT_TRUE(waitUntil([&] { return !cells().read(cast::castProvider).casting; }, 10s));
    // The layer leaves the window some time after the state has changed, so its absence is
    // awaited.
    EXPECT_TRUE(waitUntil([&] { return item(QStringLiteral("playerCastingLayer")) == nullptr; }, 5s));
}

TEST_F(CastAppWindow, ClosingTheAppEndsTheCastOnTheTelevision)
{
    auto &cast = cells().read(cast::castProvider.notifier());
    // No player is open here: the cast is started on the notifier, so the STOP below can come from
    // the exit handling and not from leaving a player.
    runTask(cast.connectAndCast({.name = QStringLiteral("Demo TV"), .host = QStringLiteral("127.0.0.1"), .port = receiver.port()},
                                {.streamUrl = QStringLiteral("http://127.0.0.1:9/movie/u/p/201.mp4"), .title = QStringLiteral("Heat")}),
            30s);
    ASSERT_TRUE(cells().read(cast::castProvider).casting);
    // receiver keeps the requests it has seen, so a STOP must be absent now for the later one to
    // count.
    ASSERT_FALSE(receiver.requestTypes().contains(QStringLiteral("STOP")));
    runTask(app.session->bootstrap().onExitRequested(), 10s);
    EXPECT_TRUE(waitUntil([&] { return receiver.requestTypes().contains(QStringLiteral("STOP")); }, 5s)) << "the television stops the film";
    EXPECT_FALSE(cells().read(cast::castProvider).isActive()) << "and the session lets go of it";
}

TEST_F(CastAppWindow, AFailedCastShowsItsTextOnTheDangerColour)
{
    router->go(QStringLiteral("/player/movie/201?ext=mp4&title=Heat"));
    ASSERT_NE(waitForItem(QStringLiteral("playerScreen")), nullptr);
    QTcpServer closed;
    // Port 0 lets the system choose a free port. Closing the server again leaves a number where
    // nobody listens, so the connection fails without a fixed port being assumed.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 deadPort = closed.serverPort();
    closed.close();
    // The toast service is one instance for the process; an older toast would satisfy the wait
    // below.
    ToastService::instance()->clear();
    runTask(cells().read(cast::castProvider.notifier())
                .connectAndCast({.name = QStringLiteral("Gone"), .host = QStringLiteral("127.0.0.1"), .port = deadPort},
                                {.streamUrl = QStringLiteral("http://127.0.0.1:9/movie/u/p/201.mp4"), .title = QStringLiteral("Heat")}),
            30s);
    ASSERT_TRUE(waitUntil([&] { return ToastService::instance()->showing(); }, 5s));
    EXPECT_TRUE(ToastService::instance()->danger());
    QQuickItem *bar = waitForItem(QStringLiteral("profileSnackBar"));
    ASSERT_NE(bar, nullptr);
    // Lets the bar finish appearing before its colour is read.
    QTest::qWait(400);
    // rgb() leaves the bar's transparency out of the comparison.
    EXPECT_EQ(bar->property("color").value<QColor>().rgb(), QColor(0xE5, 0x48, 0x4D).rgb()) << "the theme's danger red";
    shootFour(QStringLiteral("cast-failed-snack"));
    ToastService::instance()->clear();
}

TEST_F(CastAppWindow, TheFilmIsSentToAnotherDeviceOfTheAccount)
{
    const ViewerProfile anna = profileNamed(QStringLiteral("Anna"));
    ASSERT_TRUE(anna.remoteId);
    // The backend knows the profile by its remote id, hence the check above. The device is
    // announced before the player opens, so there is a target when the send button is awaited.
    backend.announceDevice(email, *anna.remoteId, QStringLiteral("living-room-tv"), QStringLiteral("Living Room TV"));
    router->go(QStringLiteral("/player/movie/201?ext=mp4&title=Heat"));
    ASSERT_NE(waitForItem(QStringLiteral("playerScreen")), nullptr);
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *b = item(QStringLiteral("playerSendToTv"));
        return b && b->property("enabled").toBool();
    }, 30s));
    clickInChrome(QStringLiteral("playerSendToTv"));
    ASSERT_NE(waitForItem(QStringLiteral("sendToTvCard"), 15s), nullptr);
    EXPECT_TRUE(item(QStringLiteral("sendToTvCardMessage"))->property("text").toString().contains(QStringLiteral("Living Room TV")));
    shootFour(QStringLiteral("send-to-tv-confirm"));
    click(waitForItem(QStringLiteral("sendToTvSend")));
    ASSERT_TRUE(waitUntil([&] { return backend.remotePlayRequests().size() == 1; }, 10s));
    const QJsonObject request = backend.remotePlayRequests().first().toObject();
    EXPECT_EQ(request.value(QStringLiteral("target_device_id")).toString(), QStringLiteral("living-room-tv"));
    const QJsonObject content = request.value(QStringLiteral("content")).toObject();
    // Just the beginning is compared, as the sent location may carry more after the title.
    EXPECT_TRUE(content.value(QStringLiteral("location")).toString().startsWith(QStringLiteral("/player/movie/201?ext=mp4&title=Heat")))
        << content.value(QStringLiteral("location")).toString().toStdString();
    ASSERT_NE(waitForItem(QStringLiteral("sendToTvFlightPainter"), 5s), nullptr);
    // Long enough for the capsule to be under way and short enough that the flight is still there.
    QTest::qWait(700);
    shoot(QStringLiteral("send-to-tv-flight"));
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("sendToTvFlightPainter")) == nullptr; }, 5s)) << "the flight closes itself";

    // a flight lasts under two seconds: one send per appearance and language, each shot as the
    // capsule rests above the button
    auto &mode = cells().read(appAppearanceModeProvider.notifier());
    // The dark English flight has been shot above, so three combinations remain.
    const struct {
        const char *language;
        AppAppearanceMode appearance;
        const char *shot;
    } looks[] = {
        {"english", AppAppearanceMode::light, "send-to-tv-flight-light"},
        {"arabic", AppAppearanceMode::dark, "send-to-tv-flight-dark-arabic"},
        {"arabic", AppAppearanceMode::light, "send-to-tv-flight-light-arabic"},
    };
    for (const auto &look : looks) {
        setLanguage(QString::fromLatin1(look.language));
        mode.setMode(look.appearance);
        // the last flight and its dialog have gone; a press that opened no flow is pressed
        // again, one that did is not (a second press would land outside the flow and close it)
        ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("sendToTvCard")) == nullptr; }, 5s));
        // The old dialog must be gone before the loop, which takes any open dialog as proof that
        // its press worked and would not press at all.
        ASSERT_TRUE(waitUntil([&] { return DialogService::instance()->openCount() == 0; }, 10s)) << look.shot;
        for (int attempt = 0; attempt < 3 && DialogService::instance()->openCount() == 0; ++attempt) {
            clickInChrome(QStringLiteral("playerSendToTv"));
            waitUntil([&] { return DialogService::instance()->openCount() > 0; }, 5s);
        }
        QQuickItem *confirm = waitForItem(QStringLiteral("sendToTvSend"), 20s);
        ASSERT_NE(confirm, nullptr) << look.shot;
        click(confirm);
        ASSERT_NE(waitForItem(QStringLiteral("sendToTvFlightPainter"), 10s), nullptr) << look.shot;
        QTest::qWait(450);
        shoot(QString::fromLatin1(look.shot));
        ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("sendToTvFlightPainter")) == nullptr; }, 5s));
    }
    // One send before the loop and three in it; a larger number would mean that a repeated press
    // sent the film twice.
    EXPECT_EQ(backend.remotePlayRequests().size(), 4);
    setLanguage(QStringLiteral("english"));
    mode.setMode(AppAppearanceMode::dark);
}

TEST_F(CastAppWindow, LeavingThePlayerEndsTheCastAndTheNextChannelPlaysInTheWindow)
{
    router->go(QStringLiteral("/player/movie/201?ext=mp4&title=Heat"));
    ASSERT_NE(waitForItem(QStringLiteral("playerScreen")), nullptr);
    auto &cast = cells().read(cast::castProvider.notifier());
    // The cast is started with the player screen open, so that leaving the screen is what has to
    // end it.
    runTask(cast.connectAndCast(demoTv(), {.streamUrl = QStringLiteral("http://127.0.0.1:9/movie/u/p/201.mp4"), .title = QStringLiteral("Heat")}),
            30s);
    ASSERT_TRUE(cells().read(cast::castProvider).casting);
    ASSERT_NE(waitForItem(QStringLiteral("playerCastingLayer")), nullptr);
    ASSERT_FALSE(receiver.requestTypes().contains(QStringLiteral("STOP")));

    // Escape goes to the item with the focus, so the video area gets it first.
    item(QStringLiteral("playerGestures"))->forceActiveFocus();
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !router->path().startsWith(u"/player/"); }, 10s)) << router->path().toStdString();
    EXPECT_TRUE(waitUntil([&] { return receiver.requestTypes().contains(QStringLiteral("STOP")); }, 10s))
        << "the television stops with the player";
    EXPECT_TRUE(waitUntil([&] { return !cells().read(cast::castProvider).isActive(); }, 10s));

    router->go(QStringLiteral("/player/live/101?title=France%202"));
    ASSERT_NE(waitForItem(QStringLiteral("playerScreen")), nullptr);
    // An absence cannot be awaited: the second gives a wrongly continued cast time to show itself.
    QTest::qWait(1000);
    EXPECT_EQ(item(QStringLiteral("playerCastingLayer")), nullptr) << "the next channel is not sent to the television";
    EXPECT_FALSE(cells().read(cast::castProvider).casting);
}

TEST_F(CastAppWindow, StopCastingPlaysTheFilmOnInTheWindowWhereTheTelevisionWas)
{
    // the demo's clip, two minutes long, behind every stream of the panel
    QTemporaryDir media;
    // 120 seconds, so that the minute the television is sent to lies well inside the clip.
    const QString clip = fakes::FakeXtreamPanel::makeSampleTransportStream(media.path(), 120);
    ASSERT_FALSE(clip.isEmpty()) << "needs ffmpeg";
    panel.setMediaFile(clip);

    router->go(QStringLiteral("/player/movie/201?ext=mp4&title=Heat"));
    ASSERT_NE(waitForItem(QStringLiteral("playerScreen")), nullptr);
    // Answers two questions at once: a value is the position of a playing engine, and nothing
    // means there is no player, its engine is disposed, or it is not playing.
    const auto localPosition = [&]() -> std::optional<std::chrono::milliseconds> {
        const auto &s = cells().read(playerProvider);
        if (!s || !s->engine || s->engine->isDisposed() || !s->engine->playing())
            return std::nullopt;
        return std::chrono::duration_cast<std::chrono::milliseconds>(s->engine->position());
    };
    // An empty optional compares as less than any value, so this stays false until the film plays
    // and has passed one second.
    ASSERT_TRUE(waitUntil([&] { return localPosition() > 1s; }, 30s)) << "the film plays in the window";

    auto &cast = cells().read(cast::castProvider.notifier());
    // The window is held near the start, the television begins at 2 s and is then sent to 60 s.
    // The positions lie far apart, so the one the window resumes from shows whose it took.
    runTask(cast.connectAndCast(demoTv(), {.streamUrl = QStringLiteral("http://127.0.0.1:9/movie/u/p/201.mp4"), .title = QStringLiteral("Heat"),
                                           .startPosition = 2s}),
            30s);
    ASSERT_TRUE(cells().read(cast::castProvider).casting);
    ASSERT_TRUE(waitUntil([&] { return !localPosition(); }, 5s)) << "the window is held while the television plays";
    cast.seekTo(60s);
    ASSERT_TRUE(waitUntil([&] { return receiver.currentTime() == 60.0; }, 10s)) << "the television goes to the minute";

    clickInChrome(QStringLiteral("playerCastButton"));
    ASSERT_TRUE(waitUntil([&] { return !cells().read(cast::castProvider).casting; }, 10s));
    std::optional<std::chrono::milliseconds> resumed;
    // The assignment keeps the very position that ended the wait, so the check below does not read
    // a later one.
    ASSERT_TRUE(waitUntil([&] { return (resumed = localPosition()) >= 60s; }, 20s))
        << "the film goes on where the television was, not where the window paused";
    // With the wait above this allows 60 s up to 75 s: room for a slow start, but not for a jump
    // towards the end of the clip.
    EXPECT_LT(*resumed, 75s);
    QObject *vm = item(QStringLiteral("playerScreen"))->property("vm").value<QObject *>();
    EXPECT_TRUE(vm->property("errorKey").toString().isEmpty()) << "no retry asked for";
    EXPECT_EQ(item(QStringLiteral("playerError")), nullptr);
    EXPECT_EQ(item(QStringLiteral("playerCastingLayer")), nullptr);
}

} // namespace
} // namespace tavoro::testing
