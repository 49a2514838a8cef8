// A live channel's bar on the demo stack in the app's own window: the demo panel's programme on
// air with its progress, the channel guide action opening the tray, and the catch-up menu
// walked with the keys to a recorded programme, whose replay goes back to the live channel with
// the mouse; shot dark and light, English and Arabic, at 1280x720 and 1920x1080.
#include "app_window_test.h"
#include "fake_xtream_panel.h"
#include "features/player/engine/mpv_playback_engine.h"
#include "framework/router.h"
#include "framework/router_location.h"
#include "shared/router/app_routes.h"
#include "test_support.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

class PlayerLiveAppWindow : public AppWindowTest {
protected:
    // the demo guide is laid out around now and the catch-up menu reads it by day
    ScopedMiddayZone midday;
    void SetUp() override
    {
        // no sound card under Xvfb
        MpvPlaybackEngine::setOptionOverrides({{QByteArrayLiteral("ao"), QByteArrayLiteral("null")}});
        panel.useDemoLiveCatalogue();
        // the clip every stream and recording serves, as on the demo stack
        panel.setMediaFile(fakes::FakeXtreamPanel::makeSampleTransportStream(mediaDir.path(), 6));
        seedDemoAccount();
        ASSERT_NO_FATAL_FAILURE(openWindow(QStringLiteral("player-live-app")));
        ASSERT_NO_FATAL_FAILURE(signInAndOpenProfile(QStringLiteral("Anna")));
    }
    void TearDown() override
    {
        if (router && router->path().startsWith(u"/player/"))
            key(Qt::Key_Escape);
        AppWindowTest::TearDown();
    }
    QQuickItem *shown(const char *name)
    {
        QQuickItem *found = nullptr;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *at) {
            if (found || !at->isVisible())
                return;
            if (at->objectName() == QLatin1String(name))
                found = at;
            for (QQuickItem *child : at->childItems())
                walk(child);
        };
        walk(window->contentItem());
        return found;
    }
    QTemporaryDir mediaDir;
    QObject *chrome()
    {
        QQuickItem *screen = item(QStringLiteral("playerScreen"));
        return screen ? screen->property("chrome").value<QObject *>() : nullptr;
    }
    // the chrome shown while waiting: it hides 3 s after the last activity
    QQuickItem *shownWithChrome(const char *name, std::chrono::milliseconds timeout)
    {
        QQuickItem *found = nullptr;
        waitUntil([&] {
            if (QObject *c = chrome())
                QMetaObject::invokeMethod(c, "showControlsBriefly");
            return (found = shown(name)) != nullptr;
        }, timeout);
        return found;
    }
};

TEST_F(PlayerLiveAppWindow, TheLiveBarOpensTheGuideAndReplaysAProgrammeFromTheCatchupMenu)
{
    router->go(playerLocation(QStringLiteral("live"), QStringLiteral("101")) + QStringLiteral("?title=France%202"));
    ASSERT_NE(waitForItem(QStringLiteral("playerScreen")), nullptr);
    ASSERT_NE(shownWithChrome("playerCatchupButton", 30s), nullptr) << "France 2 keeps a week of archive";
    ASSERT_NE(shownWithChrome("playerLiveTimeline", 30s), nullptr) << "the demo guide's programme on air";
    QMetaObject::invokeMethod(chrome(), "lockAutoHide");
    shootAcross(QStringLiteral("live-bar-demo"), {QSize(1280, 720), QSize(1920, 1080)});
    QMetaObject::invokeMethod(chrome(), "unlockAutoHide");

    // the channel guide action opens the tray; Escape closes it again
    click(shownWithChrome("playerGuideButton", 5s));
    ASSERT_TRUE(waitUntil([&] { return shown("liveTrayChip_all") != nullptr; }, 30s));
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return shown("liveTrayChip_all") == nullptr; }, 5s));

    click(shownWithChrome("playerCatchupButton", 5s));
    ASSERT_TRUE(waitUntil([&] { return shown("catchupProgramme-1") != nullptr; }, 30s)) << "the archive's programmes by day";
    // the first programme after the one on air, by the keys
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    shoot(QStringLiteral("catchup-menu-demo"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return router->path().startsWith(QStringLiteral("/player/catchup/")); }, 10s))
        << router->locationText().toStdString();
    EXPECT_TRUE(fw::Location::parse(router->locationText()).queryValue(QStringLiteral("live")).startsWith("/player/live/101"));

    QQuickItem *back = shownWithChrome("playerBackToLive", 30s);
    ASSERT_NE(back, nullptr);
    shoot(QStringLiteral("catchup-replay-demo"));
    QMetaObject::invokeMethod(chrome(), "showControlsBriefly");
    QTest::qWait(400);
    click(back);
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/player/live/101"); }, 10s)) << router->locationText().toStdString();
}

} // namespace
} // namespace tavoro::testing
