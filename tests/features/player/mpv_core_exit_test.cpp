#include <QProcess>

#include <gtest/gtest.h>

// A player ended just before the quit: the application's own clean-up deletes the end's queued
// report, which must not be what ends the player's last hold (its notifier's deletion would then
// wait on the lock that clean-up holds, for ever).
TEST(MpvCoreExit, AQuitWithAPlayersEndStillQueuedEnds)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(MPV_CORE_EXIT_CHILD), {});
    ASSERT_TRUE(child.waitForStarted());
    const bool finished = child.waitForFinished(60000);
    if (!finished)
        child.kill();
    ASSERT_TRUE(finished) << "the child hung at its exit";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
}
