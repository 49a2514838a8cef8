// The live discovery view and the catch-up dialog in the real window (Xvfb) against the demo
// stack: with no category the page shows its rails (the popular French channels of the demo
// panel, favourites with the manage card); the keyboard goes from the pills down the rails,
// plays a channel and comes back; C on a recorded channel opens its catch-up dialog, whose day
// tabs and programmes the arrows walk, and Enter plays yesterday's programme from its start.
// Screenshots of both in both appearances, English and Arabic, small and large windows.
#include "app_window_test.h"
#include "core/arrangement/recent_items.h"
#include "core/arrangement/section_layout.h"
#include "core/prefs/appearance_preferences.h"
#include "fake_tavoro_backend.h"
#include "fake_xtream_panel.h"
#include "features/player/engine/mpv_playback_engine.h"
#include "features/player/engine/playback_engine.h"
#include "features/player/player_notifier.h"
#include "framework/router.h"
#include "test_support.h"

#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

class LiveDiscoveryWindow : public AppWindowTest {
protected:
    void SetUp() override
    {
        // no sound card under Xvfb
        MpvPlaybackEngine::setOptionOverrides({{QByteArrayLiteral("ao"), QByteArrayLiteral("null")}});
        panel.useDemoLiveCatalogue();
        // the clip every stream and recording serves, as on the demo stack
        panel.setMediaFile(fakes::FakeXtreamPanel::makeSampleTransportStream(mediaDir.path(), 6));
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

    // Scrolls the discovery page so that the item is on screen (the sports sections lead the page).
    void bringIntoView(QQuickItem *target)
    {
        QQuickItem *page = item(QStringLiteral("liveDiscovery"));
        if (!page || !target)
            return;
        for (QQuickItem *child : page->childItems())
            if (child->inherits("QQuickFlickable")) {
                QQuickItem *content = child->property("contentItem").value<QQuickItem *>();
                const double y = content ? target->mapToItem(content, QPointF(0, 0)).y() : 0;
                // below the status cards at the window's top
                child->setProperty("contentY", std::max(0.0, y - child->height() * 0.6));
            }
        QTest::qWait(200);
    }

    // The channel rails alone: the sports sections, first by default, have their own tests.
    void channelRailsOnly()
    {
        auto &layout = cells().read(liveDiscoverySectionLayoutProvider.notifier());
        layout.setVisible(LiveDiscoverySection::sports, false);
        layout.setVisible(LiveDiscoverySection::forYou, false);
    }

    void TearDown() override
    {
        AppWindowTest::TearDown();
        MpvPlaybackEngine::setOptionOverrides({});
    }

    // The open card menu's row with this label.
    QQuickItem *menuRow(const QString &label)
    {
        for (int i = 0; i < 12; ++i) {
            QQuickItem *row = item(QStringLiteral("cardMenuRow%1").arg(i));
            if (!row)
                break;
            QQuickItem *text = findNamedItem(row, QStringLiteral("cardMenuLabel"));
            if (text && text->property("text").toString() == label)
                return row;
        }
        return nullptr;
    }
    // The named item inside the named one, both looked up afresh: the page and its rails are
    // built anew when the playlist refresh ends, and an item held from before would be gone.
    QQuickItem *itemIn(const QString &outer, const QString &name)
    {
        QQuickItem *container = item(outer);
        return container ? findNamedItem(container, name) : nullptr;
    }
    void rightClick(QQuickItem *target)
    {
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(window, Qt::RightButton, {}, target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
        QTest::qWait(250);
    }

    QTemporaryDir mediaDir;
};

TEST_F(LiveDiscoveryWindow, ARecentChannelLeavesItsRailThroughTheTileMenuAndTheDayTabsFadeAtTheirEdges)
{
    openLive();
    if (HasFatalFailure())
        return;
    // the first playlist refresh builds the page anew when it ends: the menu comes after it
    ASSERT_TRUE(waitUntil([&] { return !cells().read(playlistBackgroundRefreshProvider.notifier()).isRunning(); }, 60s));
    channelRailsOnly();
    cells().read(liveDiscoverySectionLayoutProvider.notifier()).setVisible(LiveDiscoverySection::recent, true);
    for (qint64 id : {1002, 1001})
        cells().read(recentLiveChannelsProvider.notifier()).record(id);
    const QString rail = QStringLiteral("liveRail-recent");
    ASSERT_NE(waitForItem(rail, 15s), nullptr);
    ASSERT_TRUE(waitUntil([&] { return itemIn(rail, QStringLiteral("liveTile-1001")) != nullptr; }, 10s));
    QTest::qWait(400);

    // the recent rail's tile menu: the channel's entries, no arrangement, and the way off the rail
    rightClick(itemIn(rail, QStringLiteral("liveTile-1001")));
    ASSERT_NE(menuRow(QStringLiteral("Remove from Recently watched")), nullptr);
    EXPECT_NE(menuRow(QStringLiteral("Add to favorites")), nullptr);
    EXPECT_EQ(menuRow(QStringLiteral("Pin channel")), nullptr);
    EXPECT_EQ(menuRow(QStringLiteral("Hide channel")), nullptr);
    shoot(QStringLiteral("recent-menu"));
    click(menuRow(QStringLiteral("Remove from Recently watched")));
    EXPECT_TRUE(waitUntil([&] { return !cells().read(recentLiveChannelsProvider).contains(1001); }, 3s));
    EXPECT_TRUE(waitUntil([&] { return item(rail) && itemIn(rail, QStringLiteral("liveTile-1001")) == nullptr; }, 3s)) << "gone at once";
    EXPECT_TRUE(cells().read(recentLiveChannelsProvider).contains(1002));

    // the keyboard: the menu key opens the current tile's menu (the page may be built anew once
    // the playlist refresh ends)
    QQuickItem *page = waitForItem(QStringLiteral("liveDiscovery"), 15s);
    ASSERT_NE(page, nullptr);
    page->forceActiveFocus();
    QTest::qWait(200);
    key(Qt::Key_Menu);
    EXPECT_TRUE(waitUntil([&] { return menuRow(QStringLiteral("Remove from Recently watched")) != nullptr; }, 3s));

    key(Qt::Key_Escape);
    QTest::qWait(200);

    // a week of days is wider than the dialog: the far edge fades while the near one does not,
    // and both once the strip is scrolled to the middle
    const QVariantMap france2{{"streamId", 101}, {"name", "FR: France 2 HD"}, {"logo", ""}};
    QMetaObject::invokeMethod(item(QStringLiteral("liveDiscovery")), "openCatchup", Q_ARG(QVariant, QVariant(france2)));
    QQuickItem *tabs = waitForItem(QStringLiteral("catchupDayTabs"), 15s);
    ASSERT_NE(tabs, nullptr);
    QQuickItem *fade = item(QStringLiteral("catchupDayTabsFade"));
    ASSERT_NE(fade, nullptr);
    ASSERT_TRUE(waitUntil([&] { return tabs->property("count").toInt() >= 7; }, 10s));
    QTest::qWait(300);
    EXPECT_TRUE(fade->property("masking").toBool());
    EXPECT_DOUBLE_EQ(fade->property("rampStart").toDouble(), 0.0) << "nothing before the first tab";
    EXPECT_LT(fade->property("rampEnd").toDouble(), 1.0);
    const qreal middle = (tabs->property("contentWidth").toReal() - tabs->width()) / 2;
    tabs->setProperty("contentX", tabs->property("originX").toReal() + middle);
    QTest::qWait(200);
    EXPECT_GT(fade->property("rampStart").toDouble(), 0.0);
    EXPECT_LT(fade->property("rampEnd").toDouble(), 1.0);
    shoot(QStringLiteral("catchup-tabs-faded"));
    click(item(QStringLiteral("catchupClose")));
    EXPECT_TRUE(waitUntil([&] { return item(QStringLiteral("catchupDayTabs")) == nullptr; }, 3s));
}

TEST_F(LiveDiscoveryWindow, KeyboardThroughTheRailsAndTheCatchupDialogPlaysYesterday)
{
    openLive();
    channelRailsOnly();
    // the first playlist refresh builds the page anew when it ends: the keys come after it
    ASSERT_TRUE(waitUntil([&] { return !cells().read(playlistBackgroundRefreshProvider.notifier()).isRunning(); }, 60s));
    ASSERT_NE(waitForItem(QStringLiteral("liveRail-popular"), 30s), nullptr);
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
    QQuickItem *page = waitForItem(QStringLiteral("liveDiscovery"), 15s);
    ASSERT_NE(page, nullptr);
    page->forceActiveFocus();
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
    // today's programme on air leads its label with the still red dot
    QQuickItem *dot = nullptr;
    EXPECT_TRUE(waitUntil([&] { return (dot = item(QStringLiteral("catchupOnAirDot"))) != nullptr; }, 5s));
    if (dot) {
        EXPECT_EQ(dot->width(), 7);
        EXPECT_EQ(dot->property("color").value<QColor>(), QColor(0xFF, 0x3B, 0x30));
    }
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
    // the recording plays
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<PlayerState> &state = cells().read(playerProvider);
        return state && state->type == QStringLiteral("catchup") && state->streamId == 101 && state->engine
            && state->engine->playing() && state->engine->position() > 300ms;
    }, 20s)) << "yesterday's programme plays";
    QTest::qWait(300);
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/live"); }, 5s)) << router->path().toStdString();
}

TEST_F(LiveDiscoveryWindow, ScreenshotsInBothAppearancesLanguagesAndSizes)
{
    openLive();
    // the first playlist refresh rebuilds the page when it ends: the pictures come after it
    ASSERT_TRUE(waitUntil([&] { return !cells().read(playlistBackgroundRefreshProvider.notifier()).isRunning(); }, 60s));
    auto &appearance = cells().read(appAppearanceModeProvider.notifier());
    for (const QSize &size : {QSize(1024, 640), QSize(1920, 1080)}) {
        window->resize(size);
        for (const char *lang : {"english", "arabic"}) {
            setLanguage(QLatin1String(lang));
            for (const bool light : {false, true}) {
                appearance.setMode(light ? AppAppearanceMode::light : AppAppearanceMode::dark);
                // the page as it stands once the playlist refresh has given it its channels
                ASSERT_TRUE(waitUntil([&] {
                    QQuickItem *popular = item(QStringLiteral("liveRail-popular"));
                    return popular && popular->isVisible() && popular->height() > 0;
                }, 30s));
                const QString tag = QStringLiteral("%1x%2-%3-%4").arg(size.width()).arg(size.height()).arg(QLatin1String(lang),
                                                                                                         light ? "light" : "dark");
                shoot(QStringLiteral("discovery-") + tag);
                // the catch-up button of the on-now card opens the dialog, not the channel
                // (the page is built anew for another appearance: the card and its button come back)
                QQuickItem *card = nullptr;
                ASSERT_TRUE(waitUntil([&] {
                    card = item(QStringLiteral("liveOnNow-101"));
                    QQuickItem *button = card ? findNamedItem(card, QStringLiteral("onNowCatchup")) : nullptr;
                    return button && button->isVisible() && card->isVisible();
                }, 15s));
                bringIntoView(card);
                click(itemIn(QStringLiteral("liveOnNow-101"), QStringLiteral("onNowCatchup")));
                ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("catchupProgramme-0")) != nullptr; }, 10s));
                shoot(QStringLiteral("catchup-") + tag);
                click(item(QStringLiteral("catchupClose")));
                ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("liveCatchupDialog")) == nullptr; }, 5s));
                bringIntoView(item(QStringLiteral("liveRail-sports")));
            }
        }
    }
    setLanguage(QStringLiteral("english"));
}

} // namespace
} // namespace tavoro::testing
