// The player page in a real window (Xvfb, OpenGL) over fake engines, reached through the app's
// player route: a film with its chrome, a live channel, the explained error with its retry, no
// error while a failed source is still to be retried, the chrome hiding after 3 s of playing,
// one open per new location, and every state drawn in both appearances in English and Arabic
// with no text wider than its box.
// The PNGs land in $TAVORO_SCREENSHOT_DIR (default: the build's "screenshots/player").
#include "app/app_router.h"
#include "core/cast/cast_notifier.h"
#include "core/api/xtream_providers.h"
#include "core/storage/local_storage.h"
#include "core/platform/desktop_entry_players.h"
#include "core/storage/local_storage_provider.h"
#include "shared/dialog_service.h"
#include "fake_cast_receiver.h"
#include "fake_playback_engine.h"
#include "features/player/player_catalog.h"
#include "features/player/player_feature.h"
#include "features/player/player_cells.h"
#include "features/player/player_notifier.h"
#include "features/player/stream_connectivity.h"
#include "features/player/track_preferences.h"
#include "framework/cells.h"
#include "framework/router.h"
#include "shared/external_player_launcher.h"
#include "shared/router/app_routes.h"
#include "shared/router/player_locations.h"
#include "shared/router/player_route_arguments.h"
#include "player_page_waits.h"
#include "window_shots.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

namespace tavoro::testing {
namespace {

const QByteArray kHost = R"(
import QtQuick
import TavoroTV.Framework
import TavoroTV.L10n
import TavoroTV.Shared
Item {
    property var router
    width: 1280
    height: 720
    LayoutMirroring.enabled: L10n.mirrored
    LayoutMirroring.childrenInherit: true
    RouterView { anchors.fill: parent; router: parent.router }
    // the menus open through the app's dialog host
    DialogHost { anchors.fill: parent; router: parent.router }
}
)";

QString locationOf(const char *type, const char *id, const char *title)
{
    return playerLocation(QString::fromLatin1(type), QString::fromLatin1(id)) + QStringLiteral("?ext=ts&title=")
           + encodeLocationComponent(QString::fromUtf8(title));
}

StreamItem variant(qint64 id, const char *name)
{
    StreamItem c;
    c.streamId = id;
    c.name = QString::fromUtf8(name);
    c.categoryId = QStringLiteral("1");
    return c;
}

class PlayerScreenWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        writePlayers();
        container = std::make_unique<fw::ProviderContainer>(std::initializer_list<fw::Override>{
            localStorageProvider.overrideWithValue(std::make_shared<LocalStorage>()),
            // two installed players, one with an icon; starting one only records what it was given
            externalPlayerHandoffProvider.overrideWithValue(std::make_shared<ExternalPlayerHandoff>(
                std::make_shared<LinuxOpenWithChannel>(QStringList{apps.file(QStringLiteral("applications"))},
                                                       [this](const QString &program, const QStringList &args) {
                                                           launched << program + QLatin1Char(' ') + args.join(QLatin1Char(' '));
                                                           return true;
                                                       }),
                HandoffPlaylistFile(apps.file(QStringLiteral("handoff"))))),
            // three variants of one channel
            playerCatalogProvider.overrideWithValue(std::static_pointer_cast<PlayerCatalog>(std::make_shared<FixedPlayerCatalog>(
                QList<StreamItem>{variant(1, "FR: TF1 FHD"), variant(2, "FR: TF1 HD"), variant(3, "FR: TF1 SD")}))),
            // the panel answers: a failing stream is the stream's fault, not the network's
            streamConnectivityCheckProvider.overrideWithValue(
                [](QString) -> QCoro::Task<StreamConnectivity> { co_return StreamConnectivity::online; }),
            playbackEngineFactoryProvider.overrideWithValue([this](AudioPreset, SubtitleSize, const PlaybackEngineOptions &) {
                ++engines;
                auto e = std::make_unique<FakePlaybackEngine>();
                if (failOpens)
                    e->failNextOpen(QStringLiteral("HTTP error 404 Not Found"));
                if (erroringOpens > 0) {
                    --erroringOpens;
                    e->reportErrorDuringNextOpen(QStringLiteral("Failed to open http://127.0.0.1:9/live/anna/pw/1.ts"));
                }
                engine = e.get();
                return std::unique_ptr<PlaybackEngine>(std::move(e));
            }),
        });
        container->read(credentialProvider.notifier()).set(Credential::fromXtreamInput("http://127.0.0.1:9", "anna", "pw"));
    }
    void TearDown() override
    {
        filmClock.stop();
        closeShotWindow(shots, harness);
        delete router;
        runTask(container->read(playerProvider.notifier()).disposePlayer());
        container.reset();
    }
    bool open(const char *type, const char *id, const char *title)
    {
        router = new fw::Router(appRouteTable({playerFeature()}, container.get()));
        router->go(locationOf(type, id, title));
        harness = openTestWindow(kHost, {{QStringLiteral("router"), QVariant::fromValue<QObject *>(router)}}, container.get());
        if (!harness)
            return false;
        // keys go to the active window only
        harness->window()->requestActivate();
        if (!QTest::qWaitForWindowActive(harness->window())) {
            ADD_FAILURE() << "the window did not become active";
            return false;
        }
        screen = harness->find(QStringLiteral("playerScreen"));
        shots = std::make_unique<WindowShots>(*harness, QStringLiteral("player"));
        // the chrome's bars are made between frames after the page's first
        return screen && waitUntil([&] {
            return engine && engine->playing() && screen->property("whole").toBool() && playerPageHasTheKeys(*harness);
        }, std::chrono::seconds(3));
    }
    // A picture of 1280x720 at 95 s of a 2 h film.
    void playing()
    {
        engine->setVideoParams({1280, 720, std::nullopt});
        engine->setDuration(std::chrono::seconds(7200));
        engine->setPosition(std::chrono::seconds(95));
    }
    // The film moves on while it plays: one that stands still for seconds is a stall, which
    // recovery answers by opening it again.
    void filmRuns()
    {
        filmTime.start();
        QObject::connect(&filmClock, &QTimer::timeout, [this] {
            const std::chrono::milliseconds passed(filmTime.restart());
            if (engine && engine->playing() && !engine->buffering())
                engine->setPosition(engine->position() + passed);
        });
        filmClock.start(250);
    }
    // Every state in both appearances, English and Arabic, in a 720p and a 1080p window.
    // An open menu keeps the place it took in the window it opened in: shoot those at 720p only.
    void shootAll(const QString &name, bool bothSizes = true)
    {
        // a full-screen or mini window keeps its size
        const bool fixed = harness->window()->visibility() == QWindow::FullScreen
                           || harness->window()->flags().testFlag(Qt::WindowStaysOnTopHint);
        QQuickItem *host = fixed ? nullptr : harness->window()->contentItem()->childItems().value(0);
        const QSize small(1280, 720);
        for (const QSize size : {small, QSize(1920, 1080)}) {
            if (host) {
                host->setSize(size);
                harness->window()->resize(size);
            }
            if ((fixed || !bothSizes) && size != small)
                break;
            const QString shot = size == small ? name : name + QStringLiteral("-1080p");
            for (const bool light : {false, true})
                for (const char *language : {"en", "ar"}) {
                    shots->setLight(light);
                    shots->setLanguage(QString::fromLatin1(language));
                    // the shots take longer than the chrome's 3 s: each one shows it afresh
                    QMetaObject::invokeMethod(chrome(), "showControlsBriefly");
                    shots->shoot(shot);
                }
        }
        if (host) {
            host->setSize(small);
            harness->window()->resize(small);
        }
        shots->setLight(false);
        shots->setLanguage(QStringLiteral("en"));
    }
    // keys without text (media, channel, menu) go in as plain key events
    void key(int k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QGuiApplication::sendEvent(harness->window(), &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
        QGuiApplication::sendEvent(harness->window(), &release);
        harness->settle();
    }
    QObject *chrome() const { return screen->property("chrome").value<QObject *>(); }
    QQuickItem *shownControl(const char *name) const { return shownPlayerControl(*harness, chrome(), name); }
    QPoint scenePoint(QQuickItem *item, double fx, double fy) const
    {
        return item->mapToScene(QPointF(item->width() * fx, item->height() * fy)).toPoint();
    }
    QVariant vmValue(const char *property) const { return screen->property("vm").value<QObject *>()->property(property); }
    // a value of one of the view model's duties (sound, framing, ...)
    QVariant dutyValue(const char *duty, const char *property) const
    {
        return vmValue(duty).value<QObject *>()->property(property);
    }

    void writePlayers()
    {
        QDir().mkpath(apps.file(QStringLiteral("applications")));
        QImage icon(64, 64, QImage::Format_ARGB32);
        icon.fill(Qt::darkMagenta);
        icon.save(apps.file(QStringLiteral("mpv.png")));
        const auto entry = [&](const QString &file, const QString &body) {
            QFile f(apps.file(QStringLiteral("applications/") + file));
            f.open(QIODevice::WriteOnly);
            f.write(body.toUtf8());
        };
        entry(QStringLiteral("mpv.desktop"), QStringLiteral("[Desktop Entry]\nType=Application\nName=mpv Media Player\nExec=/usr/bin/mpv %U\n"
                                                            "MimeType=video/mp2t;\nIcon=") + apps.file(QStringLiteral("mpv.png")) + QStringLiteral("\n"));
        entry(QStringLiteral("zplayer.desktop"), QStringLiteral("[Desktop Entry]\nType=Application\nName=A player whose name is far too long for "
                                                                "one line of the picker\nExec=/usr/bin/zplayer %f\nMimeType=video/mp2t;\n"));
    }

    tavoro::testing::TempDir apps;
    QStringList launched;
    std::unique_ptr<fw::ProviderContainer> container;
    std::unique_ptr<QmlHarness> harness;
    std::unique_ptr<WindowShots> shots;
    QQuickItem *screen{nullptr};
    QPointer<FakePlaybackEngine> engine;
    QTimer filmClock;
    QElapsedTimer filmTime;
    int engines{0};
    fw::Router *router{nullptr};
    bool failOpens{false};
    // how many of the next engines report a load error as they open
    int erroringOpens{0};
};

} // namespace

TEST_F(PlayerScreenWindow, FilmShowsItsChromeThenHidesItWhilePlaying)
{
    ASSERT_TRUE(open("movie", "7", "Dune: Part Two"));
    playing();
    EXPECT_TRUE(harness->findVisible(QStringLiteral("playerSeekBar")));
    EXPECT_EQ(harness->read(QStringLiteral("playerBottomMainTitle"), "text").toString(), "Dune: Part Two") << "a film's title is in its bar";
    EXPECT_FALSE(harness->findVisible(QStringLiteral("playerTitle")));
    EXPECT_FALSE(harness->findVisible(QStringLiteral("playerExternalPlayer"))) << "only a live channel offers the external player";
    shootAll(QStringLiteral("film"));
    // rest the pointer where the click will land: a press elsewhere first moves the pointer, and a
    // movement shows the chrome, so the click would then hide it again
    const QPoint centre = screen->mapToScene(QPointF(screen->width() / 2, screen->height() / 2)).toPoint();
    QTest::mouseMove(harness->window(), centre);
    // the shots above take seconds on a loaded machine and count as no movement
    ASSERT_TRUE(waitUntil([&] { return !screen->property("controlsVisible").toBool(); }, std::chrono::seconds(15)))
        << "the chrome hides 3 s after the last movement";
    harness->click(screen);
    // a single click is told apart from a double click only after the double-click interval
    EXPECT_TRUE(waitUntil([&] { return screen->property("controlsVisible").toBool(); }, std::chrono::seconds(5)))
        << "a click on the picture brings the chrome back";
}

// A click on a control is the control's alone: the picture under the chrome, whose own click
// shows or hides the chrome, does not take it as well.
TEST_F(PlayerScreenWindow, AClickOnAControlLeavesTheChromeShown)
{
    ASSERT_TRUE(open("movie", "7", "Dune: Part Two"));
    playing();
    QQuickItem *button = shownControl("playerForward");
    ASSERT_TRUE(button);
    QTest::mouseMove(harness->window(), button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    engine->clearCalls();
    harness->click(button);
    ASSERT_TRUE(waitUntil([&] { return !engine->calls().filter(QStringLiteral("seek")).isEmpty(); }, std::chrono::seconds(2)))
        << engine->calls().join(",").toStdString();
    // a click on the picture would count once the double-click interval is out
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 200);
    EXPECT_TRUE(screen->property("controlsVisible").toBool()) << "the click on the control also reached the picture";
}

TEST_F(PlayerScreenWindow, LiveChannelShowsTheLiveMarkInsteadOfAPosition)
{
    ASSERT_TRUE(open("live", "42", "Arte HD"));
    EXPECT_TRUE(waitUntil([&] { return harness->findVisible(QStringLiteral("playerSpinner")) != nullptr; }, std::chrono::seconds(3)))
        << "a live channel without a picture shows the spinner after its grace time";
    playing();
    EXPECT_FALSE(harness->findVisible(QStringLiteral("playerSeekBar")));
    EXPECT_FALSE(harness->findVisible(QStringLiteral("playerSpinner")));
    shootAll(QStringLiteral("live"));
}

TEST_F(PlayerScreenWindow, ALiveChannelGoesToAnotherInstalledPlayerFromItsTopBar)
{
    ASSERT_TRUE(open("live", "42", "Arte HD"));
    playing();
    QQuickItem *button = shownControl("playerExternalPlayer");
    ASSERT_TRUE(button) << "a live channel's top bar offers the external player";
    harness->click(button);
    ASSERT_TRUE(waitUntil([&] { return harness->findVisible(QStringLiteral("externalPlayerList")) != nullptr; }, std::chrono::seconds(5)));
    QQuickItem *list = harness->findVisible(QStringLiteral("externalPlayerList"));
    EXPECT_EQ(list->property("count").toInt(), 2);
    // each player's own icon, the play symbol where it has none; a long name is cut on one line
    EXPECT_TRUE(waitUntil([&] { return harness->find(QStringLiteral("externalPlayerIcon"))->property("hasIcon").toBool(); },
                          std::chrono::seconds(3)));
    EXPECT_TRUE(harness->findVisible(QStringLiteral("externalPlayerIconFallback")));
    shootAll(QStringLiteral("live-external-player"), false);
    list->forceActiveFocus();
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !launched.isEmpty(); }, std::chrono::seconds(5)));
    EXPECT_TRUE(launched.first().startsWith(QStringLiteral("/usr/bin/mpv "))) << launched.first().toStdString();
    EXPECT_TRUE(launched.first().endsWith(QStringLiteral(".m3u"))) << "the player gets the private playlist";
    EXPECT_FALSE(launched.first().contains(QStringLiteral("/live/anna/pw"))) << "never the address with the password";
}

TEST_F(PlayerScreenWindow, FailedStartIsExplainedWithARetry)
{
    ASSERT_TRUE(open("movie", "7", "Dune: Part Two"));
    failOpens = true;
    QMetaObject::invokeMethod(screen, "start");
    ASSERT_TRUE(waitUntil([&] { return harness->findVisible(QStringLiteral("playerError")) != nullptr; }, std::chrono::seconds(10)));
    EXPECT_EQ(vmValue("errorKey").toString(), "playbackErrorNotFound");
    shootAll(QStringLiteral("error"));
    failOpens = false;
    // the picture beneath the card shows or hides the chrome on a click of its own
    QSignalSpy pictureClicks(harness->find(QStringLiteral("playerGestures")), SIGNAL(tapped()));
    harness->click(harness->findVisible(QStringLiteral("playerRetry")));
    ASSERT_TRUE(waitUntil([&] { return !harness->findVisible(QStringLiteral("playerError")) && engine && engine->playing(); },
                          std::chrono::seconds(5)));
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 200);
    EXPECT_EQ(pictureClicks.count(), 0) << "the click on retry also reached the picture";
}

TEST_F(PlayerScreenWindow, ALostConnectionIsNoticedInsideThePageAboveTheBottomChrome)
{
    ASSERT_TRUE(open("movie", "7", "Dune: Part Two"));
    playing();
    // an interruption that began 31 s ago: its notice is due at once
    container->read(vodInterruptionProvider.notifier())
        .setState({true, fw::Clock::instance().monotonic() - std::chrono::seconds(31), 95000, 7200000});
    QQuickItem *notice = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (notice = harness->findVisible(QStringLiteral("playerInterruption"))) != nullptr; },
                          std::chrono::seconds(5)));
    const QRectF box = notice->mapRectToItem(screen, QRectF(0, 0, notice->width(), notice->height()));
    EXPECT_GT(box.width(), 100) << "the notice has the page's width to take from";
    EXPECT_GE(box.left(), 0);
    EXPECT_LE(box.right(), screen->width());
    EXPECT_NEAR(box.center().x(), screen->width() / 2, 1) << "centred";
    EXPECT_GT(box.top(), screen->height() / 2) << "in the lower half, not above the page";
    EXPECT_LE(box.bottom(), screen->height() - screen->property("bottomChrome").toDouble());
    shootAll(QStringLiteral("connection-lost"), false);
    harness->click(harness->findVisible(QStringLiteral("playerInterruptionClose")));
    EXPECT_TRUE(waitUntil([&] { return !harness->findVisible(QStringLiteral("playerInterruption")); }, std::chrono::seconds(3)))
        << "closed until the next interruption";
}

TEST_F(PlayerScreenWindow, ASourceThatFailsWhileARetryIsLeftShowsNoFailureCard)
{
    ASSERT_TRUE(open("live", "1", "TF1"));
    playing();
    // the card is made only when it shows
    QQuickItem *host = harness->find(QStringLiteral("playerErrorHost"));
    ASSERT_TRUE(host);
    EXPECT_TRUE(host->childItems().isEmpty());
    bool cardShown = false;
    QObject::connect(host, &QQuickItem::childrenChanged, host, [&] { cardShown = cardShown || !host->childItems().isEmpty(); });
    const int before = engines;
    erroringOpens = 1;
    QMetaObject::invokeMethod(screen, "start");
    ASSERT_TRUE(waitUntil([&] { return engines >= before + 2 && engine && engine->playing(); }, std::chrono::seconds(10)))
        << "the channel is opened again after its load error";
    playing();
    harness->settle();
    EXPECT_FALSE(cardShown) << "a source the player is about to retry is no failure";
    EXPECT_FALSE(harness->findVisible(QStringLiteral("playerError")));
}

TEST_F(PlayerScreenWindow, TracksMenuSwitchesTheAudioTrackAndRemembersIt)
{
    ASSERT_TRUE(open("movie", "7", "Dune: Part Two"));
    playing();
    const auto real = [](const char *id, const char *title, const char *language, bool forced = false) {
        return PlaybackTrack{QString::fromLatin1(id), QString::fromUtf8(title), QString::fromLatin1(language), forced};
    };
    engine->setTracks({{PlaybackTrack::autoTrack(), PlaybackTrack::noneTrack(), real("1", "English 5.1", "eng"),
                        real("2", "VFF", "fre")},
                       {PlaybackTrack::autoTrack(), PlaybackTrack::noneTrack(), real("3", "English SDH", "eng"),
                        real("4", "Forcés", "fre", true)}});
    QQuickItem *button = shownControl("playerTracksButton");
    ASSERT_TRUE(button);
    harness->click(button);
    ASSERT_TRUE(waitUntil([&] { return harness->findVisible(QStringLiteral("playerTrack_audio_2")) != nullptr; },
                          std::chrono::seconds(5)));
    EXPECT_EQ(DialogService::instance()->openCount(), 1) << "the menu is the dialog host's";
    EXPECT_TRUE(harness->findVisible(QStringLiteral("playerTrack_subtitleOff_no")));
    EXPECT_TRUE(harness->findVisible(QStringLiteral("playerTrack_preset_clearVoice")));
    EXPECT_TRUE(harness->read(QStringLiteral("playerTrack_audio_1"), "selected").toBool())
        << "the film started on the track in the profile's language";
    shootAll(QStringLiteral("tracks"), false);

    harness->click(harness->findVisible(QStringLiteral("playerTrack_audio_2")));
    EXPECT_EQ(engine->selection().audio->id, "2");
    EXPECT_EQ(container->read(preferredPlaybackTracksProvider).audio, "fr");
    EXPECT_TRUE(waitUntil([&] { return !harness->findVisible(QStringLiteral("playerTrack_audio_2")); }, std::chrono::seconds(3)))
        << "a choice closes the menu";
    EXPECT_TRUE(waitUntil([&] { return DialogService::instance()->openCount() == 0; }, std::chrono::seconds(3)));
}

TEST_F(PlayerScreenWindow, SourceMenuMovesTheChannelToTheChosenVariant)
{
    ASSERT_TRUE(open("live", "1", "TF1"));
    playing();
    QQuickItem *button = shownControl("playerSourcesButton");
    ASSERT_TRUE(button) << "a channel with several variants offers them";
    harness->click(button);
    ASSERT_TRUE(waitUntil([&] { return harness->findVisible(QStringLiteral("playerSource_2")) != nullptr; }, std::chrono::seconds(5)));
    const qint64 playing = vmValue("streamId").toLongLong();
    const qint64 other = playing == 2 ? 3 : 2;
    EXPECT_TRUE(harness->read(QStringLiteral("playerSource_auto"), "selected").toBool() || playing != 1);
    shootAll(QStringLiteral("sources"), false);
    harness->click(harness->findVisible(QStringLiteral("playerSource_%1").arg(other)));
    EXPECT_TRUE(waitUntil([&] { return vmValue("streamId").toLongLong() == other; }, std::chrono::seconds(5)));
}

TEST_F(PlayerScreenWindow, ANewRouteOpensOnceThoughItsTypeAndIdBothChange)
{
    ASSERT_TRUE(open("movie", "7", "Dune: Part Two"));
    QTest::qWait(200);
    EXPECT_EQ(engines, 1) << "a new page opens its route once";
    // a page kept for a new location gets its values written in place: the route arrives whole
    PlayerRouteArguments next;
    next.type = QStringLiteral("series");
    next.id = QStringLiteral("8");
    next.extension = QStringLiteral("mkv");
    next.title = QStringLiteral("Episode");
    int before = engines;
    screen->setProperty("route", QVariant::fromValue(next));
    ASSERT_TRUE(waitUntil([&] { return vmValue("streamId").toLongLong() == 8 && engine && engine->playing(); }, std::chrono::seconds(5)));
    EXPECT_EQ(vmValue("type").toString(), "series");
    // a second open would follow the first at once, on the same turn of the event loop
    QTest::qWait(200);
    EXPECT_EQ(engines, before + 1);

    // another player location through the router
    before = engines;
    router->go(locationOf("live", "42", "Arte HD"));
    ASSERT_TRUE(waitUntil([&] {
        screen = harness->findVisible(QStringLiteral("playerScreen"));
        return screen && vmValue("streamId").toLongLong() == 42 && engine && engine->playing();
    }, std::chrono::seconds(5)));
    QTest::qWait(200);
    EXPECT_EQ(engines, before + 1);
}

TEST_F(PlayerScreenWindow, FilmKeysFollowTheKeyTable)
{
    ASSERT_TRUE(open("movie", "7", "Dune: Part Two"));
    playing();
    QQuickWindow *w = harness->window();
    const struct {
        int key;
        const char *call;
    } transport[] = {{Qt::Key_Space, "playOrPause"}, {Qt::Key_Right, "seek 105000ms"}, {Qt::Key_Left, "seek 95000ms"},
                     {Qt::Key_MediaTogglePlayPause, "playOrPause"}, {Qt::Key_AudioForward, "seek 105000ms"}};
    for (const auto &t : transport) {
        engine->clearCalls();
        if (t.key == Qt::Key_MediaTogglePlayPause || t.key == Qt::Key_AudioForward)
            key(t.key);
        else
            harness->sendKey(t.key);
        EXPECT_TRUE(waitUntil([&] { return engine->calls().contains(QString::fromLatin1(t.call)); }, std::chrono::seconds(2)))
            << std::hex << t.key << ": " << engine->calls().join(",").toStdString();
        QTest::qWait(950); // each seek lands from the seek burst on its own
    }

    // M mutes and unmutes
    const double volume = dutyValue("sound", "volume").toDouble();
    harness->sendKey(Qt::Key_M);
    EXPECT_EQ(dutyValue("sound", "volume").toDouble(), 0);
    harness->sendKey(Qt::Key_M);
    EXPECT_EQ(dutyValue("sound", "volume").toDouble(), volume);

    // the context-menu key of a film cycles the picture format and names it
    key(Qt::Key_Menu);
    EXPECT_EQ(dutyValue("framing", "aspectMode").toString(), "trimBars");
    EXPECT_TRUE(waitUntil([&] { return harness->findVisible(QStringLiteral("playerAspectFeedback")) != nullptr; }, std::chrono::seconds(1)));
    key(Qt::Key_ZoomOut);
    EXPECT_EQ(dutyValue("framing", "aspectMode").toString(), "original");
    EXPECT_FALSE(chrome()->property("channelTrayVisible").toBool());
    key(Qt::Key_ChannelUp);
    EXPECT_EQ(router->locationText(), locationOf("movie", "7", "Dune: Part Two")) << "a film does not zap";

    // F goes full screen, Escape leaves full screen, the next Escape leaves the player
    harness->sendKey(Qt::Key_F);
    EXPECT_TRUE(waitUntil([&] { return w->visibility() == QWindow::FullScreen; }, std::chrono::seconds(2)));
    EXPECT_TRUE(chrome()->property("fullScreen").toBool());
    shootAll(QStringLiteral("film-fullscreen"));
    harness->sendKey(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return w->visibility() != QWindow::FullScreen; }, std::chrono::seconds(2)));
    EXPECT_TRUE(router->locationText().startsWith("/player/")) << "the first Escape only left full screen";
    QTest::qWait(150);
    harness->sendKey(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !router->locationText().startsWith("/player/"); }, std::chrono::seconds(2)))
        << router->locationText().toStdString();
    EXPECT_TRUE(waitUntil([&] { return !container->read(playerProvider); }, std::chrono::seconds(2))) << "leaving ends playback";
}

TEST_F(PlayerScreenWindow, LiveKeysZapOpenTheTrayAndNeverSeek)
{
    ASSERT_TRUE(open("live", "1", "TF1"));
    playing();
    engine->clearCalls();
    harness->sendKey(Qt::Key_Right);
    key(Qt::Key_AudioRewind);
    EXPECT_TRUE(engine->calls().filter("seek").isEmpty()) << "a live channel does not seek";
    EXPECT_TRUE(screen->property("controlsVisible").toBool());

    harness->sendKey(Qt::Key_Down);
    EXPECT_TRUE(chrome()->property("channelTrayVisible").toBool());
    harness->sendKey(Qt::Key_Escape);
    EXPECT_FALSE(chrome()->property("channelTrayVisible").toBool()) << "Escape closes the tray first";
    EXPECT_TRUE(router->locationText().startsWith("/player/live/1"));
    key(Qt::Key_Menu);
    EXPECT_TRUE(chrome()->property("channelTrayVisible").toBool()) << "the context-menu key toggles the live tray";
    harness->sendKey(Qt::Key_Up);
    EXPECT_FALSE(chrome()->property("channelTrayVisible").toBool());

    const int before = engines;
    key(Qt::Key_ChannelUp);
    ASSERT_TRUE(waitUntil([&] { return router->locationText().startsWith("/player/live/2"); }, std::chrono::seconds(3)))
        << router->locationText().toStdString();
    EXPECT_TRUE(waitUntil([&] { return engines == before + 1 && engine && engine->playing(); }, std::chrono::seconds(3)))
        << "the same page opens the next channel once";
    key(Qt::Key_ChannelDown);
    EXPECT_TRUE(waitUntil([&] { return router->locationText().startsWith("/player/live/1"); }, std::chrono::seconds(3)));
    harness->sendKey(Qt::Key_PageDown);
    EXPECT_TRUE(waitUntil([&] { return router->locationText().startsWith("/player/live/3"); }, std::chrono::seconds(3)))
        << "the first channel wraps to the last";
}

TEST_F(PlayerScreenWindow, MouseScrubsWithAPreviewLeavesTheVolumeToTheKeysAndTogglesFullScreen)
{
    ASSERT_TRUE(open("movie", "7", "Dune: Part Two"));
    playing();
    // the shots while dragging take long on a busy machine
    filmRuns();
    QQuickWindow *w = harness->window();
    QQuickItem *bar = shownControl("playerSeekBar");
    ASSERT_TRUE(bar);
    engine->clearCalls();
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, scenePoint(bar, 0.25, 0.5));
    QTest::mouseMove(w, scenePoint(bar, 0.4, 0.5));
    QTest::mouseMove(w, scenePoint(bar, 0.5, 0.5));
    harness->settle();
    EXPECT_EQ(harness->read(QStringLiteral("playerElapsed"), "text").toString(), "1:00:00") << "the elapsed time previews the drag";
    EXPECT_TRUE(engine->calls().filter("seek").isEmpty()) << "nothing is sought while dragging";
    EXPECT_TRUE(chrome()->property("autoHideLocked").toBool());
    shootAll(QStringLiteral("film-scrub"));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, scenePoint(bar, 0.5, 0.5));
    EXPECT_TRUE(waitUntil([&] { return !engine->calls().filter("seek 36").isEmpty(); }, std::chrono::seconds(2)))
        << engine->calls().join(",").toStdString();
    EXPECT_FALSE(chrome()->property("autoHideLocked").toBool());

    // the wheel over a film's picture neither changes the volume nor opens a tray
    QQuickItem *gestures = harness->find(QStringLiteral("playerGestures"));
    const QPoint centre = scenePoint(gestures, 0.5, 0.5);
    const double volume = dutyValue("sound", "volume").toDouble();
    QWheelEvent wheel(centre, w->mapToGlobal(centre), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(w, &wheel);
    EXPECT_EQ(dutyValue("sound", "volume").toDouble(), volume);
    EXPECT_FALSE(chrome()->property("episodeTrayVisible").toBool());

    // hovering shows the chrome; a double click on the picture (off the transport) toggles full
    // screen both ways
    const QPoint picture = scenePoint(gestures, 0.5, 0.3);
    QTest::mouseMove(w, picture);
    EXPECT_TRUE(screen->property("controlsVisible").toBool());
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, picture);
    EXPECT_TRUE(waitUntil([&] { return w->visibility() == QWindow::FullScreen; }, std::chrono::seconds(2)));
    QTest::qWait(200);
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, scenePoint(gestures, 0.5, 0.3));
    EXPECT_TRUE(waitUntil([&] { return w->visibility() != QWindow::FullScreen; }, std::chrono::seconds(2)));
}

TEST_F(PlayerScreenWindow, MiniPlayerOpensOnTopAtThePicturesSizeAndCloses)
{
    ASSERT_TRUE(open("movie", "7", "Dune: Part Two"));
    playing();
    QQuickWindow *w = harness->window();
    const QSize before = w->size();
    QQuickItem *pip = shownControl("playerPip");
    ASSERT_TRUE(pip);
    harness->click(pip);
    EXPECT_TRUE(chrome()->property("miniPlayer").toBool());
    EXPECT_TRUE(w->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w->flags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(waitUntil([&] { return w->size() == QSize(1120, 758); }, std::chrono::seconds(2))) << w->width() << "x" << w->height();
    QMetaObject::invokeMethod(chrome(), "showControlsBriefly");
    shootAll(QStringLiteral("mini-player"));
    // the test's host keeps its own size, so the button may lie outside the smaller window
    QQuickItem *pipAgain = harness->find(QStringLiteral("playerPip"));
    ASSERT_TRUE(pipAgain);
    ASSERT_TRUE(QMetaObject::invokeMethod(pipAgain, "tapped"));
    EXPECT_FALSE(chrome()->property("miniPlayer").toBool());
    EXPECT_FALSE(w->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(waitUntil([&] { return w->size() == before; }, std::chrono::seconds(2))) << w->width() << "x" << w->height();
}


TEST_F(PlayerScreenWindow, CastingShowsTheTelevisionInsteadOfThePictureAndItsButtonStopsIt)
{
    fakes::FakeCastReceiver receiver;
    ASSERT_TRUE(open("movie", "7", "Dune: Part Two"));
    playing();
    QQuickItem *castButton = shownControl("playerCastButton");
    ASSERT_TRUE(castButton);
    EXPECT_FALSE(harness->read(QStringLiteral("playerCastButton"), "active").toBool());

    auto &casts = container->read(cast::castProvider.notifier());
    runTask(casts.connectAndCast({.name = QStringLiteral("Living room"), .host = QStringLiteral("127.0.0.1"), .port = receiver.port()},
                                 {.streamUrl = QStringLiteral("http://127.0.0.1:9/movie/anna/pw/7.mp4"),
                                  .title = QStringLiteral("Dune: Part Two")}));
    ASSERT_TRUE(container->read(cast::castProvider).casting);
    ASSERT_TRUE(waitUntil([&] { return harness->findVisible(QStringLiteral("playerCastingLayer")) != nullptr; }));
    EXPECT_TRUE(harness->read(QStringLiteral("playerCastingCaption"), "text").toString().contains(QLatin1String("Living room")));
    EXPECT_FALSE(harness->read(QStringLiteral("playerTracksButton"), "enabled").toBool()) << "the television plays its own tracks";
    EXPECT_TRUE(harness->read(QStringLiteral("playerCastButton"), "active").toBool());
    EXPECT_FALSE(engine->playing()) << "the window's engine is held while the television plays";
    shootAll(QStringLiteral("casting"));

    harness->click(shownControl("playerCastButton"));
    ASSERT_TRUE(waitUntil([&] { return !container->read(cast::castProvider).casting; }));
    EXPECT_TRUE(waitUntil([&] { return harness->findVisible(QStringLiteral("playerCastingLayer")) == nullptr; }));
    EXPECT_TRUE(harness->read(QStringLiteral("playerTracksButton"), "enabled").toBool());
    runTask(casts.disconnect());
}

// A centre button's shade is dark around its glyph and clear at its rim: over bright video it
// shows no edge.
TEST(CenterTransportButtonLook, TheShadeFadesToClearAtTheRim)
{
    auto harness = openTestWindow(R"(
import QtQuick
import TavoroTV.Player
Rectangle {
    width: 300; height: 200
    color: "white"
    CenterTransportButton { objectName: "button"; x: 108; y: 58; iconSize: 56; glyph: "pause" }
}
)");
    ASSERT_TRUE(harness);
    harness->settle();
    QQuickItem *button = harness->find(QStringLiteral("button"));
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->width(), 84);
    const QImage shot = harness->window()->grabWindow();
    const qreal ratio = shot.devicePixelRatio();
    const auto grey = [&](qreal x, qreal y) { return qGray(shot.pixel(int(x * ratio), int(y * ratio))); };
    const qreal cx = 150, cy = 100;
    // off the glyph, a third of the way out
    EXPECT_LT(grey(cx, cy - 26), 215) << "no shade behind the glyph";
    // a pixel inside the rim, left, right, top and bottom
    for (const QPointF rim : {QPointF(cx - 40, cy), QPointF(cx + 40, cy), QPointF(cx, cy - 40), QPointF(cx, cy + 40)})
        EXPECT_GT(grey(rim.x(), rim.y()), 240) << "an edge at " << rim.x() << "," << rim.y();
}

} // namespace tavoro::testing
