// The player page in a real window (Xvfb, OpenGL) over fake engines, reached through the app's
// player route: a film with its chrome, a live channel, the explained error with its retry, the
// chrome hiding after 3 s of playing, one open per new location, and every state drawn in both
// appearances in English and Arabic with no text wider than its box.
// The PNGs land in $TAVORO_SCREENSHOT_DIR (default: the build's "screenshots/player").
#include "app/app_router.h"
#include "core/api/xtream_providers.h"
#include "core/storage/local_storage_provider.h"
#include "fake_playback_engine.h"
#include "features/player/player_catalog.h"
#include "features/player/player_feature.h"
#include "features/player/player_cells.h"
#include "features/player/player_notifier.h"
#include "features/player/stream_connectivity.h"
#include "features/player/track_preferences.h"
#include "framework/cells.h"
#include "framework/router.h"
#include "shared/router/app_routes.h"
#include "shared/router/player_locations.h"
#include "shared/router/player_route_arguments.h"
#include "window_shots.h"

#include <QQuickItem>
#include <QTest>

namespace tavoro::testing {
namespace {

const QByteArray kHost = R"(
import QtQuick
import TavoroTV.Framework
import TavoroTV.L10n
Item {
    property var router
    width: 1280
    height: 720
    LayoutMirroring.enabled: L10n.mirrored
    LayoutMirroring.childrenInherit: true
    RouterView { anchors.fill: parent; router: parent.router }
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
        container = std::make_unique<fw::ProviderContainer>(std::initializer_list<fw::Override>{
            localStorageProvider.overrideWithValue(std::make_shared<LocalStorage>()),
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
                engine = e.get();
                return std::unique_ptr<PlaybackEngine>(std::move(e));
            }),
        });
        container->read(credentialProvider.notifier()).set(Credential::fromXtreamInput("http://127.0.0.1:9", "anna", "pw"));
        fw::setAppContainer(container.get());
    }
    void TearDown() override
    {
        closeShotWindow(shots, harness);
        delete router;
        runTask(container->read(playerProvider.notifier()).disposePlayer());
        fw::setAppContainer(nullptr);
        container.reset();
    }
    bool open(const char *type, const char *id, const char *title)
    {
        router = new fw::Router(appRouteTable({playerFeature()}, container.get()));
        router->go(locationOf(type, id, title));
        harness = openTestWindow(kHost, {{QStringLiteral("router"), QVariant::fromValue<QObject *>(router)}});
        if (!harness)
            return false;
        screen = harness->find(QStringLiteral("playerScreen"));
        shots = std::make_unique<WindowShots>(*harness, QStringLiteral("player"));
        return screen && waitUntil([&] { return engine && engine->playing(); }, std::chrono::seconds(3));
    }
    // A picture of 1280x720 at 95 s of a 2 h film.
    void playing()
    {
        engine->setVideoParams({1280, 720, std::nullopt});
        engine->setDuration(std::chrono::seconds(7200));
        engine->setPosition(std::chrono::seconds(95));
    }
    void shootAll(const QString &name)
    {
        for (const bool light : {false, true})
            for (const char *language : {"en", "ar"}) {
                shots->setLight(light);
                shots->setLanguage(QString::fromLatin1(language));
                shots->shoot(name);
            }
        shots->setLight(false);
        shots->setLanguage(QStringLiteral("en"));
    }
    QVariant vmValue(const char *property) const { return screen->property("vm").value<QObject *>()->property(property); }

    std::unique_ptr<fw::ProviderContainer> container;
    std::unique_ptr<QmlHarness> harness;
    std::unique_ptr<WindowShots> shots;
    QQuickItem *screen{nullptr};
    QPointer<FakePlaybackEngine> engine;
    int engines{0};
    fw::Router *router{nullptr};
    bool failOpens{false};
};

} // namespace

TEST_F(PlayerScreenWindow, FilmShowsItsChromeThenHidesItWhilePlaying)
{
    ASSERT_TRUE(open("movie", "7", "Dune: Part Two"));
    playing();
    EXPECT_TRUE(harness->findVisible(QStringLiteral("playerSeekBar")));
    EXPECT_EQ(harness->read(QStringLiteral("playerTitle"), "text").toString(), "Dune: Part Two");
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

TEST_F(PlayerScreenWindow, FailedStartIsExplainedWithARetry)
{
    ASSERT_TRUE(open("movie", "7", "Dune: Part Two"));
    failOpens = true;
    QMetaObject::invokeMethod(screen, "start");
    ASSERT_TRUE(waitUntil([&] { return harness->findVisible(QStringLiteral("playerError")) != nullptr; }, std::chrono::seconds(10)));
    EXPECT_EQ(vmValue("errorKey").toString(), "playbackErrorNotFound");
    shootAll(QStringLiteral("error"));
    failOpens = false;
    harness->click(harness->findVisible(QStringLiteral("playerRetry")));
    ASSERT_TRUE(waitUntil([&] { return !harness->findVisible(QStringLiteral("playerError")) && engine && engine->playing(); },
                          std::chrono::seconds(5)));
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
    QQuickItem *button = harness->findVisible(QStringLiteral("playerTracksButton"));
    ASSERT_TRUE(button);
    harness->click(button);
    ASSERT_TRUE(waitUntil([&] { return harness->findVisible(QStringLiteral("playerTrack_audio_2")) != nullptr; },
                          std::chrono::seconds(5)));
    EXPECT_TRUE(harness->findVisible(QStringLiteral("playerTrack_subtitleOff_no")));
    EXPECT_TRUE(harness->findVisible(QStringLiteral("playerTrack_preset_clearVoice")));
    EXPECT_TRUE(harness->read(QStringLiteral("playerTrack_audio_1"), "selected").toBool())
        << "the film started on the track in the profile's language";
    shootAll(QStringLiteral("tracks"));

    harness->click(harness->findVisible(QStringLiteral("playerTrack_audio_2")));
    EXPECT_EQ(engine->selection().audio->id, "2");
    EXPECT_EQ(container->read(preferredPlaybackTracksProvider).audio, "fr");
    EXPECT_TRUE(waitUntil([&] { return !harness->findVisible(QStringLiteral("playerTrack_audio_2")); }, std::chrono::seconds(3)))
        << "a choice closes the menu";
}

TEST_F(PlayerScreenWindow, SourceMenuMovesTheChannelToTheChosenVariant)
{
    ASSERT_TRUE(open("live", "1", "TF1"));
    playing();
    QQuickItem *button = harness->findVisible(QStringLiteral("playerSourcesButton"));
    ASSERT_TRUE(button) << "a channel with several variants offers them";
    harness->click(button);
    ASSERT_TRUE(waitUntil([&] { return harness->findVisible(QStringLiteral("playerSource_2")) != nullptr; }, std::chrono::seconds(5)));
    const qint64 playing = vmValue("streamId").toLongLong();
    const qint64 other = playing == 2 ? 3 : 2;
    EXPECT_TRUE(harness->read(QStringLiteral("playerSource_auto"), "selected").toBool() || playing != 1);
    shootAll(QStringLiteral("sources"));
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

} // namespace tavoro::testing
