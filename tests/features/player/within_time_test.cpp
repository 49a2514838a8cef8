/*
 * Races a task against a time limit while the process clock is swapped between setting the limit
 * and finishing the task. A gate lets the test end the task at a chosen moment, and the racing
 * coroutine writes down which side won. The limit has to be cancelled on the clock it was set on,
 * and timers of the new clock must stay untouched.
 */
#include "features/player/within_time.h"

#include "framework/clock.h"

#include <gtest/gtest.h>

#include <coroutine>
#include <optional>
#include <string>

using namespace tavoro;
using namespace std::chrono_literals;

namespace {

// A task that ends when the test opens it.
struct Gate {
    // Holds a single suspended coroutine. It is null before a wait and again once that wait was
    // resumed.
    std::coroutine_handle<> waiter;
    bool open{false};

    auto operator co_await()
    {
        struct Awaiter {
            Gate &gate;
            bool await_ready() const noexcept { return gate.open; }
            void await_suspend(std::coroutine_handle<> h) noexcept { gate.waiter = h; }
            void await_resume() const noexcept {}
        };
        return Awaiter{*this};
    }
    void release()
    {
        // Set before resuming, so a later wait passes straight through. The handle is cleared
        // before the resume, and a second release cannot resume the same coroutine twice.
        open = true;
        if (waiter)
            std::exchange(waiter, nullptr).resume();
    }
};

QCoro::Task<> waitFor(Gate &gate)
{
    co_await gate;
}

// Takes the gate and the outcome by reference, so both have to outlive the returned task.
QCoro::Task<> race(Gate &gate, fw::Millis limit, std::string &outcome)
{
    try {
        co_await withinTime(waitFor(gate), limit);
        outcome = "in time";
    } catch (const PlayerTimeout &) {
        outcome = "timed out";
    }
}

} // namespace

TEST(WithinTime, CancelsItsLimitOnTheClockItArmedOnWhenATestReplacedTheProcessClock)
{
    struct Case {
        const char *name;
        bool armedClockGoes; // freed before the task ends, the next clock taking its place
    };
    const Case cases[] = {{"the armed clock still lives", false}, {"the armed clock has gone", true}};
    for (const Case &tc : cases) {
        SCOPED_TRACE(tc.name);
        std::optional<fw::FakeClock> armed;
        std::optional<fw::FakeClock> other;
        armed.emplace();
        fw::Clock *const previous = &fw::Clock::instance();
        fw::Clock::setInstance(&*armed);
        Gate gate;
        std::string outcome;
        // The coroutine runs at once up to the closed gate, so the limit is already armed on the
        // first clock when the next line counts its timers.
        auto task = race(gate, 5s, outcome);
        ASSERT_EQ(armed->pendingTimers(), 1u);

        if (tc.armedClockGoes)
            armed.reset();
        // With the armed clock gone, emplace builds the new clock in the same storage. It then has
        // the same address as the old one, so comparing pointers cannot tell them apart.
        fw::FakeClock &next = tc.armedClockGoes ? armed.emplace() : other.emplace();
        fw::Clock::setInstance(&next);
        int fired = 0;
        // If the limit were cancelled by id on this clock, this timer would vanish and fired would
        // stay 0.
        next.schedule(1s, [&] { ++fired; }); // the same id as the limit's
        gate.release();
        EXPECT_EQ(outcome, "in time");
        if (!tc.armedClockGoes)
            EXPECT_EQ(armed->pendingTimers(), 0u) << "the limit is cancelled where it was set";
        next.advance(1s);
        EXPECT_EQ(fired, 1) << "an unrelated timer on the new clock stays";
        EXPECT_TRUE(task.isReady());
        // Put back before the fake clocks are destroyed at the end of the iteration.
        fw::Clock::setInstance(previous);
    }
}
