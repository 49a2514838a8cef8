#include "mpv_playback_engine.h"
#include "test_media.h"
#include "test_support.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace tavoro;
using namespace std::chrono_literals;
using tavoro::testing::runTask;
using tavoro::testing::TestMedia;
using tavoro::testing::waitUntil;

namespace {

int engineLeakEntries(const char *folder)
{
    return int(QDir(QString::fromLatin1(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size());
}

void playOneSecondAndDispose(const QString &path)
{
    MpvPlaybackEngine engine(AudioPreset::moreBass, std::nullopt, false, 32.0);
    ASSERT_FALSE(engine.isDisposed());
    engine.useNullVideoOutput();
    runTask(engine.open(path));
    ASSERT_TRUE(waitUntil([&] { return engine.position() >= 1s; }, 10s));
    runTask(engine.dispose());
}

} // namespace

TEST(MpvEngineLifecycle, FiftyEnginesInARowLeakNoThreadOrFileDescriptor)
{
    if (!TestMedia::ffmpegAvailable())
        GTEST_SKIP() << "ffmpeg is not installed";
    tavoro::testing::useSilentAudio();
    auto path = TestMedia::instance().playClip();
    ASSERT_TRUE(path);
    // the first engine creates libmpv's and Qt's lazily made global threads
    playOneSecondAndDispose(*path);
    waitUntil([] { return false; }, 300ms);
    const int threadsBefore = engineLeakEntries("/proc/self/task");
    const int filesBefore = engineLeakEntries("/proc/self/fd");

    for (int i = 0; i < 50; ++i) {
        playOneSecondAndDispose(*path);
        if (::testing::Test::HasFatalFailure())
            return;
    }
    waitUntil([] { return false; }, 300ms);
    const int threadsAfter = engineLeakEntries("/proc/self/task");
    const int filesAfter = engineLeakEntries("/proc/self/fd");
    EXPECT_LE(threadsAfter, threadsBefore + 2) << threadsBefore << " -> " << threadsAfter;
    EXPECT_LE(filesAfter, filesBefore + 2) << filesBefore << " -> " << filesAfter;
}
