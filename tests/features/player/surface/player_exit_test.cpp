#include "test_media.h"

#include <QProcess>

#include <gtest/gtest.h>

using tavoro::testing::TestMedia;

// A quit right after the player closed: the player's end (its kept picture freed on the window's
// render thread, libmpv's handle ended on a thread of its own) finishes before the app goes, and
// nothing the end still has queued hangs the exit.
TEST(PlayerExit, AQuitRightAfterThePlayerClosedEndsThePlayerAndTheProcess)
{
    if (!TestMedia::ffmpegAvailable())
        GTEST_SKIP() << "ffmpeg is not installed";
    const auto clip = TestMedia::instance().longPlayClip();
    ASSERT_TRUE(clip);
    for (const char *mode : {"closed", "deleted", "core"}) {
        SCOPED_TRACE(mode);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QStringLiteral(PLAYER_EXIT_CHILD), {*clip, QString::fromLatin1(mode)});
        ASSERT_TRUE(child.waitForStarted());
        const bool finished = child.waitForFinished(60000);
        if (!finished)
            child.kill();
        ASSERT_TRUE(finished) << "the child hung at its exit";
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0);
    }
}
