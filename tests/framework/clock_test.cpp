#include "framework/clock.h"
#include "test_support.h"

#include <gtest/gtest.h>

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
