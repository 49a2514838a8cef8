#include "shared/marquee_scroller.h"
#include "shared/marquee_timing.h"

#include "framework/clock.h"

#include <gtest/gtest.h>

#include <limits>

using tavoro::MarqueeTiming;

TEST(MarqueeTiming, OverflowDecidesTheDistance)
{
    EXPECT_EQ(tavoro::marqueeDistance(100.5, 100), 0);   // within half a pixel fits
    EXPECT_NEAR(tavoro::marqueeDistance(100.6, 100), 4.6, 1e-9);
    EXPECT_EQ(tavoro::marqueeDistance(110, 100), 14);
    EXPECT_EQ(tavoro::marqueeDistance(110, std::numeric_limits<double>::infinity()), 0);
}

TEST(MarqueeTiming, CycleOfRestsAndSlides)
{
    // overflow of 10: distance 14, one slide 333.3 ms, cycle 2066.7 ms, period 2067 ms
    const MarqueeTiming t = MarqueeTiming::forDistance(14);
    EXPECT_NEAR(t.travelMs, 333.333, 0.001);
    EXPECT_NEAR(t.totalMs, 2066.667, 0.001);
    EXPECT_EQ(t.periodMs, 2067);

    const MarqueeTiming u = MarqueeTiming::forDistance(84); // T = 2000, cycle 5400
    EXPECT_EQ(u.periodMs, 5400);
    struct Case {
        double ms;
        double offset;
    };
    for (const Case c : {Case{0, 0}, Case{699, 0}, Case{1700, 42}, Case{2700, 84}, Case{3399, 84}, Case{4400, 42},
                         Case{5399, 84 * (1 - 1999.0 / 2000)}}) {
        EXPECT_NEAR(u.offsetAt(c.ms / u.totalMs), c.offset, 1e-6) << c.ms;
    }
    EXPECT_NEAR(*u.pauseRemaining(200 / u.totalMs), 500, 1e-6);
    EXPECT_NEAR(*u.pauseRemaining(3000 / u.totalMs), 400, 1e-6);
    EXPECT_FALSE(u.pauseRemaining(1000 / u.totalMs).has_value());
    EXPECT_FALSE(u.pauseRemaining(4000 / u.totalMs).has_value());
}

namespace {

class MarqueeClockTest : public ::testing::Test {
protected:
    void SetUp() override { scroller.setClock(&clock); }

    tavoro::fw::FakeClock clock;
    tavoro::MarqueeScroller scroller;
};

} // namespace

TEST_F(MarqueeClockTest, RestsWithoutFramesAndWakesBeforeTheSlide)
{
    scroller.setAvailableWidth(100);
    scroller.setTextWidth(180); // distance 84, cycle 5400 ms
    ASSERT_EQ(scroller.periodMs(), 5400);
    EXPECT_EQ(scroller.offset(), 0);
    // first rest: no frames, a wake-up 50 ms before the slide
    EXPECT_TRUE(scroller.resting());
    EXPECT_EQ(clock.pendingTimers(), 1u);
    clock.advance(tavoro::fw::Millis(649));
    EXPECT_TRUE(scroller.resting());
    clock.advance(tavoro::fw::Millis(1));
    EXPECT_FALSE(scroller.resting());
    // frames drive the slide: half way at 1700 ms
    clock.advance(tavoro::fw::Millis(1050));
    scroller.tick();
    EXPECT_NEAR(scroller.offset(), 42, 1e-6);
    // the end: shifted by the distance and resting again
    clock.advance(tavoro::fw::Millis(1100));
    scroller.tick();
    EXPECT_NEAR(scroller.offset(), 84, 1e-6);
    EXPECT_TRUE(scroller.resting());
}

TEST_F(MarqueeClockTest, TextThatFitsNeverMoves)
{
    scroller.setAvailableWidth(200);
    scroller.setTextWidth(200.4);
    EXPECT_EQ(scroller.distance(), 0);
    EXPECT_EQ(clock.pendingTimers(), 0u);
    clock.advance(tavoro::fw::Millis(3000));
    scroller.tick();
    EXPECT_EQ(scroller.offset(), 0);
}

TEST_F(MarqueeClockTest, SameDistanceKeepsTheCycleAnotherRestarts)
{
    scroller.setAvailableWidth(100);
    scroller.setTextWidth(180);
    clock.advance(tavoro::fw::Millis(1700));
    scroller.tick();
    EXPECT_NEAR(scroller.offset(), 42, 1e-6);
    scroller.setTextWidth(180); // a new text of the same width
    clock.advance(tavoro::fw::Millis(100));
    scroller.tick();
    EXPECT_GT(scroller.offset(), 42);
    scroller.setTextWidth(200); // another width: back to the first rest
    EXPECT_EQ(scroller.offset(), 0);
    EXPECT_TRUE(scroller.resting());
}

// The clock may change while the marquee rests (another one injected, or the process clock
// replaced by a test): its wake-up is cancelled on the clock it was armed on, and the new
// clock's own timer that has the same id is left alone.
TEST(MarqueeRestOnItsClock, TheWakeUpEndsOnTheClockItWasArmedOn)
{
    struct Case {
        const char *name;
        bool injected;   // the scroller's own clock, else the process clock
        bool destroyed;  // the scroller goes, else it stops running
    };
    const Case cases[] = {{"injected clock replaced, marquee stopped", true, false},
                          {"injected clock replaced, marquee gone", true, true},
                          {"process clock replaced, marquee stopped", false, false},
                          {"process clock replaced, marquee gone", false, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tavoro::fw::FakeClock armedOn;
        tavoro::fw::FakeClock next;
        tavoro::fw::Clock::setInstance(&armedOn);
        auto scroller = std::make_unique<tavoro::MarqueeScroller>();
        if (c.injected)
            scroller->setClock(&armedOn);
        scroller->setAvailableWidth(100);
        scroller->setTextWidth(180);
        ASSERT_TRUE(scroller->resting());
        ASSERT_EQ(armedOn.pendingTimers(), 1u);
        if (c.injected)
            scroller->setClock(&next);
        tavoro::fw::Clock::setInstance(&next);
        int fired = 0;
        next.schedule(tavoro::fw::Millis(1), [&fired] { ++fired; }); // the same id as the wake-up's
        if (c.destroyed)
            scroller.reset();
        else
            scroller->setRunning(false);
        EXPECT_EQ(armedOn.pendingTimers(), 0u) << "the wake-up is cancelled where it was armed";
        next.advance(tavoro::fw::Millis(1));
        EXPECT_EQ(fired, 1) << "the new clock's own timer is left alone";
        scroller.reset();
        tavoro::fw::Clock::setInstance(nullptr);
    }
}
