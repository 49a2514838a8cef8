/*
 * Opens and closes many engines in one process and compares the entries under /proc/self before
 * and after, to show that closing gives back threads and, in the first two tests, file
 * descriptors. Each baseline is taken after a first engine has come and gone, so that what is made
 * once per process does not count as a leak. The counts are read again after a short pause, with a
 * slack of two. The helpers use EXPECT, which does not leave the test, so the loops look for a
 * recorded failure themselves.
 */
#include "features/player/engine/mpv_playback_engine.h"
#include "test_media.h"
#include "test_support.h"

#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace tavoro;
using namespace std::chrono_literals;
using tavoro::testing::runTask;
using tavoro::testing::TestMedia;
using tavoro::testing::waitUntil;

namespace {

// Counts one entry for each thread under task, or for each open descriptor under fd. QDir::System
// is needed for the latter: descriptors of sockets and pipes are links to names such as
// "socket:[123]" that lead to no file, and QDir leaves such broken links out without it.
int engineLeakEntries(const char *folder)
{
    return int(QDir(QString::fromLatin1(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size());
}

// Returns the thread count while the engine played.
int playOneSecondAndDispose(const QString &path)
{
    int threadsWhilePlaying = 0;
    MpvPlaybackEngine engine(AudioPreset::moreBass, std::nullopt, false, 32.0);
    EXPECT_FALSE(engine.isDisposed());
    engine.useNullVideoOutput();
    runTask(engine.open(path));
    EXPECT_TRUE(waitUntil([&] { return engine.position() >= 1s; }, 10s));
    // Read before dispose(), while the player's threads still run; after it the number would say
    // nothing about whether the count can see them.
    threadsWhilePlaying = engineLeakEntries("/proc/self/task");
    runTask(engine.dispose());
    return threadsWhilePlaying;
}

// The thread count once a first engine has made libmpv's and Qt's lazily made global threads.
int threadsOnceWarm(const QString &path)
{
    playOneSecondAndDispose(path);
    // A condition that stays false makes this a plain 300 ms pause, so that threads still ending
    // are gone before they are counted into the baseline.
    waitUntil([] { return false; }, 300ms);
    return engineLeakEntries("/proc/self/task");
}

} // namespace

TEST(MpvEngineLifecycle, FiftyEnginesInARowLeakNoThreadOrFileDescriptor)
{
    if (!TestMedia::ffmpegAvailable())
        GTEST_SKIP() << "ffmpeg is not installed";
    tavoro::testing::useSilentAudio();
    auto path = TestMedia::instance().playClip();
    ASSERT_TRUE(path);
    const int threadsBefore = threadsOnceWarm(*path);
    const int filesBefore = engineLeakEntries("/proc/self/fd");

    int threadsWhilePlaying = 0;
    for (int i = 0; i < 50; ++i) {
        threadsWhilePlaying = std::max(threadsWhilePlaying, playOneSecondAndDispose(*path));
        // Stops at the first bad round; otherwise an engine that never plays would cost its 10 s
        // timeout in each of the 50 rounds.
        if (::testing::Test::HasFailure())
            return;
    }
    // the count does see libmpv's own threads, so a leaked player would show
    EXPECT_GT(threadsWhilePlaying, threadsBefore);
    waitUntil([] { return false; }, 300ms);
    const int threadsAfter = engineLeakEntries("/proc/self/task");
    const int filesAfter = engineLeakEntries("/proc/self/fd");
    // With 12 threads before, 14 pass and 15 fail. One thread leaked per engine would add 50, far
    // beyond the slack.
    EXPECT_LE(threadsAfter, threadsBefore + 2) << threadsBefore << " -> " << threadsAfter;
    EXPECT_LE(filesAfter, filesBefore + 2) << filesBefore << " -> " << filesAfter;
}

TEST(MpvEngineLifecycle, EnginesClosedWhileTheirStreamHangsLeakNoThreadOrFileDescriptor)
{
    tavoro::testing::useSilentAudio();
    // accepts every connection and never answers, like a provider that hangs
    QTcpServer server;
    // No port is given, so the system picks a free one; the address below reads it back with
    // serverPort().
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    // Declared after the server and so destroyed before it. The sockets are also children of the
    // server, and deleting them first takes them off its list; the other order would delete them
    // twice.
    std::vector<std::unique_ptr<QTcpSocket>> held;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *s = server.nextPendingConnection())
            held.emplace_back(s);
    });
    const QString url = QStringLiteral("http://127.0.0.1:%1/live/anna/pw/7.ts").arg(server.serverPort());

    auto closeWhileOpening = [&] {
        // Sockets of earlier rounds stay in `held`, so only growth beyond this number shows that
        // this round's engine has connected.
        const size_t connections = held.size();
        auto engine = std::make_unique<MpvPlaybackEngine>(AudioPreset::original, std::nullopt, true, 32.0);
        bool settled = false;
        // The lambda object is gone once this statement ends, so the coroutine gets all it uses as
        // parameters, with the address as its own copy. `settled` turns true whether the open
        // returns or throws PlaybackEngineError; any other exception leaves it false.
        auto opening = [](MpvPlaybackEngine *e, QString address, bool &settledOut) -> QCoro::Task<> {
            try {
                co_await e->open(address);
            } catch (const PlaybackEngineError &) {
            }
            settledOut = true;
        }(engine.get(), url, settled);
        EXPECT_TRUE(waitUntil([&] { return held.size() > connections; }, 10s)) << "libmpv is reading the stream";
        runTask(engine->dispose());
        // Waited for before the engine is deleted, because the suspended open still holds a raw
        // pointer to it.
        EXPECT_TRUE(waitUntil([&] { return settled; }, 5s)) << "nothing waits on the disposed engine";
        engine.reset();
    };
    closeWhileOpening();
    waitUntil([] { return false; }, 300ms);
    const int threadsBefore = engineLeakEntries("/proc/self/task");
    const int filesBefore = engineLeakEntries("/proc/self/fd");
    for (int i = 0; i < 10; ++i) {
        closeWhileOpening();
        if (::testing::Test::HasFailure())
            return;
    }
    // These are the test's own ends of the connections, one or more for each round. Left open, the
    // ten rounds alone would put the descriptor count past the slack of two.
    held.clear();
    waitUntil([] { return false; }, 500ms);
    const int threadsAfter = engineLeakEntries("/proc/self/task");
    const int filesAfter = engineLeakEntries("/proc/self/fd");
    EXPECT_LE(threadsAfter, threadsBefore + 2) << threadsBefore << " -> " << threadsAfter;
    EXPECT_LE(filesAfter, filesBefore + 2) << filesBefore << " -> " << filesAfter;
}

// Players made ahead off the thread: an engine of their buffer size takes one up and plays it;
// one made for another size, or never taken up, is ended, and its threads go with it.
TEST(MpvEngineLifecycle, PlayersMadeAheadAreTakenUpOrEndedAndLeakNoThread)
{
    if (!TestMedia::ffmpegAvailable())
        GTEST_SKIP() << "ffmpeg is not installed";
    tavoro::testing::useSilentAudio();
    auto path = TestMedia::instance().playClip();
    ASSERT_TRUE(path);
    const int threadsBefore = threadsOnceWarm(*path);

    const auto madeAhead = [](std::optional<qint64> bufferBytes) {
        QFuture<std::shared_ptr<PreparedBackend>> future = MpvPlaybackEngine::prepare(bufferBytes);
        EXPECT_TRUE(waitUntil([&] { return future.isFinished(); }, 10s));
        // result() would block on an unfinished future, so a timeout gives null instead and the
        // caller's ASSERT ends the test.
        return future.isFinished() ? future.result() : nullptr;
    };
    int threadsWhileHeld = 0;
    for (int i = 0; i < 5; ++i) {
        std::shared_ptr<PreparedBackend> taken = madeAhead(std::nullopt);
        ASSERT_TRUE(taken);
        {
            MpvPlaybackEngine engine(AudioPreset::original, std::nullopt, false, 32.0, nullptr, taken);
            ASSERT_FALSE(engine.isDisposed());
            EXPECT_EQ(taken->take(), nullptr) << "the engine took the player up";
            engine.useNullVideoOutput();
            runTask(engine.open(*path));
            EXPECT_TRUE(waitUntil([&] { return engine.position() >= 500ms; }, 10s)) << "the player taken up plays";
            runTask(engine.dispose());
        }
        // made for another size: the engine makes its own, this one stays until let go
        std::shared_ptr<PreparedBackend> other = madeAhead(qint64(8) << 20);
        ASSERT_TRUE(other);
        {
            MpvPlaybackEngine engine(AudioPreset::original, std::nullopt, false, 32.0, nullptr, other);
            EXPECT_FALSE(engine.isDisposed());
            // Counted while `other` still holds its unused player beside the engine's own, so the
            // threads of both are in the number.
            threadsWhileHeld = std::max(threadsWhileHeld, engineLeakEntries("/proc/self/task"));
            runTask(engine.dispose());
        }
        // never taken up
        std::shared_ptr<PreparedBackend> unused = madeAhead(std::nullopt);
        ASSERT_TRUE(unused);
        // Both engines are out of scope by now, so these are the last references the test holds.
        // No dispose() is called for these two players: letting go of them has to be enough to end
        // their threads.
        other.reset();
        unused.reset();
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_GT(threadsWhileHeld, threadsBefore);
    waitUntil([] { return false; }, 500ms);
    const int threadsAfter = engineLeakEntries("/proc/self/task");
    EXPECT_LE(threadsAfter, threadsBefore + 2) << threadsBefore << " -> " << threadsAfter;
}
