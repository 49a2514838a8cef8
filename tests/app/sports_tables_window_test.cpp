// The football hub's programme card and standings in a real window on the demo stack: the day
// tabs and the lines, the table card's group tabs, the window round a followed team far down its
// table, the full table page opened from the card's footer and closed with Escape; the screen's
// loading and "unavailable" states with the fake backend answering late, failing with 503 or
// never answering, each ended by Retry; the picker's header for a match carried by several
// channels; and the football standings column in the player for a live match. Screenshots light
// and dark, English and Arabic, small and large.
#include "app_window_test.h"
#include "sports_window_lines.h"
#include "core/prefs/appearance_preferences.h"
#include "core/sports/sports_interests_notifier.h"
#include "core/sports_data/sports_data_cells.h"
#include "fake_tavoro_backend.h"
#include "fake_xtream_panel.h"
#include "framework/clock.h"
#include "framework/router.h"
#include "test_support.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

class SportsTablesWindow : public AppWindowTest {
protected:
    void SetUp() override
    {
        panel.useDemoLiveCatalogue();
        seedDemoAccount();
        shotSettle = 700ms;
        openWindow(QStringLiteral("sports-tables"));
    }
    QObject *hub() { return footballHubOf(item(QStringLiteral("sportsScreen"))); }
    void openHub()
    {
        signInAndOpenProfile(QStringLiteral("Anna"));
        router->go(QStringLiteral("/sports"));
        ASSERT_NE(waitForItem(QStringLiteral("sportsScreen")), nullptr);
    }
    // Selects the league tab of that competition; false when the hub has none.
    bool selectLeague(const QString &name)
    {
        return selectHubLeague([this] { return hub(); },
                               [this](const QString &n, const std::function<bool()> &done) { return clickUntil(n, done); }, name);
    }
    // The card's footer, wherever the card lies in the page.
    void openFullTable()
    {
        QQuickItem *card = waitForItem(QStringLiteral("sportsTable"));
        ASSERT_NE(card, nullptr);
        QMetaObject::invokeMethod(card, "fullRequested");
    }
    QString rowLabel(int row)
    {
        QQuickItem *line = item(QStringLiteral("sportsTableRow%1").arg(row));
        return line ? line->property("row").toMap().value("label").toString() : QString();
    }
    // The team has been watched three times: the viewer follows it.
    void follow(const QString &team, const QString &competition)
    {
        SportsInterests interests;
        const qint64 now = fw::Clock::instance().now().toMSecsSinceEpoch();
        // against three different sides: a team counts once per opponent
        const QStringList opponents = {QStringLiteral("Paris FC"), QStringLiteral("FC Lorient"), QStringLiteral("Angers SCO")};
        for (int i = 0; i < 3; ++i)
            interests = interests.record(SportsWatch{SportKind::football, competition, {team, opponents[i]},
                                                     QStringLiteral("football:seen-%1").arg(i), now - i * 86400000LL});
        cells().read(sportsInterestsProvider.notifier()).write(interests);
    }
    // Every look of a state that survives the pages being built anew (reopen brings it back).
    void shootStates(const QString &name, const std::function<void()> &reopen)
    {
        auto &mode = cells().read(appAppearanceModeProvider.notifier());
        for (const QSize size : {QSize(1024, 640), QSize(1920, 1080)}) {
            window->resize(size);
            const QString at = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
            for (const bool arabic : {false, true}) {
                setLanguage(arabic ? QStringLiteral("arabic") : QStringLiteral("english"));
                for (const bool dark : {true, false}) {
                    mode.setMode(dark ? AppAppearanceMode::dark : AppAppearanceMode::light);
                    reopen();
                    shoot(name + at + (dark ? QStringLiteral("-dark") : QStringLiteral("-light")) + (arabic ? QStringLiteral("-arabic") : QString()));
                }
            }
        }
        setLanguage(QStringLiteral("english"));
        window->resize(1280, 800);
        QTest::qWait(300);
    }
};

TEST_F(SportsTablesWindow, GroupTabsTheFollowedTeamsWindowAndTheFullPage)
{
    openHub();
    ASSERT_NE(waitForItem(QStringLiteral("sportsLine0"), 60s), nullptr);
    follow(QStringLiteral("Montpellier HSC"), QStringLiteral("Ligue 1"));
    ASSERT_NE(item(QStringLiteral("sportsDays")), nullptr) << "the programme card's day tabs";

    // the cup in three groups: three tabs, one group shown at a time
    ASSERT_TRUE(selectLeague(QStringLiteral("UEFA Champions League")));
    ASSERT_NE(waitForItem(QStringLiteral("sportsTableTab2")), nullptr);
    EXPECT_EQ(item(QStringLiteral("sportsTableTab3")), nullptr);
    const QString firstOfA = rowLabel(0);
    ASSERT_FALSE(firstOfA.isEmpty());
    EXPECT_EQ(item(QStringLiteral("sportsTableRow4")), nullptr) << "a group of four";
    click(item(QStringLiteral("sportsTableTab1")));
    ASSERT_TRUE(waitUntil([&] { return !rowLabel(0).isEmpty() && rowLabel(0) != firstOfA; }));
    shootStates(QStringLiteral("table-tabs"), [&] { ASSERT_TRUE(selectLeague(QStringLiteral("UEFA Champions League"))); });

    // the full page: every group in its card, Escape goes back to the hub
    ASSERT_TRUE(selectLeague(QStringLiteral("UEFA Champions League")));
    click(waitForItem(QStringLiteral("sportsTableFooter")));
    ASSERT_NE(waitForItem(QStringLiteral("sportsTablePage")), nullptr);
    EXPECT_NE(waitForItem(QStringLiteral("sportsTablePageGroup2")), nullptr);
    EXPECT_NE(item(QStringLiteral("sportsTablePageGroupTitle")), nullptr) << "several groups: each card has its title";
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("sportsTablePage")) == nullptr; }));
    EXPECT_EQ(router->path(), QStringLiteral("/sports"));
    // (the page is pushed over the hub: while it stays open the hub is not on the screen)
    shootStates(QStringLiteral("table-page-groups"), [&] {
        if (!item(QStringLiteral("sportsTablePage"))) {
            ASSERT_TRUE(selectLeague(QStringLiteral("UEFA Champions League")));
            openFullTable();
        }
        ASSERT_NE(waitForItem(QStringLiteral("sportsTablePage")), nullptr);
    });
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("sportsTablePage")) == nullptr; }));

    // eighteen clubs, the followed one 12th: ten rows round it, marked
    ASSERT_TRUE(selectLeague(QStringLiteral("Ligue 1")));
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("sportsTableFollowed")) != nullptr; }, 20s));
    EXPECT_EQ(item(QStringLiteral("sportsTableTabs")) ? item(QStringLiteral("sportsTableTabs"))->isVisible() : false, false);
    EXPECT_NE(item(QStringLiteral("sportsTableRow9")), nullptr);
    EXPECT_EQ(item(QStringLiteral("sportsTableRow10")), nullptr) << "at most ten rows";
    EXPECT_EQ(item(QStringLiteral("sportsTableRow0"))->property("row").toMap().value("position").toString(), QStringLiteral("7"))
        << "the window starts five rows above the 12th";
    shootStates(QStringLiteral("table-followed"), [&] { ASSERT_TRUE(selectLeague(QStringLiteral("Ligue 1"))); });

    // one long group on a wide window: two cards side by side
    window->resize(1920, 1080);
    openFullTable();
    ASSERT_NE(waitForItem(QStringLiteral("sportsTablePage")), nullptr);
    ASSERT_NE(waitForItem(QStringLiteral("sportsTablePageGroup1")), nullptr) << "the 18 rows halved into two cards";
    EXPECT_EQ(item(QStringLiteral("sportsTablePageGroupTitle")), nullptr) << "one group: no title row";
    shootStates(QStringLiteral("table-page-halves"), [&] {
        if (!item(QStringLiteral("sportsTablePage"))) {
            ASSERT_TRUE(selectLeague(QStringLiteral("Ligue 1")));
            openFullTable();
        }
        ASSERT_NE(waitForItem(QStringLiteral("sportsTablePage")), nullptr);
    });
    // the back button closes it too
    click(waitForItem(QStringLiteral("sportsTableBack")));
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("sportsTablePage")) == nullptr; }));
}

TEST_F(SportsTablesWindow, LateFailedAndSilentListingsEndInUnavailableWithARetryThatAsksAgain)
{
    // late: the ring, then the matches
    backend.delayNext(QStringLiteral("/sports/fixtures"), 4s);
    openHub();
    QQuickItem *ring = waitForItem(QStringLiteral("sportsLoading"), 20s);
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(waitUntil([&] { return ring->isVisible(); }, 10s));
    shootStates(QStringLiteral("hub-loading"), [] {});
    ASSERT_NE(waitForItem(QStringLiteral("sportsLine0"), 60s), nullptr);

    // a 503: "unavailable" and Retry, which asks the backend again
    router->go(QStringLiteral("/"));
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/"); }));
    backend.failNext(QStringLiteral("/sports/fixtures"), fakes::FakeReply::error(503), 20);
    cells().invalidate(sportsFixturesProvider);
    router->go(QStringLiteral("/sports"));
    QQuickItem *retry = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (retry = item(QStringLiteral("sportsRetry"))) && retry->isVisible(); }, 60s));
    EXPECT_EQ(hub()->property("emptyReason").toString(), QStringLiteral("unavailable"));
    shootStates(QStringLiteral("hub-unavailable"), [&] { ASSERT_NE(waitForItem(QStringLiteral("sportsRetry"), 20s), nullptr); });
    backend.clearFailures();
    const int asked = backend.requestsTo(QStringLiteral("GET"), QStringLiteral("/sports/fixtures"));
    // by keys: Tab reaches the pill, Enter retries
    ASSERT_TRUE(tabTo(QStringLiteral("sportsRetry")));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return backend.requestsTo(QStringLiteral("GET"), QStringLiteral("/sports/fixtures")) > asked; }, 20s));
    EXPECT_NE(waitForItem(QStringLiteral("sportsLine0"), 60s), nullptr) << "the retry loaded the matches";

    // no answer at all: the ring gives way to "unavailable" once the request times out
    router->go(QStringLiteral("/"));
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/"); }));
    // (the first market's request hangs until the client's receive limit, the next ones fail)
    backend.failNext(QStringLiteral("/sports/fixtures"), fakes::FakeReply::hang(), 1);
    backend.failNext(QStringLiteral("/sports/fixtures"), fakes::FakeReply::error(503), 20);
    const int before = backend.requestsTo(QStringLiteral("GET"), QStringLiteral("/sports/fixtures"));
    cells().invalidate(sportsFixturesProvider);
    router->go(QStringLiteral("/sports"));
    ASSERT_TRUE(waitUntil([&] { return backend.requestsTo(QStringLiteral("GET"), QStringLiteral("/sports/fixtures")) > before; }, 20s));
    ASSERT_TRUE(waitUntil([&] { QQuickItem *r = item(QStringLiteral("sportsRetry")); return r && r->isVisible(); }, 120s))
        << "a backend that never answers ends in unavailable";
    backend.clearFailures();
    click(item(QStringLiteral("sportsRetry")));
    EXPECT_NE(waitForItem(QStringLiteral("sportsLine0"), 60s), nullptr);
}

TEST_F(SportsTablesWindow, APickerForAMatchOnSeveralChannelsAndTheStandingsColumnOfALiveMatch)
{
    // matches on air whatever the time of day (the demo's own kick-offs leave gaps)
    backend.sportsEdgeCases = true;
    // light from the start: the picker first opens over the page it was asked from
    cells().read(appAppearanceModeProvider.notifier()).setMode(AppAppearanceMode::light);
    openHub();
    ASSERT_NE(waitForItem(QStringLiteral("sportsLine0"), 60s), nullptr);
    QObject *vm = hub();
    ASSERT_NE(vm, nullptr);
    // a live match of a league with its table, carried by several channels
    QString code;
    ASSERT_TRUE(waitUntil([&] {
        for (const QVariant &f : (vm = hub()) ? vm->property("featured").toList() : QVariantList())
            if (f.toMap().value("live").toBool() && f.toMap().value("otherChannels").toInt() > 0)
                return true;
        return false;
    }, 30s)) << "the demo has a live match on several channels";
    QVariantMap live;
    for (const QVariant &f : vm->property("featured").toList())
        if (f.toMap().value("live").toBool() && f.toMap().value("otherChannels").toInt() > 0) {
            live = f.toMap();
            break;
        }
    QMetaObject::invokeMethod(vm, "openMatch", Q_ARG(QString, live.value("id").toString()));
    QQuickItem *list = waitForItem(QStringLiteral("sportsFeedList"), 20s);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitUntil([&] { return list->property("count").toInt() >= 2; }, 20s));
    QQuickItem *sides = waitForItem(QStringLiteral("sportsFeedPickerSides"));
    ASSERT_NE(sides, nullptr);
    EXPECT_TRUE(sides->isVisible()) << "home and away named: the crest row";
    QQuickItem *dot = item(QStringLiteral("sportsFeedPickerLive"));
    ASSERT_NE(dot, nullptr);
    EXPECT_TRUE(dot->isVisible());
    // the hub blurred behind it, light and dark
    // the surface reads the window's graphics once the popup is in the window, which may be a
    // little after its header shows: until then it draws the plain fill
    QQuickItem *blur = waitForItem(QStringLiteral("sportsFeedPickerBlur"), 10s);
    if (!blur) {
        QQuickItem *surface = item(QStringLiteral("sportsFeedPickerSurface"));
        QSGRendererInterface *graphics = window->rendererInterface();
        ADD_FAILURE() << "a real window blurs the page behind the picker; the surface's blurred: "
                      << (surface ? surface->property("blurred").toString().toStdString() : std::string("no surface"))
                      << ", the window's graphics: " << (graphics ? int(graphics->graphicsApi()) : -1);
    }
    ASSERT_NE(blur, nullptr);
    shoot(QStringLiteral("picker-live-blurred-light"));
    shootAcross(QStringLiteral("picker-live"));
    // (a new appearance builds the page anew: the picker is opened again from the new one)
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("sportsFeedList")) == nullptr; }, 5s));
    ASSERT_NE(vm = hub(), nullptr);
    QMetaObject::invokeMethod(vm, "openMatch", Q_ARG(QString, live.value("id").toString()));
    list = waitForItem(QStringLiteral("sportsFeedList"), 20s);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitUntil([&] { return list->property("count").toInt() >= 2; }, 20s));

    // the first feed plays with the competition's standings; the column marks the clubs on air
    list->forceActiveFocus();
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return router->path().startsWith(QStringLiteral("/player/live/")); }, 20s));
    const QString at = router->currentLocation().toString();
    EXPECT_TRUE(at.contains(QStringLiteral("standingsCompetition="))) << at.toStdString();
    ASSERT_TRUE(clickUntil(QStringLiteral("playerStandingsButton"), [&] {
        QQuickItem *column = item(QStringLiteral("sportsStandingsColumn"));
        return column && column->isVisible();
    }, 40s));
    QQuickItem *column = item(QStringLiteral("sportsStandingsColumn"));
    // both clubs of the live match carry the dot
    int onAir = 0;
    for (const QVariant &g : column->property("standings").toMap().value("groups").toList())
        for (const QVariant &r : g.toMap().value("rows").toList())
            onAir += r.toMap().value("onAir").toBool() ? 1 : 0;
    EXPECT_GE(onAir, 2);
    shoot(QStringLiteral("player-standings-column"));
    setLanguage(QStringLiteral("arabic"));
    shoot(QStringLiteral("player-standings-column-arabic"));
    setLanguage(QStringLiteral("english"));
    window->resize(1024, 640);
    shoot(QStringLiteral("player-standings-column-1024x640"));
    window->resize(1920, 1080);
    shoot(QStringLiteral("player-standings-column-1920x1080"));
    window->resize(1280, 800);
}

} // namespace
} // namespace tavoro::testing
