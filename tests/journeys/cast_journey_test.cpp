// Casting: a channel is cast to the demo TV, casting stops and the window plays it again; cast
// again, leaving the player ends the cast, so the next channel plays in the window.
#include "journey.h"

#include <QQuickItem>
#include <QTest>

namespace tavoro::journeys {
namespace {

// Both helpers return void because the fatal ASSERT macros need it. Such a failure leaves only the
// helper, so the test wraps each call in ASSERT_NO_FATAL_FAILURE to stop there as well.
class CastJourney : public Journey {
protected:
    void castToTheDemoTv()
    {
        // The button has to be both present and enabled, so one that is drawn but still disabled
        // keeps the wait going.
        ASSERT_TRUE(waitFor([&] {
            QQuickItem *b = playerControl(QStringLiteral("playerCastButton"), 1s);
            return b && b->property("enabled").toBool();
        }, 30s)) << screen();
        ASSERT_TRUE(openFromControl(QStringLiteral("playerCastButton"), QStringLiteral("castDevice_0"))) << "the demo TV is found" << screen();
        EXPECT_EQ(shown(QStringLiteral("castDevice_0"))->property("title").toString(), QStringLiteral("Demo TV")) << screen();
        step(QStringLiteral("cast-picker"));
        ASSERT_NO_FATAL_FAILURE(click(shown(QStringLiteral("castDevice_0"))));
        // The casting layer stands for the TV having taken the channel; the TV itself is not
        // asked.
        ASSERT_NE(waitShown(QStringLiteral("playerCastingLayer"), 30s), nullptr) << "the TV plays the channel" << screen();
    }
    void expectPlaysInTheWindow(const char *what)
    {
        // All three must be absent at the same moment. An error seen here does not fail at once,
        // as the wait goes on until it clears or 30 seconds pass.
        ASSERT_TRUE(waitFor([&] {
            return !shown(QStringLiteral("playerCastingLayer")) && !shown(QStringLiteral("playerSpinner")) && !shown(QStringLiteral("playerError"));
        }, 30s)) << what << screen();
        // Here running out of time is the good result: for 3 seconds neither an error nor the
        // casting layer may come back, which catches playback that starts and then breaks.
        const bool failed = waitFor([&] { return shown(QStringLiteral("playerError")) || shown(QStringLiteral("playerCastingLayer")); }, 3s);
        EXPECT_FALSE(failed) << what << screen();
    }
};

TEST_F(CastJourney, AChannelIsCastStoppedCastAgainAndLeavingThePlayerEndsTheCast)
{
    ASSERT_NO_FATAL_FAILURE(signInWithDemoAccount());
    ASSERT_NO_FATAL_FAILURE(openProfile(QStringLiteral("Anna")));
    ASSERT_NO_FATAL_FAILURE(openLiveCategory(QStringLiteral("1")));
    ASSERT_TRUE(clickUntil(QStringLiteral("liveTile-101"), [&] { return path() == QStringLiteral("/player/live/101"); })) << screen();
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("playerScreen")) && !shown(QStringLiteral("playerSpinner")); }, 30s)) << screen();

    currentStep = QStringLiteral("cast");
    ASSERT_NO_FATAL_FAILURE(castToTheDemoTv());
    step(QStringLiteral("casting"));

    // stopping: the window plays the channel again
    currentStep = QStringLiteral("stop casting");
    // Each round clicks the cast button if it is there, then gives the layer 3 seconds to go.
    // Without a button the round still checks the layer, so a cast that has already ended passes.
    ASSERT_TRUE(waitFor([&] {
        if (QQuickItem *b = playerControl(QStringLiteral("playerCastButton"), 2s))
            click(b);
        return waitGone(QStringLiteral("playerCastingLayer"), 3s);
    }, 30s)) << "casting stops" << screen();
    ASSERT_NO_FATAL_FAILURE(expectPlaysInTheWindow("local playback resumes"));
    step(QStringLiteral("cast-stopped"));

    // cast again, then leave the player: the cast ends with it
    currentStep = QStringLiteral("cast again");
    ASSERT_NO_FATAL_FAILURE(castToTheDemoTv());
    step(QStringLiteral("casting-again"));
    // The cast is still running here and is not stopped by hand, so leaving the player is the only
    // thing that can end it.
    ASSERT_TRUE(leavePlayer()) << screen();
    currentStep = QStringLiteral("next channel");
    ASSERT_TRUE(clickUntil(QStringLiteral("liveTile-1003"), [&] { return path() == QStringLiteral("/player/live/1003"); })) << screen();
    // A cast that outlived the player would show its layer over channel 1003 and fail this check.
    ASSERT_NO_FATAL_FAILURE(expectPlaysInTheWindow("the next channel plays in the window, not on the TV"));
    step(QStringLiteral("next-channel-local"));
    ASSERT_TRUE(leavePlayer()) << screen();
}

} // namespace
} // namespace tavoro::journeys
