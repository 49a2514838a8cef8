#include "framework/clock.h"
#include "test_support.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using tavoro::fw::FakeClock;
using tavoro::fw::Timer;

TEST(FakeClock, FiresTimersInDueOrderAndOnlyWhenDue)
{
    FakeClock clock;
    std::vector<int> fired;
    clock.schedule(300ms, [&] { fired.push_back(3); });
    clock.schedule(100ms, [&] { fired.push_back(1); });
    clock.schedule(200ms, [&] { fired.push_back(2); });
    clock.advance(99ms);
    EXPECT_TRUE(fired.empty());
    clock.advance(150ms);
    EXPECT_EQ(fired, (std::vector<int>{1, 2}));
    clock.advance(1s);
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 3}));
}

TEST(FakeClock, CancelledAndContextlessTimersDoNotRun)
{
    FakeClock clock;
    int runs = 0;
    const auto id = clock.schedule(10ms, [&] { ++runs; });
    clock.cancel(id);
    auto *context = new QObject;
    clock.schedule(10ms, [&] { ++runs; }, context);
    delete context;
    clock.advance(1s);
    EXPECT_EQ(runs, 0);
}

TEST(FakeClock, WallTimeFollowsAdvanceAndCorrections)
{
    FakeClock clock(QDateTime(QDate(2026, 7, 1), QTime(20, 0), Qt::UTC));
    clock.advance(90s);
    EXPECT_EQ(clock.now(), QDateTime(QDate(2026, 7, 1), QTime(20, 1, 30), Qt::UTC));
    clock.setNow(QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(clock.now().date().year(), 2030);
    EXPECT_EQ(clock.monotonic(), 90s);
}

TEST(SystemClock, MonotonicTimeCountsFromBootLikeTheUptime)
{
    // since boot, suspended time included: a time-out spanning a suspend has passed after it
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!uptime.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no /proc/uptime";
    const double uptimeMs = uptime.readAll().split(' ').value(0).toDouble() * 1000;
    const auto monotonic = tavoro::fw::SystemClock().monotonic();
    EXPECT_NEAR(double(monotonic.count()), uptimeMs, 2000.0);
    EXPECT_GE(tavoro::fw::SystemClock().monotonic(), monotonic);
}

TEST(Timer, PeriodicTimerRepeatsUntilStoppedFromItsCallback)
{
    FakeClock clock;
    Timer timer;
    int ticks = 0;
    timer.startPeriodic(5s, [&] {
        if (++ticks == 3)
            timer.stop();
    }, clock);
    clock.advance(60s);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(timer.isActive());
}

TEST(Clock, DelayResumesAfterFakeTimeAdvances)
{
    tavoro::fw::ScopedFakeClock clock;
    bool done = false;
    auto task = [](bool &flag) -> QCoro::Task<> {
        co_await tavoro::fw::Clock::instance().delay(600s);
        flag = true;
    }(done);
    clock->advance(599s);
    EXPECT_FALSE(done);
    clock->advance(1s);
    EXPECT_TRUE(done);
}

TEST(Clock, ReleasedWaitersOfTheFakeClockEndStoppedAndTimersStay)
{
    tavoro::fw::ScopedFakeClock clock;
    int timerRuns = 0;
    std::vector<std::string> outcomes;
    auto waiter = [](std::vector<std::string> &out, std::chrono::seconds wait) -> QCoro::Task<> {
        try {
            co_await tavoro::fw::Clock::instance().delay(wait);
            out.push_back("done");
        } catch (const tavoro::fw::ClockStopped &) {
            out.push_back("stopped");
        }
    };
    clock->schedule(1s, [&timerRuns] { ++timerRuns; });
    auto first = waiter(outcomes, 1s);
    auto second = waiter(outcomes, 5s);
    clock->advance(1s);
    EXPECT_EQ(outcomes, std::vector<std::string>{"done"});
    clock->schedule(1s, [&timerRuns] { ++timerRuns; });
    EXPECT_EQ(clock->pendingWaiters(), 1u);

    clock->releaseWaiters();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"done", "stopped"}));
    EXPECT_TRUE(second.isReady());
    EXPECT_EQ(clock->pendingWaiters(), 0u);
    // a later delay does not wait at all
    auto third = waiter(outcomes, 1s);
    EXPECT_EQ(outcomes.back(), "stopped");
    clock->advance(1s);
    EXPECT_EQ(timerRuns, 2);
}

TEST(Clock, ACancelledDelayEndsStoppedAtOnceAndLeavesNoTimer)
{
    struct Case {
        const char *name;
        bool cancelFirst;    // before the delay starts
        int cancelAfterSec;  // then cancel after this many seconds (-1: never)
        const char *outcome; // after 10 s
    };
    const Case cases[] = {
        {"cancelled while waiting", false, 2, "stopped"},
        {"cancelled before it starts", true, -1, "stopped"},
        {"time passes first, a later cancel changes nothing", false, 7, "done"},
        {"never cancelled", false, -1, "done"},
    };
    for (const Case &tc : cases) {
        SCOPED_TRACE(tc.name);
        tavoro::fw::ScopedFakeClock clock;
        tavoro::fw::CancelToken cancel;
        std::vector<std::string> outcomes;
        if (tc.cancelFirst)
            cancel.cancel();
        auto task = [](std::vector<std::string> &out, tavoro::fw::CancelToken token) -> QCoro::Task<> {
            try {
                co_await tavoro::fw::Clock::instance().delay(5s, token);
                out.push_back("done");
            } catch (const tavoro::fw::ClockStopped &) {
                out.push_back("stopped");
            }
        }(outcomes, cancel);
        for (int s = 1; s <= 10; ++s) {
            clock->advance(1s);
            if (s == tc.cancelAfterSec) {
                cancel.cancel();
                EXPECT_EQ(clock->pendingTimers(), 0u);
            }
        }
        EXPECT_EQ(outcomes, std::vector<std::string>{tc.outcome});
        EXPECT_TRUE(task.isReady());
    }
}

TEST(Clock, DelaysThatEndByThemselvesLeaveNothingOnALongLivedToken)
{
    tavoro::fw::ScopedFakeClock clock;
    tavoro::fw::CancelToken process;
    int done = 0;
    const auto pause = [](tavoro::fw::CancelToken token, int &count) -> QCoro::Task<> {
        co_await tavoro::fw::Clock::instance().delay(1s, token);
        ++count;
    };
    for (int i = 0; i < 50; ++i) {
        auto task = pause(process, done);
        EXPECT_EQ(process.pendingCallbacks(), 1u);
        clock->advance(1s);
        EXPECT_TRUE(task.isReady());
    }
    EXPECT_EQ(done, 50);
    EXPECT_EQ(process.pendingCallbacks(), 0u);

    // a wait the clock releases drops its hook too
    auto released = pause(process, done);
    clock->releaseWaiters();
    EXPECT_TRUE(released.isReady());
    EXPECT_EQ(process.pendingCallbacks(), 0u);
    EXPECT_EQ(done, 50);
}

// A holder that armed a timer on a clock which has since gone (a test's fake clock) lets go
// without reaching into it: another clock now in the same place, with a timer of the same id,
// keeps that timer.
TEST(Clock, HoldersLetGoWithoutTouchingAClockThatHasGone)
{
    struct Case {
        const char *name;
        // arms on the clock, returns what lets go after the clock has gone
        std::function<std::function<void()>(FakeClock &)> arm;
    };
    const Case cases[] = {
        {"a timer stopped",
         [](FakeClock &clock) -> std::function<void()> {
             auto timer = std::make_shared<Timer>();
             timer->start(5s, [] {}, clock);
             return [timer] { timer->stop(); };
         }},
        {"a periodic timer destroyed",
         [](FakeClock &clock) -> std::function<void()> {
             auto timer = std::make_shared<Timer>();
             timer->startPeriodic(5s, [] {}, clock);
             return [timer]() mutable { timer.reset(); };
         }},
        {"a delay whose token is cancelled",
         [](FakeClock &clock) -> std::function<void()> {
             tavoro::fw::CancelToken cancel;
             auto ended = std::make_shared<std::string>();
             auto task = [](FakeClock &c, tavoro::fw::CancelToken token, std::shared_ptr<std::string> out) -> QCoro::Task<> {
                 try {
                     co_await c.delay(5s, token);
                     *out = "done";
                 } catch (const tavoro::fw::ClockStopped &) {
                     *out = "stopped";
                 }
             }(clock, cancel, ended);
             auto shared = std::make_shared<QCoro::Task<>>(std::move(task));
             return [cancel, ended, shared] {
                 cancel.cancel();
                 EXPECT_EQ(*ended, "stopped");
             };
         }},
    };
    for (const Case &tc : cases) {
        SCOPED_TRACE(tc.name);
        std::optional<FakeClock> place;
        place.emplace();
        const auto letGo = tc.arm(*place);
        ASSERT_EQ(place->pendingTimers(), 1u);
        place.reset();
        place.emplace();
        int fired = 0;
        place->schedule(5s, [&] { ++fired; });
        letGo();
        place->advance(10s);
        EXPECT_EQ(fired, 1);
    }
}
