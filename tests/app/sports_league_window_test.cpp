// The league screens (NBA, NFL, NHL, tennis, UFC) in a real window against the fake backend's
// league answers and the demo panel's sports channels: each league's games with the channels
// that carry them, its table (conferences, the ATP ranking, the fight card) and the feed picker
// playing a chosen channel; screenshots light and dark, English and Arabic, small and large.
#include "app_window_test.h"
#include "framework/router.h"
#include "test_support.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

class SportsLeagueWindow : public AppWindowTest {
protected:
    void SetUp() override
    {
        panel.useDemoLiveCatalogue();
        seedDemoAccount();
        shotSettle = 700ms;
        openWindow(QStringLiteral("sports-leagues"));
    }
    QObject *hub(const QString &screenName)
    {
        QQuickItem *screen = item(screenName);
        if (!screen)
            return nullptr;
        for (QObject *child : screen->children())
            if (QByteArray(child->metaObject()->className()).contains("LeagueHubViewModel"))
                return child;
        return nullptr;
    }
    // Opens a league's screen and waits for its games and its table.
    QObject *openLeague(const QString &path, const QString &screenName)
    {
        router->go(path);
        if (!waitForItem(screenName, 20s))
            return nullptr;
        QObject *vm = nullptr;
        const bool ready = waitUntil([&] {
            vm = hub(screenName);
            return vm && !vm->property("lines").toList().isEmpty() && vm->property("hasTable").toBool();
        }, 60s);
        if (!ready)
            shoot(QStringLiteral("debug-") + screenName);
        return ready ? vm : nullptr;
    }
};

TEST_F(SportsLeagueWindow, GamesWithTheirChannelsTablesAndAChosenChannelPlays)
{
    signInAndOpenProfile(QStringLiteral("Anna"));

    QObject *nba = openLeague(QStringLiteral("/nba"), QStringLiteral("nbaScreen"));
    ASSERT_NE(nba, nullptr);
    bool someChannels = false;
    for (const QVariant &l : nba->property("lines").toList())
        someChannels = someChannels || !l.toMap().value("channels").toString().isEmpty();
    EXPECT_TRUE(someChannels);
    const QVariantMap table = nba->property("table").toMap();
    EXPECT_EQ(table.value("label").toString(), "NBA");
    ASSERT_EQ(table.value("groups").toList().size(), 2);
    EXPECT_EQ(table.value("groups").toList().front().toMap().value("title").toString(), "Eastern Conference");
    // the featured games carry each side's record
    const QVariantList featured = nba->property("featured").toList();
    ASSERT_FALSE(featured.isEmpty());
    EXPECT_FALSE(featured.front().toMap().value("homeNote").toString().isEmpty());
    shootAcross(QStringLiteral("nba"));

    // a game opens its feed picker; the chosen channel plays
    ASSERT_TRUE(waitUntil([&] { return (nba = hub(QStringLiteral("nbaScreen"))) != nullptr; }));
    click(waitForItem(QStringLiteral("sportsLine0")));
    QQuickItem *picker = waitForItem(QStringLiteral("sportsFeedList"), 20s);
    ASSERT_NE(picker, nullptr);
    shoot(QStringLiteral("nba-feed-picker"));
    const qint64 channel = picker->property("model").toList().front().toMap().value("streamId").toLongLong();
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return router->path().startsWith(QStringLiteral("/player/live/")); }, 10s)) << router->path().toStdString();
    EXPECT_EQ(router->path(), QStringLiteral("/player/live/%1").arg(channel));

    QObject *ufc = openLeague(QStringLiteral("/ufc"), QStringLiteral("ufcScreen"));
    ASSERT_NE(ufc, nullptr);
    EXPECT_EQ(ufc->property("table").toMap().value("title").toString(), "Fight card");
    shootAcross(QStringLiteral("ufc"), {QSize(1280, 800)});

    QObject *tennis = openLeague(QStringLiteral("/tennis"), QStringLiteral("tennisScreen"));
    ASSERT_NE(tennis, nullptr);
    EXPECT_EQ(tennis->property("table").toMap().value("label").toString(), "ATP");
    // tennis has no replays tab
    for (const QVariant &d : tennis->property("days").toList())
        EXPECT_NE(d.toMap().value("day").toInt(), 3);
    shootAcross(QStringLiteral("tennis"), {QSize(1280, 800)});

    for (const auto &[path, name] : {std::pair{"/nfl", "nflScreen"}, std::pair{"/nhl", "nhlScreen"}}) {
        QObject *vm = openLeague(QString::fromLatin1(path), QString::fromLatin1(name));
        ASSERT_NE(vm, nullptr) << path;
        shoot(QString::fromLatin1(name));
    }
}

} // namespace
} // namespace tavoro::testing
