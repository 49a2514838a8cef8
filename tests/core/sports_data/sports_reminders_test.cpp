// Match reminders on the app's own service: scheduled at kick-off on the app's clock, kept in a
// file across restarts, following a moved kick-off and cancelled with a removed match; a tap on
// the delivered reminder becomes the pending tap.
#include "core/sports_data/formula1_cricket_cells.h"
#include "core/sports_data/sports_data_cells.h"
#include "core/sports_data/sports_reminders.h"
#include "core/storage/local_storage.h"
#include <QScopeGuard>
#include "core/storage/local_storage_provider.h"
#include "framework/clock.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

// Runs the local reminder service on a fake clock, with a delivery that records requests instead
// of showing them. Most tests set reminders through the notifier, advance the clock to a kick-off,
// and then compare the recorded deliveries with the ids the provider still holds. Rebuilding the
// container plays a restart: the folder and the recorder belong to the fixture and outlive it, so
// what comes back must come from the file. The last test leaves this fixture aside and swaps the
// global clock while timers are armed.
class RecordingDelivery : public SportsReminderDelivery {
public:
    void deliver(const SportsReminderRequest &request, std::function<void(const QString &)> tapped) override
    {
        delivered.append(request);
        // Only the latest reminder's callback is kept; a test calls it to play the user's tap.
        tap = std::move(tapped);
    }
    QList<SportsReminderRequest> delivered;
    std::function<void(const QString &)> tap;
};

class SportsRemindersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fw::Clock::setInstance(&clock);
        makeCells();
    }
    void TearDown() override
    {
        cells.reset();
        fw::Clock::setInstance(nullptr);
    }
    // Can be called again within a test to play a restart. The old container is destroyed before
    // the new one is built, so two services do not work on the same file at once.
    void makeCells()
    {
        cells.reset();
        const QString path = folder.filePath("sports_reminders.json");
        // A lambda cannot capture a member by name, so this local copy is captured instead; it
        // shares the one recorder, and deliveries from before and after a restart land in the same
        // list.
        auto delivery = this->delivery;
        cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            sportsReminderServiceProvider.overrideWith([path, delivery](fw::Ref &ref) -> std::shared_ptr<SportsReminderService> {
                // The tap callback outlives this factory call, so it takes the container's address
                // and not the ref. The pointer is good only as long as this container lives.
                fw::ProviderContainer *c = &ref.container();
                return std::make_shared<LocalSportsReminderService>(
                    path, delivery, [c](const QString &id) { c->read(sportsReminderTapPendingProvider.notifier()).set(id); });
            })});
    }
    // The kick-off is counted from the fake clock's present time, so the same minutesAhead gives a
    // later kick-off once a test has advanced the clock.
    SportsMatch match(const QString &id, int minutesAhead) const
    {
        SportsFixture f;
        f.id = id;
        f.home = "Lyon";
        f.away = "Nice";
        f.kickoff = clock.now().addSecs(minutesAhead * 60);
        StreamItem s;
        s.streamId = 5;
        return SportsMatch{f, {BroadcasterFeed{"DAZN", "DAZN 1", 1, {s}}}, {}};
    }
    SportsRemindersNotifier &reminders() { return cells->read(sportsRemindersProvider.notifier()); }
    QSet<QString> ids() { return cells->read(sportsRemindersProvider); }
    void settle() { QCoreApplication::processEvents(); }

    fw::FakeClock clock;
    QTemporaryDir folder;
    std::shared_ptr<RecordingDelivery> delivery = std::make_shared<RecordingDelivery>();
    std::unique_ptr<fw::ProviderContainer> cells;
};

TEST(SportsReminderIds, SportIsTheTextBeforeTheFirstColon)
{
    EXPECT_EQ(sportsReminderId(SportKind::nba, "77"), "nba:77");
    // Only the first colon separates: "nba:1:2" is sport "nba" and fixture id "1:2", so a fixture
    // id may itself contain colons.
    EXPECT_EQ(sportsReminderSport("nba:1:2"), SportKind::nba);
    EXPECT_EQ(sportsReminderFixtureId("nba:1:2"), "1:2");
    // In turn: nothing before the colon, no colon at all, a sport in the wrong letter case, and an
    // empty id. None of them yields a sport.
    for (const char *id : {":123", "123", "NBA:1", ""})
        EXPECT_FALSE(sportsReminderSport(QString::fromLatin1(id))) << id;
}

TEST(SportsReminderIds, StoredListDropsWhatItCannotUse)
{
    // Of six entries only the first survives. "x" is no known sport, "football:2" has no time, the
    // second "football:1" repeats an id already taken, "football:" has no fixture id, and 7 is not
    // an object. The title checked below shows that the first of two equal ids wins.
    const auto list = decodeSportsReminders(R"([{"id":"football:1","at":1000,"title":"A - B"},{"id":"x:1","at":1},)"
                                            R"({"id":"football:2"},{"id":"football:1","at":5},{"id":"football:","at":1},7])");
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].title, "A - B");
    EXPECT_EQ(decodeSportsReminders(encodeSportsReminders(list)), list);
    // Valid JSON whose root is not an array gives an empty list.
    EXPECT_TRUE(decodeSportsReminders("{}").isEmpty());
}

TEST_F(SportsRemindersTest, FiresAtKickoffPutsOutItsBellAndATapBecomesThePendingTap)
{
    const SportsMatch m = match("42", 30);
    EXPECT_TRUE(sportsReminderOffered(m, clock.now()));
    // With no title passed, the reminder is named after the two teams, which is where the "Lyon -
    // Nice" below comes from.
    EXPECT_TRUE(runTask(reminders().remind(SportKind::football, m, std::nullopt, "It's starting", "Match reminders")));
    EXPECT_EQ(ids(), QSet<QString>{"football:42"});
    // The kick-off is 30 minutes ahead: nothing may fire at 29, and the one further minute reaches
    // it exactly.
    clock.advance(std::chrono::minutes(29));
    EXPECT_TRUE(delivery->delivered.isEmpty());
    clock.advance(std::chrono::minutes(1));
    ASSERT_EQ(delivery->delivered.size(), 1);
    EXPECT_EQ(delivery->delivered[0].title, "Lyon - Nice");
    EXPECT_EQ(delivery->delivered[0].at, m.fixture.kickoff);
    EXPECT_FALSE(ids().contains("football:42")) << "the bell of a shown reminder goes out at once, not at the next start";
    delivery->tap("football:42");
    EXPECT_EQ(cells->read(sportsReminderTapPendingProvider), std::optional<QString>("football:42"));
}

TEST_F(SportsRemindersTest, TurnedOffRemindersAreCancelledAndNewOnesRefused)
{
    QTemporaryDir data;
    runTask(LocalStorage::init(data.path()));
    // The guard closes the storage even when a failed ASSERT leaves the test early. It is declared
    // after the temporary folder, so it runs before the folder is deleted.
    const auto closeStorage = qScopeGuard([] { LocalStorage::shutdown(); });
    // The cells from SetUp were made before the storage was opened, so they are built anew on top
    // of it.
    makeCells();
    EXPECT_TRUE(cells->read(sportsRemindersAllowedProvider));
    ASSERT_TRUE(runTask(reminders().remind(SportKind::football, match("1", 60), std::nullopt, "b", "c")));
    ASSERT_TRUE(runTask(reminders().remind(SportKind::nba, match("2", 90), std::nullopt, "b", "c")));
    // One switch covers all sports here: both the football and the nba reminder must go.
    runTask(cells->read(sportsRemindersAllowedProvider.notifier()).set(false));
    EXPECT_TRUE(ids().isEmpty());
    EXPECT_FALSE(runTask(reminders().remind(SportKind::football, match("3", 60), std::nullopt, "b", "c")));
    // Two hours pass both cancelled kick-offs, at 60 and 90 minutes, so a timer left behind would
    // show up as a delivery.
    clock.advance(std::chrono::hours(2));
    settle();
    EXPECT_TRUE(delivery->delivered.isEmpty());
    // the choice is kept on the device
    makeCells();
    EXPECT_FALSE(cells->read(sportsRemindersAllowedProvider));
    runTask(cells->read(sportsRemindersAllowedProvider.notifier()).set(true));
    EXPECT_TRUE(runTask(reminders().remind(SportKind::football, match("3", 60), std::nullopt, "b", "c")));
}

TEST_F(SportsRemindersTest, PendingRemindersSurviveARestart)
{
    ASSERT_TRUE(runTask(reminders().remind(SportKind::football, match("1", 60), QStringLiteral("Derby"), "b", "c")));
    ASSERT_TRUE(runTask(reminders().remind(SportKind::football, match("2", 90), std::nullopt, "b", "c")));
    // Cancelled before the restart, so the file has to lose this entry too, or it would come back
    // below.
    runTask(reminders().cancel("football:2"));
    makeCells();
    // Asking for the notifier creates the cell, and the turn of the event loop after it lets the
    // stored reminders arrive.
    reminders();
    settle();
    EXPECT_EQ(ids(), QSet<QString>{"football:1"});
    clock.advance(std::chrono::minutes(60));
    ASSERT_EQ(delivery->delivered.size(), 1);
    EXPECT_EQ(delivery->delivered[0].title, "Derby");
    makeCells();
    reminders();
    settle();
    EXPECT_TRUE(ids().isEmpty()) << "delivered: not scheduled again";
}

TEST_F(SportsRemindersTest, MovedMatchFollowsItsNewKickoffRemovedMatchCancels)
{
    const SportsMatch moved = match("1", 60);
    const SportsMatch removed = match("2", 90);
    // Three days ahead, far beyond the last fixture that the listings below contain.
    const SportsMatch later = match("3", 3 * 24 * 60);
    for (const SportsMatch &m : {moved, removed, later})
        ASSERT_TRUE(runTask(reminders().remind(SportKind::football, m, std::nullopt, "b", "c")));
    SportsFixture now = moved.fixture;
    now.kickoff = now.kickoff.addSecs(45 * 60);
    // This fixture has no reminder and gains none; it sets how far the listings reach, 120 minutes
    // ahead. Match 2, at 90 minutes, lies within that reach and is missing, so its reminder is
    // cancelled. Match 3 lies beyond it, so its absence proves nothing and its reminder stays.
    SportsFixture other = match("9", 120).fixture;
    runTask(reminders().follow(SportKind::football, {now, other}));
    EXPECT_EQ(ids(), (QSet<QString>{"football:1", "football:3"})) << "a match past the listings' reach is not judged";
    clock.advance(std::chrono::minutes(60));
    EXPECT_TRUE(delivery->delivered.isEmpty()) << "the old kick-off passes quietly";
    // 60 and 45 minutes make 105, the moved kick-off of match 1.
    clock.advance(std::chrono::minutes(45));
    ASSERT_EQ(delivery->delivered.size(), 1);
    EXPECT_EQ(delivery->delivered[0].id, "football:1");
}

TEST_F(SportsRemindersTest, Formula1SessionsAndCricketMatchesFollowTheirListingsToo)
{
    // a qualifying whose reminder was set with its grand prix and session for a title, a cricket
    // match, and another cricket match that leaves the listings
    SportsMatch qualifying = match("q-2026-02", 60);
    // A session has no two teams to build a title from, so the reminder is given one explicitly.
    qualifying.fixture.home.clear();
    qualifying.fixture.away.clear();
    const SportsMatch cricket = match("ipl-7", 120);
    const SportsMatch dropped = match("ipl-8", 150);
    ASSERT_TRUE(runTask(reminders().remind(SportKind::formula1, qualifying, QStringLiteral("Chinese Grand Prix (Qualifying)"), "b", "c")));
    ASSERT_TRUE(runTask(reminders().remind(SportKind::cricket, cricket, std::nullopt, "b", "c")));
    ASSERT_TRUE(runTask(reminders().remind(SportKind::cricket, dropped, std::nullopt, "b", "c")));

    // the weekend moves the qualifying by half an hour; the cricket match by an hour
    Formula1Weekend weekend;
    weekend.covered = true;
    Formula1GrandPrix gp;
    gp.name = QStringLiteral("Chinese Grand Prix");
    // The qualifying goes from 60 to 90 minutes ahead. It keeps its id, which is how the reminder
    // finds its new start.
    gp.sessions = {Formula1Session{"q-2026-02", Formula1SessionKind::qualifying, qualifying.fixture.kickoff.addSecs(1800),
                                   qualifying.fixture.kickoff.addSecs(5400), {}},
                   Formula1Session{"r-2026-02", Formula1SessionKind::race, clock.now().addDays(1), clock.now().addDays(1).addSecs(7200), {}}};
    weekend.grandPrix = gp;
    SportsFixture movedCricket = cricket.fixture;
    movedCricket.kickoff = movedCricket.kickoff.addSecs(3600);
    // A day ahead, this match carries the listings well past the dropped one at 150 minutes, so
    // that one's absence counts as a removal.
    SportsFixture lastOfTheWindow = match("ipl-9", 24 * 60).fixture;
    // The container is built here and not by makeCells because the two listings need overrides as
    // well. The reminders set above reach it only through the file.
    cells.reset();
    const QString path = folder.filePath("sports_reminders.json");
    cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
        sportsReminderServiceProvider.overrideWith([path, d = delivery](fw::Ref &) -> std::shared_ptr<SportsReminderService> {
            return std::make_shared<LocalSportsReminderService>(path, d, [](const QString &) {});
        }),
        formula1WeekendProvider.overrideWithValue(Formula1WeekendAnswer{true, false, "gb", weekend}),
        cricketFixturesProvider.overrideWithValue(CricketFixtures{true, {}, {movedCricket, lastOfTheWindow}})});
    // All three must be back before the follow cells start; otherwise the check after them could
    // pass or fail on a set that was still loading.
    ASSERT_TRUE(waitUntil([&] { return ids().size() == 3; })) << "the reminders come back from the file";
    // Listening is what brings a follow cell to life and keeps it so; its value is of no interest
    // here, only its effect on the reminders.
    fw::Subscription f1 = cells->listen(sportsRemindersFollowProvider(SportKind::formula1), [](bool) {});
    fw::Subscription cr = cells->listen(sportsRemindersFollowProvider(SportKind::cricket), [](bool) {});
    ASSERT_TRUE(waitUntil([&] { return ids() == QSet<QString>{"formula1:q-2026-02", "cricket:ipl-7"}; }))
        << QStringList(ids().values()).join(' ').toStdString();

    clock.advance(std::chrono::minutes(60));
    EXPECT_TRUE(delivery->delivered.isEmpty()) << "the old start passes quietly";
    // Now 90 minutes in, the qualifying's new start. The last step of 90 more reaches 180, the
    // cricket match's 120 plus its hour.
    clock.advance(std::chrono::minutes(30));
    ASSERT_EQ(delivery->delivered.size(), 1);
    EXPECT_EQ(delivery->delivered[0].id, "formula1:q-2026-02");
    // Moving a reminder changes its time and leaves the title it was set with.
    EXPECT_EQ(delivery->delivered[0].title, "Chinese Grand Prix (Qualifying)");
    clock.advance(std::chrono::minutes(90));
    ASSERT_EQ(delivery->delivered.size(), 2);
    EXPECT_EQ(delivery->delivered[1].id, "cricket:ipl-7");
}

// A test may put another clock in place while a timer of the sports data waits on the old one
// (or free the old one): the timer ends on the clock it was armed on, and the new clock's own
// timer that has the same id is left alone.
TEST(SportsTimersOnTheirClock, EndOnTheClockTheyWereArmedOn)
{
    // Holds whatever a case arms: either a service with its request, or a container with a
    // subscription. It has to outlive the change of clock between arm and end.
    struct Armed {
        std::unique_ptr<LocalSportsReminderService> service;
        std::unique_ptr<fw::ProviderContainer> cells;
        fw::Subscription ticks;
        SportsReminderRequest request{QStringLiteral("football:1"), {}, QStringLiteral("Lyon - Nice"), {}, {}};
    };
    struct Case {
        const char *name;
        std::function<void(Armed &)> arm;
        std::function<void(Armed &)> end;
    };
    // Reads the time from the clock installed at that moment, so the first clock must be in place
    // before this runs.
    const auto armReminder = [](Armed &a) {
        a.service = std::make_unique<LocalSportsReminderService>(QString(), std::make_shared<RecordingDelivery>(),
                                                                 [](const QString &) {});
        a.request.at = fw::Clock::instance().now().addSecs(600);
        runTask(a.service->schedule(a.request));
    };
    const Case cases[] = {
        {"a cancelled reminder", armReminder, [](Armed &a) { runTask(a.service->cancel(a.request.id)); }},
        {"a reminder moved to a later kick-off", armReminder,
         [](Armed &a) {
             // Scheduling an id again replaces its earlier timer. The new time is 4200 seconds
             // after arming, far beyond the single second the new clock is advanced later.
             a.request.at = a.request.at.addSecs(3600);
             runTask(a.service->schedule(a.request));
         }},
        {"the reminder service's end", armReminder, [](Armed &a) { a.service.reset(); }},
        {"the sports clock's last listener gone",
         [](Armed &a) {
             a.cells = std::make_unique<fw::ProviderContainer>();
             a.ticks = a.cells->listen(sportsClockProvider, [](const auto &) {});
         },
         [](Armed &a) {
             // The subscription is closed before the container it listens to is destroyed.
             a.ticks.close();
             a.cells.reset();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh clocks for each case, so both hand out timer ids from the same start and the two
        // timers collide on purpose.
        fw::FakeClock armedOn;
        fw::FakeClock next;
        fw::Clock::setInstance(&armedOn);
        Armed armed;
        c.arm(armed);
        ASSERT_EQ(armedOn.pendingTimers(), 1u);
        fw::Clock::setInstance(&next);
        int fired = 0;
        // If the ending cancelled by id on whichever clock is current, it would hit this timer:
        // fired would stay 0 and the first clock would still count one pending.
        next.schedule(std::chrono::seconds(1), [&fired] { ++fired; }); // the same id as the armed timer's
        c.end(armed);
        // Gives an ending that is put off to a later turn the chance to happen before the timers
        // are counted.
        QCoreApplication::processEvents();
        EXPECT_EQ(armedOn.pendingTimers(), 0u) << "the timer is cancelled where it was armed";
        next.advance(std::chrono::seconds(1));
        EXPECT_EQ(fired, 1) << "the new clock's own timer is left alone";
        // Whatever the case still holds is released while both clocks exist and one is installed,
        // since the new service or timer may still need them.
        armed = {};
        fw::Clock::setInstance(nullptr);
    }
}

} // namespace
} // namespace tavoro::testing
