/*
 * Checks when a failed task is tried again after the app returns from the background, and when the
 * user counts as idle. The retry tests count the attempts of a task that fails the first time. The
 * monitor test sends Qt events by hand and moves a fake clock, so it never waits.
 */
#include "core/lifecycle/app_foreground.h"
#include "core/lifecycle/user_activity_monitor.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QObject>

#include <gtest/gtest.h>

using namespace tavoro;
using namespace std::chrono_literals;

namespace {
// Because of co_return this is a coroutine, so the exception is kept in the task and reaches
// whoever awaits it. With a gate given, the app goes to the background just before the failure.
QCoro::Task<int> failingOnce(int *calls, AppForegroundGate *goBackground)
{
    ++*calls;
    if (*calls == 1) {
        if (goBackground)
            goBackground->onBackground();
        throw std::runtime_error("network");
    }
    co_return 7;
}
} // namespace

TEST(RunWhileForeground, TheAppsOpenGatePassesAFailureOnAfterOneAttempt)
{
    AppForegroundGate gate(false);
    // The gate was built with false, so even in the background it neither holds the task back nor
    // repeats it. A null gate below behaves the same.
    gate.onBackground();
    int calls = 0;
    EXPECT_THROW(tavoro::testing::runTask(runWhileForeground<int>(&gate, [&] { return failingOnce(&calls, nullptr); })), std::runtime_error);
    EXPECT_EQ(calls, 1);
    calls = 0;
    EXPECT_THROW(tavoro::testing::runTask(runWhileForeground<int>(nullptr, [&] { return failingOnce(&calls, nullptr); })), std::runtime_error);
    EXPECT_EQ(calls, 1);
}

TEST(RunWhileForeground, AnEnabledGateRetriesOnceAfterTheAppCameBack)
{
    AppForegroundGate gate(true);
    int calls = 0;
    auto task = runWhileForeground<int>(&gate, [&] { return failingOnce(&calls, &gate); });
    // Lets the task run as far as it can: one failed attempt, then waiting for the foreground.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(gate.inForeground());
    gate.onForeground();
    EXPECT_EQ(tavoro::testing::runTask(std::move(task)), 7);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(gate.backgroundGeneration(), 1);
}

TEST(UserActivityMonitor, IdleUntilTheFirstInputAndKeysAreNotConsumed)
{
    fw::FakeClock clock;
    UserActivityMonitor monitor(&clock);
    monitor.start();
    // A second start, like the second dispose below, must do no harm.
    monitor.start();
    EXPECT_TRUE(monitor.isIdleFor(std::chrono::hours(24 * 365)));

    struct Receiver : QObject {
        int keys = 0;
        bool event(QEvent *e) override
        {
            if (e->type() == QEvent::KeyPress)
                ++keys;
            return QObject::event(e);
        }
    } receiver;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(&receiver, &key);
    EXPECT_EQ(receiver.keys, 1);
    EXPECT_FALSE(monitor.isIdleFor(1s));
    clock.advance(3s);
    // The limit is inclusive: exactly 3 seconds after the key counts as idle for 3 seconds.
    EXPECT_TRUE(monitor.isIdleFor(3s));
    // entering or leaving the window is no activity
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&receiver, &enter);
    EXPECT_TRUE(monitor.isIdleFor(3s));
    monitor.dispose();
    monitor.dispose();
    // The clock has not moved since, so a key still being noticed would make the idle time zero
    // and fail the next check.
    QCoreApplication::sendEvent(&receiver, &key);
    EXPECT_TRUE(monitor.isIdleFor(3s));
}
