// The league screens (NBA, NFL, NHL, tennis, UFC) in a real window against the fake backend's
// league answers and the demo panel's sports channels: each league's games with the channels
// that carry them, its table (conferences, the ATP ranking, the fight card) and the feed picker
// playing a chosen channel; screenshots light and dark, English and Arabic, small and large.
#include "app_window_test.h"
#include "sports_window_lines.h"
#include "core/sports/sports_hub.h"
#include "core/arrangement/section_layout.h"
#include "core/prefs/appearance_preferences.h"
#include "core/sports_data/sports_reminders.h"
#include "framework/router.h"
#include "shared/toast_service.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

class SportsLeagueWindow : public AppWindowTest {
protected:
    void SetUp() override
    {
        panel.useDemoLiveCatalogue();
        // the clip every stream serves, as on the demo stack: a channel that never opens goes
        // through the player's rounds of retries, and after the last its bar and the standings
        // over the video are gone
        panel.setMediaFile(fakes::FakeXtreamPanel::makeSampleTransportStream(mediaDir.path(), 6));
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
            if (QByteArray(child->metaObject()->className()).contains("HubViewModel"))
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
    // Clicks the live bar's standings toggle once the bar is complete and laid out. The guide and
    // catch-up buttons before it arrive with their own data after the player is built, and a row
    // places its buttons only just before the window draws: on a busy machine a press at the
    // toggle's place from before lands on the catch-up button and opens its sheet.
    void clickStandingsToggle()
    {
        auto frames = std::make_shared<std::atomic<int>>(0);
        const auto drawn = QObject::connect(window, &QQuickWindow::frameSwapped, window, [frames] { ++*frames; },
                                            Qt::DirectConnection);
        const auto shown = [&](const char *name) {
            QQuickItem *it = item(QString::fromLatin1(name));
            return it && it->isVisible();
        };
        QRectF lastPlace;
        int moves = 0;
        const bool settled = waitUntil([&] {
            QQuickItem *screen = item(QStringLiteral("playerScreen"));
            // the chrome fades out when left alone; the pointer moving over the video brings it back
            if (screen && !screen->property("controlsVisible").toBool())
                QTest::mouseMove(window, QPoint(window->width() / 2 + (++moves % 2) * 8, window->height() / 3));
            if (!screen || !screen->property("controlsVisible").toBool() || !shown("playerGuideButton") ||
                !shown("playerCatchupButton") || !shown("playerStandingsButton")) {
                lastPlace = {};
                return false;
            }
            // a frame drawn since the last look: what was to be placed then is in its place now
            const int before = *frames;
            window->update();
            if (!waitUntil([&] { return *frames > before; }, 5s))
                return false;
            QQuickItem *toggle = item(QStringLiteral("playerStandingsButton"));
            if (!toggle || !toggle->isVisible()) {
                lastPlace = {};
                return false;
            }
            const QRectF place = toggle->mapRectToScene(toggle->boundingRect());
            const bool still = place == lastPlace;
            lastPlace = place;
            return still;
        }, 20s);
        QObject::disconnect(drawn);
        ASSERT_TRUE(settled) << playerKeysState();
        click(item(QStringLiteral("playerStandingsButton")));
    }
    // Clicks the standings toggle until the chrome has the standings on: a click that lands as
    // the chrome hides (its delay can pass while a loaded machine lays the bar out) only brings
    // the controls back.
    void openStandings()
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            clickStandingsToggle();
            if (HasFatalFailure())
                return;
            const bool on = waitUntil([&] {
                QQuickItem *screen = item(QStringLiteral("playerScreen"));
                QObject *chrome = screen ? screen->property("chrome").value<QObject *>() : nullptr;
                return chrome && chrome->property("standingsVisible").toBool();
            }, 2s);
            if (on)
                return;
        }
        ADD_FAILURE() << "the standings toggle did not take: " << standingsState();
    }
    // Whether the standings are asked for and offered where the player lays them, for a failure's message.
    std::string standingsState()
    {
        std::string out = playerKeysState();
        if (QQuickItem *overlay = item(QStringLiteral("playerStandingsOverlay")); overlay && overlay->parentItem())
            out += "; offered=" + std::to_string(overlay->parentItem()->property("offered").toBool())
                   + " overlay active=" + std::to_string(overlay->property("active").toBool())
                   + " status=" + std::to_string(overlay->property("status").toInt());
        else
            out += "; no standings overlay";
        return out;
    }
    // Where a key would go in the player, for a failure's message: the focus chain, the
    // chrome's flags and any popup open over the window.
    std::string playerKeysState()
    {
        QStringList chain;
        for (QQuickItem *it = window->activeFocusItem(); it; it = it->parentItem())
            chain << QString::fromLatin1(it->metaObject()->className()) + QLatin1Char('/') + it->objectName();
        QString out = QStringLiteral("focus: ") + chain.join(QStringLiteral(" < "));
        if (QQuickItem *screen = item(QStringLiteral("playerScreen")))
            if (QObject *chrome = screen->property("chrome").value<QObject *>())
                for (const char *flag : {"standingsVisible", "channelTrayVisible", "episodeTrayVisible", "fullScreen", "controlsVisible"})
                    out += QStringLiteral("; %1=%2").arg(QString::fromLatin1(flag)).arg(chrome->property(flag).toBool());
        for (QObject *o : window->findChildren<QObject *>())
            if (o->inherits("QQuickPopup") && o->property("visible").toBool())
                out += QStringLiteral("; open popup ") + QString::fromLatin1(o->metaObject()->className()) + QLatin1Char('/') + o->objectName();
        return out.toStdString();
    }

    QTemporaryDir mediaDir;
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
    // the featured games carry each side's record (they follow the games, a moment later on a busy machine)
    ASSERT_TRUE(waitUntil([&] { return !nba->property("featured").toList().isEmpty(); }));
    const QVariantList featured = nba->property("featured").toList();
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
    // a game already over (the night's games, seen in the morning) plays its recording
    ASSERT_TRUE(waitUntil([&] { return router->path().startsWith(QStringLiteral("/player/")); }, 10s)) << router->path().toStdString();
    EXPECT_TRUE(router->path() == QStringLiteral("/player/live/%1").arg(channel)
                || router->path().startsWith(QStringLiteral("/player/catchup/%1").arg(channel)))
        << router->path().toStdString();

    QObject *ufc = openLeague(QStringLiteral("/ufc"), QStringLiteral("ufcScreen"));
    ASSERT_NE(ufc, nullptr);
    EXPECT_EQ(ufc->property("table").toMap().value("title").toString(), "Fight card");
    shootAcross(QStringLiteral("ufc"), {QSize(1280, 800)});

    QObject *tennis = openLeague(QStringLiteral("/tennis"), QStringLiteral("tennisScreen"));
    ASSERT_NE(tennis, nullptr);
    EXPECT_EQ(tennis->property("table").toMap().value("label").toString(), "ATP");
    // tennis has no replays tab
    for (const QVariant &d : tennis->property("days").toList())
        EXPECT_NE(d.toMap().value("day").toInt(), int(SportsHubDay::replays));
    shootAcross(QStringLiteral("tennis"), {QSize(1280, 800)});

    for (const auto &[path, name] : {std::pair{"/nfl", "nflScreen"}, std::pair{"/nhl", "nhlScreen"}}) {
        QObject *vm = openLeague(QString::fromLatin1(path), QString::fromLatin1(name));
        ASSERT_NE(vm, nullptr) << path;
        shoot(QString::fromLatin1(name));
    }
}

TEST_F(SportsLeagueWindow, Formula1WeekendAndCricketMatchesWithTheirChannels)
{
    signInAndOpenProfile(QStringLiteral("Anna"));

    // the grand prix weekend: its sessions as one programme under the weekend's heading, the
    // next session featured, the championship beside them
    QObject *f1 = openLeague(QStringLiteral("/formula1"), QStringLiteral("formula1Screen"));
    ASSERT_NE(f1, nullptr);
    const QVariantList lines = f1->property("lines").toList();
    // the fake weekend runs Friday to Sunday: depending on the hour a session is on air, still to
    // come or a replay; the first one not over yet is kept by its id (a past session turns into a
    // replay once the archive has answered, which on a busy machine may come later)
    QString sessionId;
    for (const QVariant &l : lines) {
        const QVariantMap line = l.toMap();
        EXPECT_FALSE(line.value("title").toString().isEmpty());
        EXPECT_FALSE(line.value("channels").toString().isEmpty());
        if (sessionId.isEmpty() && !line.value("ended").toBool() && !line.value("replay").toBool())
            sessionId = line.value("id").toString();
    }
    ASSERT_FALSE(sessionId.isEmpty());
    EXPECT_FALSE(f1->property("programmeTitle").toString().isEmpty());
    EXPECT_TRUE(f1->property("days").toList().isEmpty());
    const QVariantList groups = f1->property("table").toMap().value("groups").toList();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups.front().toMap().value("title").toString(), "Drivers");
    // the fake names teams with their sponsors and "F1 Team" endings, and one team the app has
    // no identity for: every badge shows the team's mark or, for that one, its letter
    for (const QVariant &g : groups)
        for (const QVariant &r : g.toMap().value("rows").toList())
            EXPECT_FALSE(r.toMap().value("mark").toString().isEmpty()) << r.toMap().value("team").toString().toStdString();
    const auto badgesDrawn = [&] {
        QList<QQuickItem *> badges;
        std::function<void(QQuickItem *)> collect = [&](QQuickItem *at) {
            if (!at->isVisible())
                return;
            if (at->objectName() == QLatin1String("formula1TeamBadge"))
                badges.append(at);
            for (QQuickItem *child : at->childItems())
                collect(child);
        };
        collect(window->contentItem());
        int shown = 0;
        for (QQuickItem *badge : badges) {
            if (!badge->isVisible())
                continue;
            const QVariantMap look = badge->property("look").toMap();
            if (look.value("known").toBool() ? !badge->property("markShown").toBool() : look.value("letter").toString().isEmpty())
                return false;
            ++shown;
        }
        return shown > 0;
    };
    EXPECT_TRUE(waitUntil(badgesDrawn, 10s));
    ASSERT_TRUE(waitUntil([&] { return !f1->property("featured").toList().isEmpty(); }));
    EXPECT_EQ(f1->property("featured").toList().front().toMap().value("event").toString(), "Chinese Grand Prix");
    shootAcross(QStringLiteral("formula1"));

    // a session opens its channels; the picker is titled by the grand prix and the session
    int upcoming = -1;
    ASSERT_TRUE(waitUntil([&] {
        QObject *vm = hub(QStringLiteral("formula1Screen"));
        const QVariantList now = vm ? vm->property("lines").toList() : QVariantList();
        for (int i = 0; i < now.size(); ++i)
            if (now[i].toMap().value("id").toString() == sessionId)
                upcoming = i;
        return upcoming >= 0;
    }));
    // the page made for the last look may still be placing its lines
    ASSERT_TRUE(clickUntil(QStringLiteral("sportsLine%1").arg(upcoming), [&] { return item(QStringLiteral("sportsFeedList")) != nullptr; }));
    QQuickItem *picker = waitForItem(QStringLiteral("sportsFeedList"), 20s);
    ASSERT_NE(picker, nullptr);
    shoot(QStringLiteral("formula1-feed-picker"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return router->path().startsWith(QStringLiteral("/player/live/")); }, 10s)) << router->path().toStdString();
    EXPECT_TRUE(router->locationText().contains(QStringLiteral("standingsCompetition=formula1"))) << router->locationText().toStdString();

    // the live bar offers the championship over the video; the card keeps the controls up
    ASSERT_NE(waitForItem(QStringLiteral("playerStandingsButton"), 20s), nullptr);
    openStandings();
    if (HasFatalFailure())
        return;
    QQuickItem *card = waitForItem(QStringLiteral("playerStandingsCard"), 10s);
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(waitUntil([&] { return card->height() > 100; }, 20s));
    EXPECT_EQ(card->width(), 548);
    // the championships line by line, each team's line in its colour
    ASSERT_NE(waitForItem(QStringLiteral("formula1Line-driver-1"), 10s), nullptr);
    EXPECT_NE(waitForItem(QStringLiteral("formula1Line-team-1"), 10s), nullptr);
    EXPECT_TRUE(waitUntil(badgesDrawn, 10s));
    QTest::qWait(400);
    shoot(QStringLiteral("player-standings-1280x800-dark"));
    // another look may build the player anew: the standings are opened again where they went
    auto &mode = cells().read(appAppearanceModeProvider.notifier());
    for (const bool arabic : {false, true})
        for (const bool light : {false, true}) {
            setLanguage(arabic ? QStringLiteral("arabic") : QStringLiteral("english"));
            mode.setMode(light ? AppAppearanceMode::light : AppAppearanceMode::dark);
            // a page built anew takes the keys at once
            EXPECT_TRUE(focusedIn(QStringLiteral("playerGestures"))) << playerKeysState();
            QTest::qWait(300);
            const bool shownAlready = item(QStringLiteral("playerStandingsCard")) != nullptr;
            if (!shownAlready)
                openStandings();
            if (HasFatalFailure())
                return;
            ASSERT_NE(waitForItem(QStringLiteral("playerStandingsCard"), 10s), nullptr)
                << (shownAlready ? "shown before the look's page settled; " : "toggled; ") << standingsState();
            QTest::qWait(400);
            shoot(QStringLiteral("player-standings-%1-%2").arg(light ? "light" : "dark", arabic ? "arabic" : "english"));
        }
    setLanguage(QStringLiteral("english"));
    mode.setMode(AppAppearanceMode::dark);
    EXPECT_TRUE(focusedIn(QStringLiteral("playerGestures"))) << playerKeysState();
    QTest::qWait(300);
    if (!item(QStringLiteral("playerStandingsCard")))
        openStandings();
    if (HasFatalFailure())
        return;
    ASSERT_NE(waitForItem(QStringLiteral("playerStandingsCard"), 10s), nullptr);
    // Escape closes the standings before it leaves the player
    const std::string before = playerKeysState();
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("playerStandingsCard")) == nullptr; }, 10s))
        << "before Escape: " << before << "\nafter: " << playerKeysState();
    EXPECT_TRUE(router->path().startsWith(QStringLiteral("/player/live/")));

    router->go(QStringLiteral("/cricket"));
    ASSERT_NE(waitForItem(QStringLiteral("cricketScreen"), 20s), nullptr);
    QObject *cricket = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        cricket = hub(QStringLiteral("cricketScreen"));
        return cricket && !cricket->property("lines").toList().isEmpty() && !cricket->property("featured").toList().isEmpty();
    }, 60s));
    bool channels = false;
    for (const QVariant &l : cricket->property("lines").toList())
        channels = channels || !l.toMap().value("channels").toString().isEmpty();
    EXPECT_TRUE(channels);
    // one league: no league tabs
    EXPECT_TRUE(cricket->property("leagues").toList().isEmpty());
    shootAcross(QStringLiteral("cricket"), {QSize(1280, 800)});
}

TEST_F(SportsLeagueWindow, TheLivePageLeadsIntoSportAndRecommendsMatches)
{
    signInAndOpenProfile(QStringLiteral("Anna"));
    router->go(QStringLiteral("/live"));
    // the sports row: a card per sport with games; a card opens its hub
    QQuickItem *nbaCard = waitForItem(QStringLiteral("sportsCard-nba"), 60s);
    ASSERT_NE(nbaCard, nullptr);
    QQuickItem *footballCard = waitForItem(QStringLiteral("sportsCard-football"), 30s);
    ASSERT_NE(footballCard, nullptr);
    // a card: its mark, its label (an NBA or football card always keeps it), and its emblems
    // (football's league badges) once it is 250 wide
    QQuickItem *nbaLabel = nbaCard->findChild<QQuickItem *>(QStringLiteral("sportsCardLabel"));
    ASSERT_NE(nbaLabel, nullptr);
    EXPECT_TRUE(nbaLabel->isVisible());
    QQuickItem *badges = footballCard->findChild<QQuickItem *>(QStringLiteral("sportsCardEmblems"));
    ASSERT_NE(badges, nullptr);
    EXPECT_EQ(badges->isVisible(), footballCard->width() >= 250);
    // a strip wider than the page scrolls sideways under a vertical wheel while it can
    if (QQuickItem *strip = item(QStringLiteral("sportsRow")); strip && strip->property("contentWidth").toReal() > strip->width() + 1) {
        const double before = strip->property("contentX").toReal();
        const QPoint over = strip->mapToScene(QPointF(strip->width() / 2, strip->height() / 2)).toPoint();
        QWheelEvent wheel(over, window->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(window, &wheel);
        EXPECT_TRUE(waitUntil([&] { return strip->property("contentX").toReal() > before; }, 3s));
    }
    // the "For you" rail: recommended matches of the sports the viewer's market follows (the rail
    // shows once it has one)
    ASSERT_NE(waitForItem(QStringLiteral("sportsForYouCard0"), 60s), nullptr);
    QQuickItem *sections = item(QStringLiteral("sportsDiscoveryForYou"));
    ASSERT_NE(sections, nullptr);
    QObject *vm = sections->property("vm").value<QObject *>();
    ASSERT_NE(vm, nullptr);
    ASSERT_FALSE(vm->property("recommendations").toList().isEmpty());
    // the sections sit where the profile's layout puts them: first by default
    const auto top = [&](const char *rail) {
        QQuickItem *r = item(QString::fromLatin1(rail));
        return r ? r->mapToScene(QPointF(0, 0)).y() : -1.0;
    };
    ASSERT_NE(waitForItem(QStringLiteral("liveRail-favorites"), 20s), nullptr);
    EXPECT_TRUE(waitUntil([&] {
        return top("liveRail-sports") < top("liveRail-forYou") && top("liveRail-forYou") < top("liveRail-favorites");
    })) << top("liveRail-sports") << " " << top("liveRail-forYou") << " " << top("liveRail-favorites");
    // a recommended match: its competition over its teams, and its pane's halo in the card's tint,
    // brighter while the card is pointed at (the rail may be built anew meanwhile: its first card
    // is looked up each time)
    const auto firstCardPart = [&](const char *name) -> QQuickItem * {
        QQuickItem *card = item(QStringLiteral("sportsForYouCard0"));
        return card ? findNamedItem(card, QString::fromLatin1(name)) : nullptr;
    };
    const auto firstRecommendation = [&] {
        QQuickItem *s = item(QStringLiteral("sportsDiscoveryForYou"));
        QObject *m = s ? s->property("vm").value<QObject *>() : nullptr;
        return m ? m->property("recommendations").toList().value(0).toMap() : QVariantMap{};
    };
    const auto haloOpacity = [&] {
        QQuickItem *halo = firstCardPart("liveGlassHalo");
        return halo ? halo->opacity() : -1.0;
    };
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *heading = firstCardPart("sportsForYouHeading");
        QQuickItem *halo = firstCardPart("liveGlassHalo");
        const QVariantMap first = firstRecommendation();
        return heading && halo && !first.value("heading").toString().isEmpty()
               && heading->property("text").toString() == first.value("heading").toString()
               && halo->property("tint").value<QColor>() == first.value("tint").value<QColor>();
    }, 10s));
    ASSERT_TRUE(waitUntil([&] { return std::abs(haloOpacity() - 0.72) < 0.01; }, 3s)) << haloOpacity();
    if (QQuickItem *card = item(QStringLiteral("sportsForYouCard0")))
        QTest::mouseMove(window, card->mapToScene(QPointF(card->width() / 2, card->height() / 2)).toPoint());
    EXPECT_TRUE(waitUntil([&] { return haloOpacity() > 0.99; }, 3s)) << haloOpacity();
    QTest::mouseMove(window, QPoint(2, window->height() - 2));
    EXPECT_TRUE(waitUntil([&] { return std::abs(haloOpacity() - 0.72) < 0.01; }, 3s)) << haloOpacity();

    eachLook([&](const QString &look, bool) {
        ASSERT_NE(waitForItem(QStringLiteral("sportsForYouCard0"), 20s), nullptr);
        QTest::qWait(300);
        shoot(QStringLiteral("live-sports-") + look);
    });
    ASSERT_FALSE(HasFatalFailure());
    // another appearance builds the pages anew
    ASSERT_TRUE(waitUntil([&] {
        sections = item(QStringLiteral("sportsDiscoveryForYou"));
        vm = sections ? sections->property("vm").value<QObject *>() : nullptr;
        return vm && !vm->property("recommendations").toList().isEmpty();
    }, 30s));

    // stopping a recommendation by its sport takes that sport's matches off; undo brings them back
    // (the sections may be built anew meanwhile: their model is looked up each time)
    const auto model = [&]() -> QObject * {
        QQuickItem *s = item(QStringLiteral("sportsDiscoveryForYou"));
        return s ? s->property("vm").value<QObject *>() : nullptr;
    };
    const auto keys = [&]() {
        QStringList out;
        if (QObject *m = model())
            for (const QVariant &r : m->property("recommendations").toList())
                out << r.toMap().value("key").toString();
        return out;
    };
    const QString firstKey = keys().value(0);
    QVariantList entries;
    QMetaObject::invokeMethod(model(), "stopEntries", Q_RETURN_ARG(QVariantList, entries), Q_ARG(int, 0));
    ASSERT_FALSE(entries.isEmpty());
    QMetaObject::invokeMethod(model(), "stop", Q_ARG(int, 0), Q_ARG(int, int(entries.size()) - 1));
    const QString sport = firstKey.section(u':', 0, 0);
    ASSERT_TRUE(waitUntil([&] { return !keys().isEmpty() || (model() && model()->property("undoOffered").toBool()); }, 10s));
    ASSERT_TRUE(waitUntil([&] {
        for (const QString &k : keys())
            if (k.startsWith(sport + u':'))
                return false;
        return true;
    }, 10s));
    ASSERT_TRUE(waitUntil([&] { return model() && model()->property("undoOffered").toBool(); }, 10s));
    click(waitForItem(QStringLiteral("sportsForYouUndo")));
    // the stopped sport's listings were let go: they are read again
    ASSERT_TRUE(waitUntil([&] { return keys().contains(firstKey); }, 30s)) << keys().join(' ').toStdString() << " / " << firstKey.toStdString();
    ASSERT_NE(nbaCard = waitForItem(QStringLiteral("sportsCard-nba")), nullptr);
    // the page was scrolled to its end for the pictures: bring the sports row into view
    if (QQuickItem *page = item(QStringLiteral("liveDiscovery")))
        for (QQuickItem *child : page->childItems())
            if (child->inherits("QQuickFlickable")) {
                QQuickItem *content = child->property("contentItem").value<QQuickItem *>();
                const double y = content ? nbaCard->mapToItem(content, QPointF(0, 0)).y() : 0;
                child->setProperty("contentY", std::max(0.0, y - child->height() / 2));
            }
    QTest::qWait(300);
    click(nbaCard);
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/nba"); }, 10s)) << router->path().toStdString();
}

TEST_F(SportsLeagueWindow, TheArrowsReachTheSportsSectionsInTheLayoutsOrderAlsoRightToLeft)
{
    signInAndOpenProfile(QStringLiteral("Anna"));
    router->go(QStringLiteral("/live"));
    ASSERT_NE(waitForItem(QStringLiteral("sportsCard-nba"), 60s), nullptr);
    ASSERT_NE(waitForItem(QStringLiteral("sportsForYouCard0"), 60s), nullptr);
    ASSERT_NE(waitForItem(QStringLiteral("liveRail-favorites"), 20s), nullptr);
    const auto sports = [&] {
        QQuickItem *row = item(QStringLiteral("sportsDiscoveryRow"));
        return row ? row->property("vm").value<QObject *>()->property("sports").toList() : QVariantList{};
    };
    ASSERT_TRUE(waitUntil([&] { return sports().size() >= 2; }));
    const auto current = [&](const char *section) {
        QQuickItem *s = item(QString::fromLatin1(section));
        return s && s->property("keyboardActive").toBool() ? s->property("currentIndex").toInt() : -1;
    };

    for (const bool arabic : {false, true}) {
        setLanguage(arabic ? QStringLiteral("arabic") : QStringLiteral("english"));
        QQuickItem *page = waitForItem(QStringLiteral("liveDiscovery"), 20s);
        ASSERT_NE(page, nullptr);
        page->forceActiveFocus();
        // the sports row leads; forward is Left right to left
        ASSERT_TRUE(waitUntil([&] { return current("sportsDiscoveryRow") == 0; })) << arabic;
        key(arabic ? Qt::Key_Left : Qt::Key_Right);
        ASSERT_TRUE(waitUntil([&] { return current("sportsDiscoveryRow") == 1; })) << arabic;
        shoot(QStringLiteral("live-sports-keys-row-%1").arg(arabic ? "arabic" : "english"));
        // down to "For you" (where the keys left it), then to the favourites; up again
        key(Qt::Key_Down);
        ASSERT_TRUE(waitUntil([&] { return current("sportsDiscoveryForYou") >= 0; }));
        const int was = current("sportsDiscoveryForYou");
        key(arabic ? Qt::Key_Left : Qt::Key_Right);
        const int recommendations = int(item(QStringLiteral("sportsDiscoveryForYou"))->property("cardCount").toInt());
        ASSERT_TRUE(waitUntil([&] { return current("sportsDiscoveryForYou") == std::min(was + 1, recommendations - 1); }));
        shoot(QStringLiteral("live-sports-keys-foryou-%1").arg(arabic ? "arabic" : "english"));
        key(Qt::Key_Down);
        ASSERT_TRUE(waitUntil([&] { return current("sportsDiscoveryForYou") == -1; }));
        key(Qt::Key_Up);
        key(Qt::Key_Up);
        ASSERT_TRUE(waitUntil([&] { return current("sportsDiscoveryRow") == 1; }));
        key(arabic ? Qt::Key_Right : Qt::Key_Left);
        ASSERT_TRUE(waitUntil([&] { return current("sportsDiscoveryRow") == 0; }));
    }
    setLanguage(QStringLiteral("english"));

    // Enter on a sports card opens its hub
    QQuickItem *page = waitForItem(QStringLiteral("liveDiscovery"), 20s);
    page->forceActiveFocus();
    key(Qt::Key_Right);
    const QString hub = sports().value(1).toMap().value("location").toString();
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return router->path() == hub; }, 10s)) << router->path().toStdString() << " / " << hub.toStdString();
    router->pop();
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/live"); }, 10s)) << router->path().toStdString();

    // the profile moves "For you" below the favourites and hides the sports row: the page follows,
    // and the keys go from the favourites down into "For you"
    auto &layout = cells().read(liveDiscoverySectionLayoutProvider.notifier());
    const QList<LiveDiscoverySection> order = cells().read(liveDiscoverySectionLayoutProvider).order;
    layout.move(int(order.indexOf(LiveDiscoverySection::forYou)), int(order.indexOf(LiveDiscoverySection::favorites)));
    layout.setVisible(LiveDiscoverySection::sports, false);
    const auto top = [&](const char *rail) {
        QQuickItem *r = item(QString::fromLatin1(rail));
        return r && r->isVisible() ? r->mapToScene(QPointF(0, 0)).y() : -1.0;
    };
    ASSERT_TRUE(waitUntil([&] { return top("liveRail-favorites") >= 0 && top("liveRail-forYou") > top("liveRail-favorites"); }, 10s));
    EXPECT_EQ(item(QStringLiteral("liveRail-sports")), nullptr);
    page = waitForItem(QStringLiteral("liveDiscovery"), 20s);
    page->forceActiveFocus();
    key(Qt::Key_Down);
    ASSERT_TRUE(waitUntil([&] { return current("sportsDiscoveryForYou") >= 0; }));
    QTest::qWait(300);
    shoot(QStringLiteral("live-sports-reordered"));
    layout.reset();
}

TEST_F(SportsLeagueWindow, ASportsCardsMenuArrangesTheSportsOnThePageSectionsSportsTab)
{
    signInAndOpenProfile(QStringLiteral("Anna"));
    router->go(QStringLiteral("/live"));
    ASSERT_NE(waitForItem(QStringLiteral("sportsCard-nba"), 60s), nullptr);
    ASSERT_NE(waitForItem(QStringLiteral("liveRail-favorites"), 20s), nullptr);
    // the sports with something to show come one by one: wait until the row holds still
    const auto shownSports = [&] {
        QQuickItem *row = item(QStringLiteral("sportsDiscoveryRow"));
        return row ? row->property("cardCount").toInt() : 0;
    };
    int count = -1;
    QElapsedTimer still;
    ASSERT_TRUE(waitUntil([&] {
        if (shownSports() != count) {
            count = shownSports();
            still.start();
        }
        return still.elapsed() > 2000;
    }, 60s));
    // the page is built anew on a change of appearance or language: the card is looked up each time
    const auto card = [&] { return waitForItem(QStringLiteral("sportsCard-nba"), 20s); };
    // the card's point once the page has stopped moving it: a rebuilt page fills in its sections
    // around it, and on a busy machine a click taken too early landed on a channel's card
    const auto cardPoint = [&] {
        if (!card())
            return QPoint(-1, -1);
        QPoint at(-1, -1);
        QPointer<QQuickItem> seen;
        QElapsedTimer still;
        const bool settled = waitUntil([&] {
            QQuickItem *target = item(QStringLiteral("sportsCard-nba"));
            const QPoint now = target ? target->mapToScene(QPointF(target->width() / 3, target->height() / 2)).toPoint() : QPoint(-1, -1);
            if (target != seen.data() || now != at) {
                seen = target;
                at = now;
                still.start();
            }
            return target && still.elapsed() > 500;
        }, 20s);
        return settled ? at : QPoint(-1, -1);
    };
    const auto menuOpen = [&] { return item(QStringLiteral("cardMenuRow0")) != nullptr; };
    const auto closeMenu = [&] {
        key(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !menuOpen(); }, 5s));
    };
    const auto backToLive = [&] {
        router->go(QStringLiteral("/live"));
        ASSERT_NE(waitForItem(QStringLiteral("sportsCard-nba"), 30s), nullptr);
    };

    // a secondary click: one entry, "Arrange sports" with the reorder icon, at the pointer
    auto &mode = cells().read(appAppearanceModeProvider.notifier());
    for (const bool arabic : {false, true}) {
        setLanguage(arabic ? QStringLiteral("arabic") : QStringLiteral("english"));
        for (const bool light : {false, true}) {
            mode.setMode(light ? AppAppearanceMode::light : AppAppearanceMode::dark);
            const QPoint at = cardPoint();
            ASSERT_GE(at.x(), 0);
            QTest::mouseClick(window, Qt::RightButton, {}, at);
            ASSERT_TRUE(waitUntil(menuOpen, 5s)) << arabic << light;
            QQuickItem *row = item(QStringLiteral("cardMenuRow0"));
            EXPECT_EQ(item(QStringLiteral("cardMenuRow1")), nullptr);
            QQuickItem *label = findNamedItem(row, QStringLiteral("cardMenuLabel"));
            QQuickItem *icon = findNamedItem(row, QStringLiteral("cardMenuIcon"));
            ASSERT_NE(label, nullptr);
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(label->property("text").toString(),
                      arabic ? QStringLiteral("ترتيب الرياضات") : QStringLiteral("Arrange sports"));
            EXPECT_EQ(icon->property("name").toString(), QStringLiteral("reorder"));
            // it hangs from the pointer towards the reading direction
            const QPointF corner = row->mapToScene(QPointF(arabic ? row->width() : 0, 0));
            EXPECT_LT(std::abs(corner.x() - at.x()), 24) << corner.x() << " " << at.x();
            QTest::qWait(200);
            shoot(QStringLiteral("live-sports-card-menu-%1-%2").arg(light ? "light" : "dark", arabic ? "arabic" : "english"));
            closeMenu();
            EXPECT_EQ(router->path(), QStringLiteral("/live")) << "the secondary click did not open the hub";
        }
    }
    setLanguage(QStringLiteral("english"));
    mode.setMode(AppAppearanceMode::dark);

    // choosing it opens the page sections on the sports tab
    QTest::mouseClick(window, Qt::RightButton, {}, cardPoint());
    ASSERT_TRUE(waitUntil(menuOpen, 5s));
    // the menu takes its width once its rows are laid out: a press at a row's place before then
    // may fall outside it, on the card beneath; the row is clicked once it stays in place
    QRectF lastPlace;
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *row = item(QStringLiteral("cardMenuRow0"));
        if (!row)
            return false;
        const QRectF place = row->mapRectToScene(row->boundingRect());
        const bool still = place == lastPlace;
        lastPlace = place;
        QTest::qWait(100);
        return still;
    }, 5s));
    click(item(QStringLiteral("cardMenuRow0")));
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/settings/page-sections"); }, 10s)) << router->path().toStdString();
    ASSERT_NE(waitForItem(QStringLiteral("pageSectionsScreen")), nullptr);
    EXPECT_NE(waitForItem(QStringLiteral("sectionRow-tennis")), nullptr) << "the sports tab is the one shown";
    QTest::qWait(300);
    shoot(QStringLiteral("live-sports-card-menu-arranged"));
    backToLive();

    // a long press opens the same menu, and only the menu
    const QPoint held = cardPoint();
    QTest::mousePress(window, Qt::LeftButton, {}, held);
    ASSERT_TRUE(waitUntil(menuOpen, 5s));
    QTest::mouseRelease(window, Qt::LeftButton, {}, held);
    QTest::qWait(300);
    EXPECT_EQ(router->path(), QStringLiteral("/live")) << "a long press does not open the hub";
    EXPECT_TRUE(menuOpen());
    closeMenu();

    // the menu key on the card the page's keys are on, and Enter chooses
    QQuickItem *page = waitForItem(QStringLiteral("liveDiscovery"), 20s);
    ASSERT_NE(page, nullptr);
    page->forceActiveFocus();
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *row = item(QStringLiteral("sportsDiscoveryRow"));
        return row && row->property("keyboardActive").toBool();
    }));
    key(Qt::Key_Menu);
    ASSERT_TRUE(waitUntil(menuOpen, 5s));
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/settings/page-sections"); }, 10s)) << router->path().toStdString();
    EXPECT_NE(waitForItem(QStringLiteral("sectionRow-tennis")), nullptr);
    backToLive();

    // a card with the keyboard focus of its own (Tab): the menu key and Shift+F10
    for (const bool shiftF10 : {false, true}) {
        QQuickItem *focused = card();
        ASSERT_NE(focused, nullptr);
        focused->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return focused->hasActiveFocus(); }));
        if (shiftF10)
            QTest::keyClick(window, Qt::Key_F10, Qt::ShiftModifier);
        else
            key(Qt::Key_Menu);
        ASSERT_TRUE(waitUntil(menuOpen, 5s)) << shiftF10;
        closeMenu();
    }

    // a card gone while its menu was open (the profile hid the sports row): the choice does nothing
    QTest::mouseClick(window, Qt::RightButton, {}, cardPoint());
    ASSERT_TRUE(waitUntil(menuOpen, 5s));
    QPointer<QQuickItem> row = item(QStringLiteral("cardMenuRow0"));
    auto &layout = cells().read(liveDiscoverySectionLayoutProvider.notifier());
    layout.setVisible(LiveDiscoverySection::sports, false);
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("sportsCard-nba")) == nullptr; }, 10s));
    if (row && row->isVisible()) {
        click(row);
        QTest::qWait(500);
    }
    EXPECT_EQ(router->path(), QStringLiteral("/live"));
    layout.reset();
}

TEST_F(SportsLeagueWindow, AFormula1SessionsAndACricketMatchsReminderOpenTheirChannel)
{
    signInAndOpenProfile(QStringLiteral("Anna"));
    struct Hub {
        const char *path, *screen, *sport;
    };
    for (const Hub hub : {Hub{"/formula1", "formula1Screen", "formula1"}, Hub{"/cricket", "cricketScreen", "cricket"}}) {
        // (the cricket table of the demo comes only with a followed league: the lines suffice)
        router->go(QString::fromLatin1(hub.path));
        ASSERT_NE(waitForItem(QString::fromLatin1(hub.screen), 20s), nullptr) << hub.path;
        QObject *vm = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            vm = this->hub(QString::fromLatin1(hub.screen));
            return vm && !vm->property("lines").toList().isEmpty();
        }, 60s)) << hub.path;
        // a session or match still to come: its reminder is set
        int upcoming = -1;
        QString fixtureId;
        const auto findUpcoming = [&] { return firstLineOfferingReminder(vm, upcoming, fixtureId); };
        if (!waitUntil(findUpcoming, 5s) && item(QStringLiteral("sportsDay1"))) {
            ASSERT_TRUE(clickUntil(QStringLiteral("sportsDay1"), [&] { return daySelected(vm, 1); })) << hub.path;
            ASSERT_TRUE(waitUntil(findUpcoming, 10s)) << hub.path;
        }
        ASSERT_GE(upcoming, 0) << hub.path;
        // (the bell itself is pressed in the football and reminder tests; the lines move as the
        // sessions go by, so the line is named by its match here)
        QMetaObject::invokeMethod(vm, "toggleReminder", Q_ARG(QString, fixtureId));
        const QString id = QString::fromLatin1(hub.sport) + u':' + fixtureId;
        ASSERT_TRUE(waitUntil([&] { return cells().read(sportsRemindersProvider).contains(id); })) << id.toStdString();
        // a session's reminder is titled with its grand prix and the session
        for (const SportsReminderRequest &r : cells().read(sportsReminderServiceProvider)->scheduled())
            if (r.id == id && QLatin1String(hub.sport) == QLatin1String("formula1"))
                EXPECT_TRUE(r.title.startsWith(QStringLiteral("Chinese Grand Prix ("))) << r.title.toStdString();
        shoot(QStringLiteral("%1-reminder-set").arg(QLatin1String(hub.sport)));

        // the delivered reminder's tap opens the hub on the match's feed picker; a feed plays
        router->go(QStringLiteral("/"));
        ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/"); }));
        cells().read(sportsReminderTapPendingProvider.notifier()).set(id);
        QQuickItem *picker = waitForItem(QStringLiteral("sportsFeedList"), 30s);
        ASSERT_NE(picker, nullptr) << hub.path << " " << router->path().toStdString();
        EXPECT_EQ(router->path(), QString::fromLatin1(hub.path));
        const QVariantList feeds = picker->property("model").toList();
        ASSERT_FALSE(feeds.isEmpty());
        const qint64 channel = feeds.front().toMap().value("streamId").toLongLong();
        key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return router->path().startsWith(QStringLiteral("/player/live/")); }, 10s)) << router->path().toStdString();
        EXPECT_EQ(router->path(), QStringLiteral("/player/live/%1").arg(channel));
        key(Qt::Key_Escape);
        QTest::qWait(300);
    }
}

TEST_F(SportsLeagueWindow, RemindersTurnedOffInTheSettingsAreRefusedWithTheWayBack)
{
    signInAndOpenProfile(QStringLiteral("Anna"));
    router->push(QStringLiteral("/settings?category=playback"));
    QQuickItem *row = waitForItem(QStringLiteral("switchRow-matchReminders"), 20s);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(cells().read(sportsRemindersAllowedProvider));
    // the last row of the panel: by keys, the panel scrolls to it
    ASSERT_TRUE(tabTo(QStringLiteral("switchRow-matchReminders")));
    QTest::keyClick(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return !cells().read(sportsRemindersAllowedProvider); }));
    shoot(QStringLiteral("settings-match-reminders-off"));

    // a bell now says notifications are off, with the settings as its action
    QObject *nba = openLeague(QStringLiteral("/nba"), QStringLiteral("nbaScreen"));
    ASSERT_NE(nba, nullptr);
    int upcoming = -1;
    ASSERT_TRUE(clickUntil(QStringLiteral("sportsDay2"), [&] { return daySelected(nba, 2); }));
    QString upcomingId;
    ASSERT_TRUE(waitUntil([&] { return firstLineOfferingReminder(nba, upcoming, upcomingId); }, 10s));
    click(waitForItem(QStringLiteral("sportsBell%1").arg(upcoming)));
    ASSERT_TRUE(waitUntil([&] { return ToastService::instance()->text() == QStringLiteral("Notifications are turned off for TavoroTV"); }, 10s));
    EXPECT_EQ(ToastService::instance()->actionText(), QStringLiteral("Settings"));
    EXPECT_TRUE(cells().read(sportsRemindersProvider).isEmpty());
    ToastService::instance()->runAction();
    EXPECT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/settings"); }, 10s)) << router->path().toStdString();
}

} // namespace
} // namespace tavoro::testing
