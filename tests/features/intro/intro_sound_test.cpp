#include "core/libmpv/libmpv_loader.h"
#include "features/intro/intro_sound.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>

#include <mpv/client.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <dlfcn.h>

using tavoro::IntroSound;
using tavoro::testing::waitUntil;

namespace {

void quietAudio()
{
    // no audio device here
    qputenv("TAVORO_AUDIO_OUTPUT", "null");
    IntroSound::setPlayerProgram(QStringLiteral(TAVORO_INTRO_SOUND_PLAYER));
}

// Each player is a process of its own that opens libmpv and the ~100 libraries under it: well
// under a second on a quiet machine, many on a loaded one (as long as the warm-up below may take).
constexpr std::chrono::milliseconds kOpening = std::chrono::seconds(30);
// A sound that plays is let go at the latest at its limit; the event that says so may come late.
constexpr std::chrono::milliseconds kPlayed = IntroSound::kPlayLimit + std::chrono::seconds(5);

bool processMaps(const char *library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

qsizetype processThreads()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// The processes this one started that are still there (ended but not yet waited for included).
qsizetype childProcesses()
{
    qsizetype children = 0;
    for (const QString &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile list(QStringLiteral("/proc/self/task/%1/children").arg(task));
        if (list.open(QIODevice::ReadOnly))
            children += list.readAll().split(' ').count() - 1;
    }
    return children;
}

} // namespace

TEST(IntroSound, PlaysOnceAndLetsGoOfItsPlayer)
{
    quietAudio();
    IntroSound sound;
    QSignalSpy finished(&sound, &IntroSound::finished);
    sound.preload();
    ASSERT_TRUE(waitUntil([&] { return sound.opened(); }, kOpening));
    sound.preload();
    sound.play();
    EXPECT_TRUE(sound.playing());
    ASSERT_TRUE(waitUntil([&] { return !sound.opened(); }, kPlayed));
    EXPECT_EQ(finished.count(), 1);
    sound.dispose();
    sound.play(); // a second start does not open another player
    EXPECT_FALSE(sound.opened());
    EXPECT_FALSE(sound.playing());
}

// Without a sound output the intro opens no player at all: each sound library libmpv would try
// prints its own failure, for nothing. The intro still ends as one with its sound does.
TEST(IntroSound, NoSoundOutputOpensNoPlayer)
{
    qunsetenv("TAVORO_AUDIO_OUTPUT");
    IntroSound::setSoundOutputProbe([] { return QString(); });
    IntroSound sound;
    bool everOpened = false;
    QObject::connect(&sound, &IntroSound::stateChanged, [&] { everOpened = everOpened || sound.opened(); });
    QSignalSpy finished(&sound, &IntroSound::finished);
    sound.preload();
    sound.play();
    EXPECT_TRUE(sound.playing());
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }, kPlayed));
    EXPECT_FALSE(everOpened);
    EXPECT_FALSE(sound.opened());
    IntroSound::setSoundOutputProbe({});
}

TEST(IntroSound, PlayAskedBeforeThePlayerIsOpenPlaysOnceItIs)
{
    quietAudio();
    IntroSound sound;
    QSignalSpy finished(&sound, &IntroSound::finished);
    sound.play();
    EXPECT_TRUE(sound.playing());
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }, kOpening + kPlayed));
    EXPECT_FALSE(sound.opened());
    EXPECT_FALSE(sound.playing());
}

TEST(IntroSound, AnUnplayedSoundIsReleasedOnDispose)
{
    quietAudio();
    IntroSound sound;
    sound.preload();
    ASSERT_TRUE(waitUntil([&] { return sound.opened(); }, kOpening));
    sound.dispose();
    sound.dispose();
    EXPECT_FALSE(sound.opened());
    EXPECT_FALSE(sound.playing());
}

TEST(IntroSound, APlayerStillOpeningWhenTheSoundGoesIsReleasedToo)
{
    quietAudio();
    const qsizetype before = processThreads();
    for (int i = 0; i < 3; ++i) {
        auto gone = std::make_unique<IntroSound>();
        gone->preload();
        gone.reset();
        IntroSound disposed;
        disposed.preload();
        disposed.dispose();
        disposed.play();
        EXPECT_FALSE(disposed.playing());
    }
    // every player started meanwhile ends, and the threads waiting for them
    EXPECT_TRUE(waitUntil([&] { return processThreads() <= before && childProcesses() == 0; }, std::chrono::seconds(10)))
        << processThreads() << " threads, " << before << " before; " << childProcesses() << " players";
}

// The player is a process of its own: the sound maps nothing of libmpv into the app, and a
// sound that has played leaves no process behind.
TEST(IntroSound, PlaysInAProcessOfItsOwn)
{
    quietAudio();
    IntroSound sound;
    sound.preload();
    ASSERT_TRUE(waitUntil([&] { return sound.opened(); }, kOpening));
    EXPECT_EQ(childProcesses(), 1);
    sound.play();
    ASSERT_TRUE(waitUntil([&] { return !sound.opened(); }, kPlayed));
    EXPECT_FALSE(processMaps("libmpv"));
    EXPECT_TRUE(waitUntil([] { return childProcesses() == 0; }, std::chrono::seconds(10)));
}

// A player program that is not there, or that ends without opening the sound: the intro ends
// as one without sound does.
TEST(IntroSound, APlayerThatDoesNotOpenLeavesTheIntroSilent)
{
    qputenv("TAVORO_AUDIO_OUTPUT", "null");
    for (const QString &program : {QStringLiteral("/nonexistent/tavoro-intro-sound"), QStringLiteral("/bin/true")}) {
        IntroSound::setPlayerProgram(program);
        IntroSound sound;
        QSignalSpy finished(&sound, &IntroSound::finished);
        sound.preload();
        sound.play();
        EXPECT_TRUE(waitUntil([&] { return finished.count() == 1; }, kPlayed)) << qPrintable(program);
        EXPECT_FALSE(sound.opened());
        EXPECT_FALSE(sound.playing());
    }
    IntroSound::setPlayerProgram({});
    EXPECT_TRUE(waitUntil([] { return childProcesses() == 0; }, std::chrono::seconds(10)));
}

TEST(IntroSound, LibmpvIsOpenedByTheFirstCallNotAtStart)
{
    if (tavoro::libmpv::loaded())
        GTEST_SKIP() << "an earlier test of this process opened it";
    EXPECT_FALSE(processMaps("libmpv")) << "linked into the program";
    EXPECT_TRUE(tavoro::libmpv::load());
    EXPECT_TRUE(tavoro::libmpv::loaded());
    EXPECT_TRUE(processMaps("libmpv"));
}

// after the test above: it wants libmpv still closed
TEST(IntroSound, LibmpvWarmsUpOnAThreadOfItsOwn)
{
    const qsizetype before = processThreads();
    tavoro::libmpv::loadInBackground();
    tavoro::libmpv::loadInBackground(); // a second call while the first one opens it is harmless
    EXPECT_TRUE(waitUntil([] { return tavoro::libmpv::loaded(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(processMaps("libmpv"));
    EXPECT_TRUE(tavoro::libmpv::load());
    // the built-in clip really plays (a clip libmpv could not read would warm up nothing), and
    // its player ends with all its threads
    EXPECT_TRUE(waitUntil([] { return tavoro::libmpv::warmedUp(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(waitUntil([&] { return processThreads() <= before; }, std::chrono::seconds(10)))
        << processThreads() << " threads, " << before << " before";
}

// a suite of its own, so that its process has not opened libmpv yet
TEST(LibmpvOffThread, OpensOnceForAllWhoAskAndAnswersAtOnceAfter)
{
    ASSERT_FALSE(tavoro::libmpv::loaded());
    const QFuture<bool> first = tavoro::libmpv::loadOffThread();
    const QFuture<bool> second = tavoro::libmpv::loadOffThread();
    // the app's quit waits for an opening under way, without the event loop
    tavoro::libmpv::finishLoading();
    ASSERT_TRUE(first.isFinished());
    ASSERT_TRUE(second.isFinished());
    EXPECT_TRUE(first.result());
    EXPECT_TRUE(second.result());
    EXPECT_TRUE(tavoro::libmpv::loaded());
    EXPECT_TRUE(processMaps("libmpv"));
    // answered at once from then on
    EXPECT_TRUE(tavoro::libmpv::loadOffThread().isFinished());
}

// a suite of its own, so that its process has not opened libmpv yet
TEST(LibmpvStagedLoad, EachLibraryIsOpenedAfterWhatItNeeds)
{
    ASSERT_FALSE(tavoro::libmpv::loaded());
    const std::vector<const char *> names = tavoro::libmpv::dependencies();
    ASSERT_FALSE(names.empty());
    const auto isOpen = [](const char *name) {
        void *handle = dlopen(name, RTLD_NOW | RTLD_NOLOAD);
        if (handle)
            dlclose(handle);
        return handle != nullptr;
    };
    std::vector<bool> openBefore;
    for (const char *name : names)
        openBefore.push_back(isOpen(name));
    // opened in this order, none brings in one named after it: each dlopen relocates one library
    // (each stays open until libmpv holds it, as in the app: unloaded, what it made at its start
    // would be left unreachable)
    std::vector<void *> opened;
    for (size_t i = 0; i < names.size(); ++i) {
        if (void *handle = dlopen(names[i], RTLD_NOW | RTLD_LOCAL))
            opened.push_back(handle);
        for (size_t j = i + 1; j < names.size(); ++j)
            EXPECT_TRUE(openBefore[j] || !isOpen(names[j])) << "opening " << names[i] << " opened " << names[j];
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_TRUE(tavoro::libmpv::load());
    for (void *handle : opened)
        dlclose(handle);
    EXPECT_TRUE(processMaps("libmpv"));
}

TEST(LibmpvEnd, APlayerEndedOffThreadIsGoneWhenTheAppFinishesLoading)
{
    ASSERT_TRUE(tavoro::libmpv::load());
    mpv_handle *handle = mpv_create();
    ASSERT_NE(handle, nullptr);
    ASSERT_GE(mpv_initialize(handle), 0);
    QFuture<void> ended = tavoro::libmpv::endOffThread(handle);
    tavoro::libmpv::finishLoading();
    EXPECT_TRUE(ended.isFinished());
}

TEST(LibmpvEnd, TheCloseWaitsInTheEventLoopForEndsUnderWayAndNoLonger)
{
    auto end = std::make_unique<tavoro::libmpv::EndUnderWay>();
    QTimer::singleShot(50, [&] { end.reset(); });
    EXPECT_TRUE(tavoro::libmpv::waitForEnds(std::chrono::seconds(10)));
    EXPECT_EQ(end, nullptr);
    const tavoro::libmpv::EndUnderWay stuck;
    EXPECT_FALSE(tavoro::libmpv::waitForEnds(std::chrono::milliseconds(50)));
}
