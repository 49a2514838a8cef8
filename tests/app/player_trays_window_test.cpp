// The player's trays on the demo stack in the app's own window: an episode of the fake panel's
// series opens with its queue (episodes button, next episode, the tray with its cards), and a
// live channel's tray lists the panel's channels and plays the one chosen.
#include "app_window_test.h"
#include "core/api/xtream_providers.h"
#include "core/backend/backend_session_notifier.h"
#include "core/models/series_info.h"
#include "fake_tavoro_backend.h"
#include "fake_xtream_panel.h"
#include "framework/router.h"
#include "features/player/series_playback_queue.h"
#include "shared/router/app_routes.h"
#include "shared/router/player_locations.h"
#include "test_support.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

// Drives the player through the real window: a test sends the router to a player location, waits
// for named QML items, clicks one and checks the path the router ends on. The account is seeded
// before the window opens, and the profile is opened last, since signing in needs both. Lists and
// delegates arrive after the navigation has returned, so nearly every check polls with a time
// limit.
class PlayerTraysAppWindow : public AppWindowTest {
protected:
    void SetUp() override
    {
        seedDemoAccount();
        // A fatal failure inside a helper returns only from that helper; the macro makes SetUp
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(openWindow(QStringLiteral("player-trays-app")));
        ASSERT_NO_FATAL_FAILURE(signInAndOpenProfile(QStringLiteral("Anna")));
    }
    void TearDown() override
    {
        // TearDown also runs after a fatal failure in SetUp, so the router is tested before its
        // path is read.
        if (router && router->path().startsWith(u"/player/"))
            key(Qt::Key_Escape);
        AppWindowTest::TearDown();
    }
    // a reused view keeps hidden delegates in its pool: only a visible one counts
    QQuickItem *shown(const char *name)
    {
        QQuickItem *found = nullptr;
        // A std::function, since the lambda calls itself. The first match in tree order wins, and
        // a hidden item ends its whole branch.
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
};

TEST_F(PlayerTraysAppWindow, EpisodeOfThePanelsSeriesOpensWithItsQueueAndTray)
{
    const auto service = cells().read(xtreamServiceProvider);
    ASSERT_TRUE(service);
    const SeriesInfo info = runTask(service->getSeriesInfo(301));
    const QList<EpisodeWithSeason> episodes = orderedEpisodesWithSeasonFlat(info);
    // Index 0 is the episode opened and index 1 the one chosen from the tray, so two are needed.
    ASSERT_GE(episodes.size(), 2);
    router->go(buildSeriesPlayerLocation(episodes[0].episode.title, QStringLiteral("mp4"), std::nullopt, 0, 301,
                                         QStringLiteral("The Bureau"), episodes[0].episode.id));
    ASSERT_NE(waitForItem(QStringLiteral("playerScreen")), nullptr);
    QQuickItem *button = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // Looked up again on each poll, so the click below gets the item from the last, successful
        // pass.
        button = item(QStringLiteral("playerEpisodesButton"));
        return button && button->isVisible();
    }, 30s)) << "the queue of the series arrives from the panel";
    QQuickItem *next = item(QStringLiteral("playerNextEpisode"));
    ASSERT_TRUE(next && next->isVisible());
    click(button);
    ASSERT_TRUE(waitUntil([&] { return shown("episodeTrayRow") != nullptr; }, 5s)) << "the episodes button opens the tray";
    ASSERT_NE(waitForItem(QStringLiteral("episodeCard_1"), 5s), nullptr);
    shoot(QStringLiteral("episode-tray-demo"));
    click(item(QStringLiteral("episodeCard_1")));
    // Cards count from zero: episodeCard_1 must lead to episodes[1], which also checks that the
    // tray keeps the order of the flat list.
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/player/series/") + episodes[1].episode.id.trimmed(); }, 10s))
        << router->path().toStdString();
}

TEST_F(PlayerTraysAppWindow, LiveTrayListsThePanelsChannelsAndPlaysTheChosenOne)
{
    router->go(playerLocation(QStringLiteral("live"), QStringLiteral("101")) + QStringLiteral("?title=France%202"));
    ASSERT_NE(waitForItem(QStringLiteral("playerScreen")), nullptr);
    QObject *chrome = item(QStringLiteral("playerScreen"))->property("chrome").value<QObject *>();
    ASSERT_TRUE(chrome);
    // The tray is opened through the property, so this test does not depend on the guide button.
    chrome->setProperty("channelTrayVisible", true);
    // once the catalogue is there the tray shows the playing channel's own category
    ASSERT_TRUE(waitUntil([&] {
        // Tile 101 alone would prove little, as the full list can show it too; the unselected
        // "all" chip tells the two apart.
        QQuickItem *all = shown("liveTrayChip_all");
        return shown("liveTrayTile_101") && all && !all->property("selected").toBool();
    }, 30s));
    shoot(QStringLiteral("live-tray-demo"));
    click(item(QStringLiteral("liveTrayChip_all")));
    ASSERT_TRUE(waitUntil([&] { return shown("liveTrayTile_102"); }, 10s)) << "all the panel's channels";
    QTest::qWait(300);
    // Found afresh after the pause, because the list may have changed its delegates meanwhile.
    click(shown("liveTrayTile_102"));
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/player/live/102"); }, 10s)) << router->path().toStdString();
}

} // namespace
} // namespace tavoro::testing
