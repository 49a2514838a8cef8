/*
 * Drives the intro's timeline on a fake clock, so each phase is checked at exact milliseconds
 * without waiting. A run goes from Loading through an optional hold to Flying and then finishes;
 * sceneLoaded() and setReady() feed it, and signal spies count the sound cue and the end signal.
 * The last test checks the progress and easing functions by themselves.
 */
#include "features/intro/intro_timeline.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tavoro;
using namespace std::chrono_literals;
using Phase = IntroTimeline::Phase;

TEST(IntroTimeline, DisabledIntroFinishesAtOnceWithoutSound)
{
    fw::FakeClock clock;
    IntroTimeline timeline(clock);
    // The spies attach before start(), because a disabled intro emits introFinished inside that
    // call.
    QSignalSpy finished(&timeline, &IntroTimeline::introFinished);
    QSignalSpy sound(&timeline, &IntroTimeline::soundCue);
    timeline.setEnabled(false);
    timeline.start();
    EXPECT_TRUE(timeline.finished());
    EXPECT_EQ(finished.count(), 1);
    clock.advance(5s);
    EXPECT_EQ(sound.count(), 0);
}

TEST(IntroTimeline, ReadyBeforeTheHoldPointPlaysStraightThroughIn3050ms)
{
    fw::FakeClock clock;
    IntroTimeline timeline(clock);
    QSignalSpy finished(&timeline, &IntroTimeline::introFinished);
    QSignalSpy sound(&timeline, &IntroTimeline::soundCue);
    timeline.start();
    EXPECT_EQ(timeline.phase(), Phase::Loading);
    clock.advance(300ms);
    timeline.sceneLoaded();
    timeline.setReady(true);
    // Time counts from sceneLoaded(), so the first 300 ms of loading do not add up: 1240 is just
    // short of the cue and 1270 past it.
    clock.advance(1240ms);
    EXPECT_EQ(sound.count(), 0);
    clock.advance(30ms);
    EXPECT_EQ(sound.count(), 1);
    clock.advance(1000ms); // past 2200
    EXPECT_EQ(timeline.phase(), Phase::Flying);
    clock.advance(700ms);
    EXPECT_FALSE(timeline.finished());
    clock.advance(200ms);
    EXPECT_TRUE(timeline.finished());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(sound.count(), 1);
}

TEST(IntroTimeline, HoldsAtTheHoldPointUntilReadyThenFliesFrom2200)
{
    fw::FakeClock clock;
    IntroTimeline timeline(clock);
    timeline.start();
    timeline.sceneLoaded();
    clock.advance(2300ms);
    EXPECT_EQ(timeline.phase(), Phase::Holding);
    EXPECT_DOUBLE_EQ(timeline.t(), introtime::kHoldMs);
    clock.advance(1300ms);
    EXPECT_GT(timeline.idle(), 0.4);
    EXPECT_LT(timeline.idle(), 0.6);
    timeline.setReady(true);
    EXPECT_EQ(timeline.phase(), Phase::Flying);
    // Flight resumes from the hold point, not from the 3600 ms gone by: the 100 ms and 800 ms here
    // cover the 850 ms from 2200 to 3050.
    clock.advance(100ms);
    EXPECT_GT(timeline.t(), introtime::kHoldMs);
    EXPECT_LT(timeline.t(), introtime::kHoldMs + 150);
    clock.advance(800ms);
    EXPECT_TRUE(timeline.finished());
}

TEST(IntroTimeline, AHoldThatNeverEndsIsCutAfterItsLimit)
{
    fw::FakeClock clock;
    IntroTimeline timeline(clock);
    timeline.start();
    timeline.sceneLoaded();
    clock.advance(2300ms);
    ASSERT_EQ(timeline.phase(), Phase::Holding);
    clock.advance(introtime::kHoldLimit);
    EXPECT_EQ(timeline.phase(), Phase::Flying);
    clock.advance(1s);
    EXPECT_TRUE(timeline.finished());
}

TEST(IntroTimeline, SceneLoadingLongerThanTwoSecondsDropsTheIntro)
{
    fw::FakeClock clock;
    IntroTimeline timeline(clock);
    QSignalSpy sound(&timeline, &IntroTimeline::soundCue);
    timeline.start();
    clock.advance(2001ms);
    EXPECT_TRUE(timeline.finished());
    // A scene that arrives after the drop must not revive the intro or its sound.
    timeline.sceneLoaded();
    clock.advance(3s);
    EXPECT_EQ(sound.count(), 0);
}

TEST(IntroTimeline, ProgressAndEasing)
{
    // Values outside the span clamp to 0 and 1; 2625 is 425 ms into a span of 850, hence 0.5.
    EXPECT_DOUBLE_EQ(introProgress(2000, 2200, 3050), 0.0);
    EXPECT_DOUBLE_EQ(introProgress(2625, 2200, 3050), 0.5);
    EXPECT_DOUBLE_EQ(introProgress(4000, 2200, 3050), 1.0);
    // the ease-out cubic timing curve: ends pinned, fast start, past the straight line
    EXPECT_DOUBLE_EQ(introEaseOut(0.0), 0.0);
    EXPECT_NEAR(introEaseOut(1.0), 1.0, 1e-9);
    EXPECT_NEAR(introEaseOut(0.5), 0.8751, 1e-3);
    EXPECT_NEAR(introEaseOut(0.1), 0.2757, 1e-3); // the plain cubic polynomial gives 0.271 here
}
