// The live discovery view and the catch-up dialog in the real window (Xvfb) against the demo
// stack: with no category the page shows its rails (the popular French channels of the demo
// panel, favourites with the manage card); the keyboard goes from the pills down the rails,
// plays a channel and comes back; C on a recorded channel opens its catch-up dialog, whose day
// tabs and programmes the arrows walk, and Enter plays yesterday's programme from its start.
// Screenshots of both in both appearances, English and Arabic, small and large windows.
#include "app_window_test.h"
#include "core/prefs/appearance_preferences.h"
#include "fake_tavoro_backend.h"
#include "fake_xtream_panel.h"
#include "framework/router.h"
#include "test_support.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

class LiveDiscoveryWindow : public AppWindowTest {
protected:
    void SetUp() override
    {
        panel.useDemoLiveCatalogue();
        seedDemoAccount();
        keyPause = 40ms;
        shotSettle = 500ms;
        openWindow(QStringLiteral("live-discovery"));
        if (HasFatalFailure())
            return;
        window->resize(1280, 800);
    }
    void openLive()
    {
        signInAndOpenProfile(QStringLiteral("Anna"));
        if (HasFatalFailure())
            return;
        router->switchBranch(1);
        ASSERT_NE(waitForItem(QStringLiteral("liveScreen")), nullptr);
        ASSERT_NE(waitForItem(QStringLiteral("liveDiscovery"), 30s), nullptr);
        ASSERT_NE(waitForItem(QStringLiteral("liveRail-popular"), 30s), nullptr);
    }
    QObject *discoveryRail(const QString &key) { return item(QStringLiteral("liveRail-") + key); }
};

TEST_F(LiveDiscoveryWindow, KeyboardThroughTheRailsAndTheCatchupDialogPlaysYesterday)
{
    openLive();
    EXPECT_NE(item(QStringLiteral("liveRail-favorites")), nullptr) << "the favourites rail holds its manage card";
    EXPECT_NE(item(QStringLiteral("liveManageFavorites")), nullptr);
    // France 2 (101) leads the French popular rail of the demo panel
    ASSERT_NE(waitForItem(QStringLiteral("liveTile-101")), nullptr);

    // from the pills down into the rails: favourites first, then popular; Enter plays the first
    ASSERT_TRUE(tabTo(QStringLiteral("livePills")));
    key(Qt::Key_Down);
    ASSERT_TRUE(focusedIn(QStringLiteral("liveDiscovery")));
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return router->path().startsWith(QStringLiteral("/player/live/")); }, 5s)) << router->path().toStdString();
    ASSERT_TRUE(waitUntil([&] { return focusedIn(QStringLiteral("playerScreen")); }, 10s));
    QTest::qWait(300);
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/live"); }, 5s)) << router->path().toStdString();

    // France 2 keeps a week of archive: C opens its catch-up dialog
    ASSERT_NE(waitForItem(QStringLiteral("liveDiscovery")), nullptr);
    item(QStringLiteral("liveDiscovery"))->forceActiveFocus();
    key(Qt::Key_Down);
    key(Qt::Key_Right);
    key(Qt::Key_C);
    QQuickItem *tabs = waitForItem(QStringLiteral("catchupDayTabs"), 15s);
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("catchupProgramme-0")) != nullptr; }, 10s));
    QQuickItem *name = item(QStringLiteral("catchupChannelName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->property("text").toString(), QStringLiteral("FR: France 2 HD"));
    EXPECT_GE(tabs->property("count").toInt(), 7) << "today and a week back";
    shoot(QStringLiteral("catchup-today"));

    // Right: yesterday; Down twice: its second programme; Enter plays it from its start
    key(Qt::Key_Right);
    ASSERT_TRUE(waitUntil([&] { return findNamedItem(tabs, QStringLiteral("catchupDay-1")) != nullptr; }));
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    shoot(QStringLiteral("catchup-yesterday"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return router->path().startsWith(QStringLiteral("/player/catchup/101")); }, 5s))
        << router->path().toStdString();
    const qint64 start = router->currentLocation().queryValue(QStringLiteral("start")).toLongLong();
    const QDate startDay = QDateTime::fromSecsSinceEpoch(start).date();
    EXPECT_EQ(startDay, QDate::currentDate().addDays(-1)) << "a programme from yesterday";
    EXPECT_EQ(item(QStringLiteral("liveCatchupDialog")), nullptr) << "the dialog closed before the player opened";
    ASSERT_TRUE(waitUntil([&] { return focusedIn(QStringLiteral("playerScreen")); }, 10s));
    ASSERT_TRUE(waitUntil([&] {
        for (const fakes::FakeRequest &r : panel.requests())
            if (r.path.startsWith(QStringLiteral("/timeshift/")))
                return true;
        return false;
    }, 15s)) << "the player asked the panel for the recording";
    QTest::qWait(300);
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/live"); }, 5s)) << router->path().toStdString();
}

TEST_F(LiveDiscoveryWindow, ScreenshotsInBothAppearancesLanguagesAndSizes)
{
    openLive();
    auto &appearance = cells().read(appAppearanceModeProvider.notifier());
    for (const QSize &size : {QSize(1024, 640), QSize(1920, 1080)}) {
        window->resize(size);
        for (const char *lang : {"english", "arabic"}) {
            setLanguage(QLatin1String(lang));
            for (const bool light : {false, true}) {
                appearance.setMode(light ? AppAppearanceMode::light : AppAppearanceMode::dark);
                ASSERT_NE(waitForItem(QStringLiteral("liveRail-popular")), nullptr);
                const QString tag = QStringLiteral("%1x%2-%3-%4").arg(size.width()).arg(size.height()).arg(QLatin1String(lang),
                                                                                                         light ? "light" : "dark");
                shoot(QStringLiteral("discovery-") + tag);
                // the catch-up button of the on-now card opens the dialog, not the channel
                QQuickItem *card = waitForItem(QStringLiteral("liveOnNow-101"), 15s);
                ASSERT_NE(card, nullptr);
                click(findNamedItem(card, QStringLiteral("onNowCatchup")));
                ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("catchupProgramme-0")) != nullptr; }, 10s));
                shoot(QStringLiteral("catchup-") + tag);
                click(item(QStringLiteral("catchupClose")));
                ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("liveCatchupDialog")) == nullptr; }, 5s));
            }
        }
    }
    setLanguage(QStringLiteral("english"));
}

} // namespace
} // namespace tavoro::testing
