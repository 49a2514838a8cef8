// The football screen in a real window against the fake backend's listings and the demo panel's
// sports channels and guide: matches with their channels, the standings table, the feed picker
// by mouse and keys, a reminder set with the bell whose tap opens the match's channel, and
// screenshots light and dark, English and Arabic, small and large. On the app's own fake clock: a
// reminder set with a line's bell fires at kick-off as an in-app note whose action opens the
// match's channel.
#include "app_window_test.h"
#include "sports_window_lines.h"
#include "core/sports/sports_hub.h"
#include "core/backend/backend_session_notifier.h"
#include "core/prefs/appearance_preferences.h"
#include "core/sports_data/sports_data_cells.h"
#include "core/sports_data/sports_guide_cells.h"
#include "core/sports_data/sports_reminders.h"
#include "fake_tavoro_backend.h"
#include "features/sports/sports_hub_view_model.h"
#include "features/sports/sports_reminder_delivery.h"
#include "fake_xtream_panel.h"
#include "framework/clock.h"
#include "framework/router.h"
#include "shared/app_theme.h"
#include "shared/toast_service.h"
#include "test_support.h"

#include <QColor>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimer>
#include <QUrlQuery>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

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
    QObject *hub() { return footballHubOf(item(QStringLiteral("sportsScreen"))); }
    // The view model of the page that stays: one found while an appearance's pages are still being
    // replaced can be deleted under the test, so it must outlast a turn of deferred deletes.
    QObject *settledHub(std::chrono::milliseconds within)
    {
        QPointer<QObject> found;
        const bool settled = waitUntil([&] {
            found = hub();
            if (!found || found->property("lines").toList().isEmpty())
                return false;
            QTest::qWait(300);
            return found && found == hub();
        }, within);
        return settled ? found.data() : nullptr;
    }
    // Whether the guide has confirmed a channel of some match on the screen.
    bool someMatchAnnounced()
    {
        const auto &matches = cells().read(sportsScreenMatchesProvider);
        if (matches.hasValue())
            for (const SportsMatch &m : matches.value())
                if (m.guide == SportsMatchGuide::announced)
                    return true;
        return false;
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
    EXPECT_TRUE(waitUntil([&] { return someMatchAnnounced(); }, 30s)) << "guide reads: " << panel.requestsTo(QStringLiteral("/xmltv.php")).size();
    shootAcross(QStringLiteral("football"));
    // another appearance builds the pages anew
    ASSERT_NE(vm = settledHub(20s), nullptr);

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
    // the first chip, scrolled out of the row by the tabbing above, comes back into view with the focus
    QQuickItem *allLeagues = waitForItem(QStringLiteral("sportsLeague0"));
    ASSERT_NE(allLeagues, nullptr);
    allLeagues->forceActiveFocus(Qt::TabFocusReason);
    QQuickItem *capsule = item(QStringLiteral("hubLeagues"));
    ASSERT_TRUE(waitUntil([&] { return allLeagues->mapToScene(QPointF(0, 0)).x() >= capsule->mapToScene(QPointF(0, 0)).x(); }, 5s));
    click(allLeagues);
    // the page built again for the appearances shot above may have replaced its view model since
    ASSERT_NE(vm = settledHub(10s), nullptr);

    // yesterday's matches whose recording the archive holds are replays
    ASSERT_TRUE(clickUntil(QStringLiteral("sportsDay0"), [&] { return daySelected(vm, 0); }));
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
            if (d.toMap().value("day").toInt() == int(SportsHubDay::upcoming) && d.toMap().value("count").toInt() > 0)
                return true;
        return false;
    }, 10s));
    ASSERT_TRUE(clickUntil(QStringLiteral("sportsDay2"), [&] { return daySelected(vm, 2); }));
    ASSERT_TRUE(waitUntil([&] { return firstLineOfferingReminder(vm, upcoming, fixtureId); }));
    // by keys: in the competitions' sections the line may lie below the fold
    ASSERT_TRUE(tabTo(QStringLiteral("sportsBell%1").arg(upcoming)));
    key(Qt::Key_Return);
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

// The app on a fake clock of its own from the start: it follows the real time (every timer of the
// app comes due as it would) until the test moves it on at once to a later time, and stands still
// while holdWhile says so.
class SportsWindowOnFakeClock : public SportsWindow {
protected:
    SportsWindowOnFakeClock() : clock(QDateTime::currentDateTimeUtc()), previous(&fw::Clock::instance())
    {
        fw::Clock::setInstance(&clock);
        real.start();
        pump.setTimerType(Qt::PreciseTimer);
        QObject::connect(&pump, &QTimer::timeout, [this] { follow(); });
        pump.start(10);
    }
    ~SportsWindowOnFakeClock() override
    {
        pump.stop();
        fw::Clock::setInstance(previous);
    }
    // Everything that armed a timer on this clock goes before the clock does.
    void TearDown() override
    {
        // the end of a test that stopped early runs on a clock that moves
        holdWhile = nullptr;
        SportsWindow::TearDown();
        clock.releaseWaiters();
        engine.reset();
        app.close();
    }
    // A step at most per turn of the event loop, however late the turn: what one step brings due
    // is handled (and can hold the clock) before the next step, also on a loaded machine.
    void follow()
    {
        if (holdWhile && holdWhile()) {
            followed = real.elapsed();
            return;
        }
        moveOn(std::min<fw::Millis>(fw::Millis(real.elapsed() - followed), kFollowStep), true);
    }
    void moveOn(fw::Millis by, bool followingRealTime = false)
    {
        // a timer's work that runs the event loop must not move the clock from inside
        if (advancing)
            return;
        advancing = true;
        if (followingRealTime)
            followed += by.count();
        clock.advance(by);
        advancing = false;
    }
    // Moves the clock on by `by` a minute at a time, the events of each minute handled before the
    // next (the way hours pass for an app that runs).
    void jump(fw::Millis by)
    {
        while (by.count() > 0) {
            const fw::Millis step = std::min<fw::Millis>(by, std::chrono::minutes(1));
            moveOn(step);
            by -= step;
            QTest::qWait(1);
            // the real time a step takes is in the step: followed afterwards as well, it would move
            // the clock on by as much again (on a loaded machine, past a reminder due a minute later)
            followed = real.elapsed();
        }
    }

    // Whether the screen's matches wait for the guide: a line shows its ring meanwhile.
    bool screenWaitsForGuide()
    {
        if (!app.session || !cells().exists(sportsScreenMatchesProvider))
            return false;
        const auto &matches = cells().read(sportsScreenMatchesProvider);
        if (matches.hasValue())
            for (const SportsMatch &m : matches.value())
                if (m.guidePending())
                    return true;
        return false;
    }

    static constexpr fw::Millis kFollowStep{100};
    std::function<bool()> holdWhile;
    fw::FakeClock clock;
    fw::Clock *previous;
    QElapsedTimer real;
    qint64 followed{0};
    QTimer pump;
    bool advancing{false};
};

// The stream ids of the channels whose programme in the panel's XMLTV is the match at its time
// (the guide starts a match's programme a quarter of an hour before kick-off).
QSet<qint64> channelsAiring(const QByteArray &xmltv, const SportsFixture &f)
{
    static const QRegularExpression programme(
        QStringLiteral(R"re(<programme start="(\d{14}) \+0000" stop="\d{14} \+0000" channel="(?:sports|demo)(\d+)\.(?:example|tv)">)re"
                       R"re(\s*<title[^>]*>([^<]*)</title>)re"));
    const QString start = f.kickoff.toUTC().addSecs(-15 * 60).toString(QStringLiteral("yyyyMMddHHmmss"));
    const QString teams = f.home + QStringLiteral(" - ") + f.away;
    QSet<qint64> out;
    for (const QRegularExpressionMatch &m : programme.globalMatch(QString::fromUtf8(xmltv))) {
        QString title = m.captured(3);
        title.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        title.replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        if (m.captured(1) == start && title.endsWith(teams))
            out.insert(m.captured(2).toLongLong());
    }
    return out;
}

// A viewer sets a reminder with the bell (by keys) of the next match still to come that the guide
// confirms and leaves the hub; at kick-off on the app's clock (not a minute before, and once) the
// reminder comes as the in-app note (no notification service runs here); its action opens the hub
// on that match's feed picker, and the feed chosen is a channel that airs the match in the
// panel's guide.
TEST_F(SportsWindowOnFakeClock, AReminderSetWithTheBellFiresAtKickOffAndItsNoteOpensTheMatchsChannel)
{
    ASSERT_FALSE(DesktopSportsReminderDelivery().usesDesktopNotifications())
        << "a notification service runs on the session bus: the reminder would not be an in-app note";
    signInAndOpenProfile(QStringLiteral("Anna"));
    router->go(QStringLiteral("/sports"));
    ASSERT_NE(waitForItem(QStringLiteral("sportsLine0"), 60s), nullptr);
    QObject *vm = hub();
    ASSERT_NE(vm, nullptr);
    // the guide is read: the lines name the channels it confirms
    ASSERT_TRUE(waitUntil([&] { return someMatchAnnounced(); }, 30s));
    // a match the guide confirms on one of its own feeds: that feed comes first in the picker.
    // Unconfirmed, the broadcaster's feeds keep their order even where the guide puts another
    // game on them, so which match is next must not decide what the first feed airs.
    const auto confirmedFixtureOf = [&](const QString &id) -> std::optional<SportsFixture> {
        const auto &matches = cells().read(sportsScreenMatchesProvider);
        if (matches.hasValue())
            for (const SportsMatch &m : matches.value())
                if (m.fixture.id == id && m.guide == SportsMatchGuide::announced)
                    return m.fixture;
        return std::nullopt;
    };

    // the next such match with a bell (not about to start), whichever day tab shows it
    const QDateTime soonest = clock.now().addSecs(5 * 60);
    const int dayTabs = vm->property("days").toList().size();
    ASSERT_GT(dayTabs, 0);
    std::optional<SportsFixture> next;
    int nextDay = -1;
    for (int day = 0; day < dayTabs; ++day) {
        ASSERT_TRUE(clickUntil(QStringLiteral("sportsDay%1").arg(day), [&] { return daySelected(vm, day); }));
        for (const QVariant &l : vm->property("lines").toList()) {
            if (!l.toMap().value("reminderOffered").toBool())
                continue;
            const std::optional<SportsFixture> f = confirmedFixtureOf(l.toMap().value("id").toString());
            if (f && f->kickoff > soonest && (!next || f->kickoff < next->kickoff)) {
                next = f;
                nextDay = day;
            }
        }
    }
    ASSERT_TRUE(next.has_value()) << "no match still to come that the guide confirms offers a reminder";
    ASSERT_TRUE(clickUntil(QStringLiteral("sportsDay%1").arg(nextDay), [&] { return daySelected(vm, nextDay); }));
    int line = -1;
    ASSERT_TRUE(waitUntil([&] {
        const QVariantList ls = vm->property("lines").toList();
        for (int i = 0; i < ls.size(); ++i)
            if (ls[i].toMap().value("id").toString() == next->id)
                line = i;
        return line >= 0;
    }));
    // the bell by keys (the line may lie below the fold)
    ASSERT_TRUE(tabTo(QStringLiteral("sportsBell%1").arg(line)))
        << "line " << line << " of " << vm->property("lines").toList().size() << ", the bell "
        << (item(QStringLiteral("sportsBell%1").arg(line)) ? "made" : "not made") << ", the focus on "
        << (window->activeFocusItem() ? window->activeFocusItem()->objectName().toStdString() : std::string("nothing"));
    key(Qt::Key_Return);
    const QString reminderId = QStringLiteral("football:") + next->id;
    ASSERT_TRUE(waitUntil([&] { return cells().read(sportsRemindersProvider).contains(reminderId); }));
    EXPECT_TRUE(waitUntil([&] { return vm->property("lines").toList().value(line).toMap().value("reminderOn").toBool(); }));
    const auto scheduled = cells().read(sportsReminderServiceProvider)->scheduled();
    ASSERT_EQ(scheduled.size(), 1);
    EXPECT_EQ(scheduled.front().at, next->kickoff.toUTC()) << "the reminder is for the kick-off";

    // the viewer is elsewhere when it comes
    router->go(QStringLiteral("/"));
    ASSERT_TRUE(waitUntil([&] { return router->path() == QStringLiteral("/"); }));
    const QString location = sportsReminderNoteLocation(reminderId);
    int notes = 0;
    const QMetaObject::Connection counting = QObject::connect(
        ToastService::instance(), &ToastService::requested,
        [&](const QString &, const QString &, const QString &actionLocation, int) { notes += actionLocation == location; });
    // a minute before kick-off: nothing yet
    const qint64 ahead = clock.now().msecsTo(next->kickoff);
    ASSERT_GT(ahead, 60000);
    jump(fw::Millis(ahead - 60000));
    QTest::qWait(200);
    EXPECT_EQ(notes, 0) << "a reminder before its time";
    EXPECT_TRUE(cells().read(sportsRemindersProvider).contains(reminderId));
    // kick-off
    jump(60s);
    ASSERT_TRUE(waitUntil([&] { return notes > 0; }, 5s)) << "no reminder at kick-off";
    QQuickItem *action = waitForItem(QStringLiteral("profileSnackAction"));
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(ToastService::instance()->text().contains(next->home + QStringLiteral(" - ") + next->away))
        << ToastService::instance()->text().toStdString();
    shoot(QStringLiteral("football-reminder-note"));
    // once: the minutes after kick-off bring no second one; nothing is armed for it any more
    jump(5min);
    QTest::qWait(200);
    EXPECT_EQ(notes, 1);
    QObject::disconnect(counting);
    EXPECT_TRUE(cells().read(sportsReminderServiceProvider)->scheduled().isEmpty());
    EXPECT_FALSE(cells().read(sportsRemindersProvider).contains(reminderId)) << "the bell stays lit after the reminder came";

    // the note's action, clicked as a viewer would: the hub opens on the match's feed picker
    ASSERT_TRUE(ToastService::instance()->showing()) << "the note left before it was opened";
    click(action);
    QQuickItem *picker = waitForItem(QStringLiteral("sportsFeedList"), 20s);
    ASSERT_NE(picker, nullptr) << router->path().toStdString();
    EXPECT_EQ(router->path(), QStringLiteral("/sports"));
    QString pickerFixture;
    for (QObject *o = picker; o; o = o->parent())
        if (o->objectName() == QStringLiteral("sportsFeedPicker"))
            pickerFixture = o->property("fixtureId").toString();
    EXPECT_EQ(pickerFixture, next->id) << "the picker of another match";
    shoot(QStringLiteral("football-reminder-picker"));
    const QVariantList feeds = picker->property("model").toList();
    ASSERT_FALSE(feeds.isEmpty());

    // the channels that air the match in the panel's guide
    QNetworkAccessManager network;
    QUrl guideUrl(panel.baseUrl() + QStringLiteral("/xmltv.php"));
    guideUrl.setQuery(QUrlQuery{{QStringLiteral("username"), panel.username()}, {QStringLiteral("password"), panel.password()}});
    std::unique_ptr<QNetworkReply> guide(network.get(QNetworkRequest(guideUrl)));
    ASSERT_TRUE(waitUntil([&] { return guide->isFinished(); }, 20s));
    const QSet<qint64> airing = channelsAiring(guide->readAll(), *next);
    ASSERT_FALSE(airing.isEmpty()) << "the panel's guide does not air " << next->id.toStdString();

    // Enter plays the first feed: a channel that carries the match
    const qint64 channel = feeds.front().toMap().value("streamId").toLongLong();
    EXPECT_TRUE(airing.contains(channel)) << "the picker's first feed " << channel << " does not air the match";
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return router->path().startsWith(QStringLiteral("/player/live/")); }, 10s)) << router->path().toStdString();
    EXPECT_EQ(router->path(), QStringLiteral("/player/live/%1").arg(channel));
}

// While the sports guide is still being read (the panel's XMLTV does not answer), a line stands a
// thin ring where its channels will be, and a featured match says "on" and the ring; a guide later
// than its time leaves the channels as they were. The app's clock stands still while the screen's
// matches wait for the guide, so the wait outlasts a page that is slow to show its lines.
TEST_F(SportsWindowOnFakeClock, WhileTheGuideIsReadALineShowsARingWhereItsChannelsWillBe)
{
    panel.route("GET", QStringLiteral("/xmltv.php"), fakes::FakeReply::hang());
    signInAndOpenProfile(QStringLiteral("Anna"));
    holdWhile = [this] { return screenWaitsForGuide(); };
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
            // the hero's channel line: 11.5 at the hero's scale
            if (QQuickItem *featured = item(QStringLiteral("sportsFeaturedGuidePending0")))
                EXPECT_NEAR(featured->width(), 11.5 * item(QStringLiteral("sportsScreen"))->property("heroScale").toDouble(), 0.01);
            shoot(QStringLiteral("football-guide-pending-%1-%2").arg(light ? "light" : "dark", arabic ? "arabic" : "english"));
        }
    }
    setLanguage(QStringLiteral("english"));
    mode.setMode(AppAppearanceMode::dark);

    // eight seconds in all: the lines stop waiting and name their channels as they were
    int line = -1;
    ASSERT_TRUE(waitUntil([&] { return (line = pendingLine()) >= 0; }, 30s));
    holdWhile = nullptr;
    EXPECT_TRUE(hub()->property("refining").toBool());
    moveOn(8s);
    ASSERT_TRUE(waitUntil([&] { return pendingLine() < 0; }, 20s));
    QObject *vm = hub();
    ASSERT_NE(vm, nullptr);
    EXPECT_FALSE(vm->property("refining").toBool()) << "a guide later than its time ends the refining";
    EXPECT_FALSE(vm->property("lines").toList().value(line).toMap().value("channels").toString().isEmpty());
    EXPECT_NE(waitForItem(QStringLiteral("sportsLineChannels%1").arg(line)), nullptr);
    EXPECT_EQ(item(QStringLiteral("sportsLineGuidePending%1").arg(line)), nullptr);
}


// The hub stays open over midnight on the app's clock: with the next sports clock tick the day
// tabs turn, the tab picked (today) stays picked, and today now lists what was tomorrow.
TEST_F(SportsWindowOnFakeClock, AtMidnightTheOpenHubsDaysTurnAndTodayListsWhatWasTomorrow)
{
    signInAndOpenProfile(QStringLiteral("Anna"));
    router->go(QStringLiteral("/sports"));
    ASSERT_NE(waitForItem(QStringLiteral("sportsLine0"), 60s), nullptr);
    const auto model = [&]() -> const SportsHubModel * {
        const auto *vm = qobject_cast<const SportsHubViewModel *>(hub());
        return vm ? &vm->model() : nullptr;
    };
    ASSERT_NE(model(), nullptr);
    // a clock correction to three minutes before local midnight (timers keep their times), then
    // the sports clock's next tick
    const QDateTime local = clock.now().toLocalTime();
    const QDate evening = local.time() < QTime(23, 50) ? local.date() : local.date().addDays(1);
    clock.setNow(QDateTime(evening, QTime(23, 57)).toUTC());
    moveOn(61s);
    ASSERT_TRUE(waitUntil([&] { return model() && model()->now.toLocalTime().date() == evening; }, 20s));
    ASSERT_TRUE(clickUntil(QStringLiteral("sportsDay1"), [&] { return daySelected(hub(), 1); }));
    ASSERT_EQ(model()->selectedDay, SportsHubDay::today);
    QStringList tomorrow;
    // the next days' fixtures may still be coming in for the corrected clock
    waitUntil([&] {
        tomorrow.clear();
        for (const SportsHubLine &l : model()->programme.value(SportsHubDay::upcoming))
            if (l.ahead && l.ahead->days == 1)
                tomorrow << l.match.fixture.id;
        return !tomorrow.isEmpty();
    }, 20s);
    ASSERT_FALSE(tomorrow.isEmpty()) << "the fake lists the next days too";

    moveOn(4min);
    ASSERT_TRUE(waitUntil([&] { return model() && model()->now.toLocalTime().date() == evening.addDays(1); }, 20s));
    const SportsHubModel &after = *model();
    EXPECT_EQ(after.selectedDay, SportsHubDay::today) << "the picked tab stays";
    QStringList today;
    for (const SportsHubLine &l : after.programme.value(SportsHubDay::today)) {
        today << l.match.fixture.id;
        EXPECT_FALSE(l.ahead) << "a line of today lies no day ahead";
    }
    for (const QString &id : tomorrow)
        EXPECT_TRUE(today.contains(id)) << qPrintable(id);
    for (const SportsHubLine &l : after.programme.value(SportsHubDay::upcoming))
        EXPECT_FALSE(tomorrow.contains(l.match.fixture.id));
    // the page shows the model's day: what was tomorrow, after any match still on air from before
    // midnight (in a zone east of UTC an evening kick-off runs past it)
    ASSERT_TRUE(waitUntil([&] {
        QStringList shown;
        for (const QVariant &line : hub()->property("lines").toList())
            shown << line.toMap().value("id").toString();
        return std::all_of(tomorrow.cbegin(), tomorrow.cend(), [&](const QString &id) { return shown.contains(id); });
    }, 20s));
    shoot(QStringLiteral("football-after-midnight"));
}

} // namespace
} // namespace tavoro::testing
