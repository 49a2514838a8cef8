// The football screen in a real window against the fake backend's listings and the demo panel's
// sports channels and guide: matches with their channels, the standings table, the feed picker
// by mouse and keys, a reminder set with the bell whose tap opens the match's channel, and
// screenshots light and dark, English and Arabic, small and large.
#include "app_window_test.h"
#include "core/backend/backend_session_notifier.h"
#include "core/prefs/appearance_preferences.h"
#include "core/sports_data/sports_data_cells.h"
#include "core/sports_data/sports_guide_cells.h"
#include "core/sports_data/sports_reminders.h"
#include "fake_tavoro_backend.h"
#include "features/sports/sports_reminder_delivery.h"
#include "fake_xtream_panel.h"
#include "framework/router.h"
#include "shared/app_theme.h"
#include "test_support.h"

#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

class SportsWindow : public AppWindowTest {
protected:
    void SetUp() override
    {
        panel.useDemoLiveCatalogue();
        seedDemoAccount();
        shotSettle = 700ms;
        openWindow(QStringLiteral("sports"));
    }
    // The screen's view model (the page is built anew when the appearance changes).
    QObject *hub()
    {
        QQuickItem *screen = item(QStringLiteral("sportsScreen"));
        if (!screen)
            return nullptr;
        for (QObject *child : screen->children())
            if (QByteArray(child->metaObject()->className()).contains("FootballHubViewModel"))
                return child;
        return nullptr;
    }
};

TEST_F(SportsWindow, MatchesChannelsTableFeedPickerAndAReminderThatOpensItsChannel)
{
    signInAndOpenProfile(QStringLiteral("Anna"));
    router->go(QStringLiteral("/sports"));
    ASSERT_NE(waitForItem(QStringLiteral("sportsScreen")), nullptr);
    QQuickItem *first = waitForItem(QStringLiteral("sportsLine0"), 60s);
    if (!first)
        shoot(QStringLiteral("debug-no-lines"));
    ASSERT_NE(first, nullptr);
    // the day's matches with the channels that carry them
    QObject *vm = hub();
    ASSERT_NE(vm, nullptr);
    ASSERT_TRUE(waitUntil([&] { return vm->property("hasTable").toBool() || !vm->property("featured").toList().isEmpty(); }, 20s));
    const QVariantList shown = vm->property("lines").toList();
    ASSERT_FALSE(shown.isEmpty());
    bool someChannels = false;
    for (const QVariant &l : shown)
        someChannels = someChannels || !l.toMap().value("channels").toString().isEmpty();
    EXPECT_TRUE(someChannels);
    // the guide confirms channels of the matches still to come once it is read (the demo guide
    // airs every listed match)
    EXPECT_TRUE(waitUntil([&] {
        const auto &matches = cells().read(sportsScreenMatchesProvider);
        if (matches.hasValue())
            for (const SportsMatch &m : matches.value())
                if (m.guide == SportsMatchGuide::announced)
                    return true;
        return false;
    }, 30s)) << "guide reads: " << panel.requestsTo(QStringLiteral("/xmltv.php")).size();
    shootAcross(QStringLiteral("football"));
    // another appearance builds the pages anew
    ASSERT_TRUE(waitUntil([&] { return (vm = hub()) != nullptr && !vm->property("lines").toList().isEmpty(); }, 20s));

    // the league tabs filter the programme
    click(waitForItem(QStringLiteral("sportsLeague1")));
    ASSERT_TRUE(waitUntil([&] { return vm->property("leagues").toList().value(1).toMap().value("selected").toBool(); }));
    const QString league = vm->property("leagues").toList().value(1).toMap().value("key").toString();
    for (const QVariant &l : vm->property("lines").toList())
        EXPECT_EQ(l.toMap().value("competition").toString(), league);
    ASSERT_TRUE(waitUntil([&] { return vm->property("hasTable").toBool(); }, 20s)) << "the competition's standings";
    shoot(QStringLiteral("football-league"));
    setLanguage(QStringLiteral("arabic"));
    shoot(QStringLiteral("football-league-arabic"));
    setLanguage(QStringLiteral("english"));

    // keys: a line opens its feed picker with Enter, Escape closes it
    ASSERT_TRUE(tabTo(QStringLiteral("sportsLine0")));
    key(Qt::Key_Return);
    ASSERT_NE(waitForItem(QStringLiteral("sportsFeedList")), nullptr);
    shoot(QStringLiteral("football-league-picker"));
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("sportsFeedList")) == nullptr; }));
    EXPECT_EQ(router->path(), QStringLiteral("/sports"));
    click(waitForItem(QStringLiteral("sportsLeague0")));

    // yesterday's matches whose recording the archive holds are replays
    click(waitForItem(QStringLiteral("sportsDay0")));
    EXPECT_TRUE(waitUntil([&] {
        for (const QVariant &l : vm->property("lines").toList())
            if (l.toMap().value("replay").toBool())
                return true;
        return false;
    }, 20s));
    shoot(QStringLiteral("football-yesterday"));

    // an upcoming match: its bell sets a reminder
    int upcoming = -1;
    QString fixtureId;
    ASSERT_TRUE(waitUntil([&] {
        const QVariantList days = vm->property("days").toList();
        for (const QVariant &d : days)
            if (d.toMap().value("day").toInt() == 1 && d.toMap().value("count").toInt() > 0)
                return true;
        return false;
    }, 10s));
    click(waitForItem(QStringLiteral("sportsDay2")));
    ASSERT_TRUE(waitUntil([&] {
        const QVariantList ls = vm->property("lines").toList();
        for (int i = 0; i < ls.size(); ++i)
            if (ls[i].toMap().value("reminderOffered").toBool()) {
                upcoming = i;
                fixtureId = ls[i].toMap().value("id").toString();
                return true;
            }
        return false;
    }));
    click(waitForItem(QStringLiteral("sportsBell%1").arg(upcoming)));
    const QString reminderId = QStringLiteral("football:") + fixtureId;
    ASSERT_TRUE(waitUntil([&] { return cells().read(sportsRemindersProvider).contains(reminderId); }));
    shoot(QStringLiteral("football-reminder-set"));

    // a tap on the delivered reminder: the hub opens the match's feed picker; a feed plays
    router->go(QStringLiteral("/"));
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/"); }));
    cells().read(sportsReminderTapPendingProvider.notifier()).set(reminderId);
    // the picker's list (the dialog itself is a popup, not an item)
    QQuickItem *picker = waitForItem(QStringLiteral("sportsFeedList"), 20s);
    ASSERT_NE(picker, nullptr) << router->path().toStdString();
    EXPECT_EQ(router->path(), QStringLiteral("/sports"));
    shoot(QStringLiteral("football-feed-picker"));
    const QVariantList feeds = picker->property("model").toList();
    ASSERT_FALSE(feeds.isEmpty());
    const qint64 channel = feeds.front().toMap().value("streamId").toLongLong();
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return router->path().startsWith(QStringLiteral("/player/live/")); }, 10s)) << router->path().toStdString();
    EXPECT_EQ(router->path(), QStringLiteral("/player/live/%1").arg(channel));

    // the in-app note's action (no notification service) opens the same match
    router->go(QStringLiteral("/"));
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/"); }));
    router->push(sportsReminderNoteLocation(reminderId));
    ASSERT_NE(waitForItem(QStringLiteral("sportsFeedList"), 20s), nullptr);
    EXPECT_EQ(router->path(), QStringLiteral("/sports"));
    key(Qt::Key_Escape);
}

// While the sports guide is still being read (the panel's XMLTV does not answer), a line stands a
// thin ring where its channels will be, and a featured match says "on" and the ring; a guide later
// than its time leaves the channels as they were.
TEST_F(SportsWindow, WhileTheGuideIsReadALineShowsARingWhereItsChannelsWillBe)
{
    panel.route("GET", QStringLiteral("/xmltv.php"), fakes::FakeReply::hang());
    signInAndOpenProfile(QStringLiteral("Anna"));
    const auto pendingLine = [&]() -> int {
        QObject *vm = hub();
        if (!vm)
            return -1;
        const QVariantList lines = vm->property("lines").toList();
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].toMap().value("guidePending").toBool())
                return i;
        return -1;
    };
    auto &mode = cells().read(appAppearanceModeProvider.notifier());
    for (const bool arabic : {false, true}) {
        setLanguage(arabic ? QStringLiteral("arabic") : QStringLiteral("english"));
        for (const bool light : {false, true}) {
            mode.setMode(light ? AppAppearanceMode::light : AppAppearanceMode::dark);
            // the screen's matches are asked for anew, with a fresh wait for the guide
            router->go(QStringLiteral("/"));
            ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/"); }));
            QTest::qWait(300);
            router->go(QStringLiteral("/sports"));
            int line = -1;
            ASSERT_TRUE(waitUntil([&] { return (line = pendingLine()) >= 0; }, 60s)) << arabic << light;
            QQuickItem *ring = waitForItem(QStringLiteral("sportsLineGuidePending%1").arg(line), 5s);
            ASSERT_NE(ring, nullptr);
            EXPECT_NEAR(ring->width(), 0.84 * 15, 0.01);
            EXPECT_NEAR(ring->property("strokeWidth").toDouble(), 1.6, 0.01);
            EXPECT_EQ(ring->property("color").value<QColor>(), AppTheme::textDim()) << "the theme's dim text colour";
            EXPECT_EQ(item(QStringLiteral("sportsLineChannels%1").arg(line)), nullptr) << "no channels beside the ring";
            if (QQuickItem *featured = item(QStringLiteral("sportsFeaturedGuidePending0")))
                EXPECT_NEAR(featured->width(), 11.5, 0.01);
            shoot(QStringLiteral("football-guide-pending-%1-%2").arg(light ? "light" : "dark", arabic ? "arabic" : "english"));
        }
    }
    setLanguage(QStringLiteral("english"));
    mode.setMode(AppAppearanceMode::dark);

    // eight seconds in all: the lines stop waiting and name their channels as they were
    int line = -1;
    ASSERT_TRUE(waitUntil([&] { return (line = pendingLine()) >= 0; }, 30s));
    ASSERT_TRUE(waitUntil([&] { return pendingLine() < 0; }, 20s));
    QObject *vm = hub();
    ASSERT_NE(vm, nullptr);
    EXPECT_FALSE(vm->property("lines").toList().value(line).toMap().value("channels").toString().isEmpty());
    EXPECT_NE(waitForItem(QStringLiteral("sportsLineChannels%1").arg(line)), nullptr);
    EXPECT_EQ(item(QStringLiteral("sportsLineGuidePending%1").arg(line)), nullptr);
}

} // namespace
} // namespace tavoro::testing
