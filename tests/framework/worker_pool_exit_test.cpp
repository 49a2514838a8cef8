#include <QProcess>

#include <gtest/gtest.h>

namespace {

// In a child process: the application object there is created and destroyed by the test.
TEST(WorkerPoolExit, PoolThreadsAreJoinedWhenTheApplicationGoesAway)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral(WORKER_POOL_EXIT_RUNNER), {});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.constData();
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
}

} // namespace
