#include "features/player/engine/mpv_core.h"
#include "features/player/engine/mpv_playback_engine.h"
#include "features/player/engine/mpv_video_item.h"
#include "features/player/engine/subtitle_overlay.h"
#include "picture_checks.h"
#include "test_media.h"
#include "test_support.h"
#include "features/player/engine/video_surface.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QGuiApplication>
#include <QSet>
#include <QSignalSpy>
#include <QImage>
#include <QOpenGLContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <gtest/gtest.h>

using namespace tavoro;
using namespace std::chrono_literals;
using tavoro::testing::runTask;
using tavoro::testing::distinctColours;
using tavoro::testing::TestMedia;
using tavoro::testing::uniformlyBlack;
using tavoro::testing::waitUntil;

namespace {

class VideoSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TestMedia::ffmpegAvailable())
            GTEST_SKIP() << "ffmpeg is not installed";
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs a real OpenGL window (run under Xvfb)";
        tavoro::testing::useSilentAudio();
    }

    // The engine's view over the whole window.
    static std::unique_ptr<QQuickItem> placeSurface(QQuickWindow &window, PlaybackEngine &engine, VideoAspectMode mode)
    {
        std::unique_ptr<QQuickItem> surface(engine.buildSurface(mode, 1.0));
        surface->setParentItem(window.contentItem());
        surface->setSize(window.size());
        return surface;
    }
};

} // namespace

TEST_F(VideoSurfaceTest, PlayingClipGrabsToAPictureThatIsNotBlack)
{
    ASSERT_EQ(QQuickWindow::graphicsApi(), QSGRendererInterface::OpenGL);
    auto path = TestMedia::instance().playClip();
    ASSERT_TRUE(path);
    QQuickWindow window;
    window.resize(480, 270);
    auto engine = std::make_unique<MpvPlaybackEngine>(AudioPreset::original, std::nullopt, false, 32.0);
    // opening before any view exists must still end up with a picture
    runTask(engine->open(*path));
    std::unique_ptr<QQuickItem> surface = placeSurface(window, *engine, VideoAspectMode::original);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return engine->core()->hasRenderContext(); }, 10s));
    ASSERT_TRUE(waitUntil([&] { return engine->videoParams().width == 320; }, 10s));

    QImage grab;
    const bool drawn = waitUntil(
        [&] {
            grab = window.grabWindow();
            return !grab.isNull() && !uniformlyBlack(grab) && distinctColours(grab) > 8;
        },
        10s);
    const QString out = QDir::temp().filePath(QStringLiteral("tavoro_video_surface.png"));
    grab.save(out);
    EXPECT_TRUE(drawn) << "grab saved to " << out.toStdString();

    // the picture keeps its ratio: 4:3 inside 16:9 leaves black sides
    EXPECT_TRUE(uniformlyBlack(grab.copy(0, 0, 40, grab.height())));
    EXPECT_FALSE(uniformlyBlack(grab.copy(grab.width() / 2 - 40, 0, 80, grab.height())));

    runTask(engine->dispose());
    EXPECT_TRUE(engine->core()->destroyed());
    EXPECT_FALSE(engine->core()->hasRenderContext());
    surface.reset();
}

TEST_F(VideoSurfaceTest, DisposeWhileShownFreesRenderContextBeforeHandle)
{
    auto path = TestMedia::instance().playClip();
    ASSERT_TRUE(path);
    QQuickWindow window;
    window.resize(320, 240);
    auto engine = std::make_unique<MpvPlaybackEngine>(AudioPreset::original, std::nullopt, false, 32.0);
    auto *surface = new VideoSurface(window.contentItem());
    surface->setSize(QSizeF(320, 240));
    surface->setEngine(engine.get());
    window.show();
    ASSERT_TRUE(waitUntil([&] { return engine->core()->hasRenderContext(); }, 10s));
    QStringList errors;
    QObject::connect(engine.get(), &PlaybackEngine::errorOccurred, [&](const QString &m) { errors << m; });
    runTask(engine->open(*path));
    ASSERT_TRUE(waitUntil([&] { return engine->position() > 300ms; }, 10s));
    EXPECT_TRUE(surface->wakeLockHeld());
    // hardware decoding that this machine lacks falls back to software: no error
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();

    auto core = engine->core();
    runTask(engine->dispose());
    EXPECT_FALSE(core->hasRenderContext());
    EXPECT_TRUE(core->destroyed());
    EXPECT_FALSE(surface->wakeLockHeld());
    // the view keeps drawing (black) without touching the freed player
    for (int i = 0; i < 5; ++i) {
        window.grabWindow();
        waitUntil([] { return false; }, 20ms);
    }
    // a view made after disposal never gets a render context
    auto *late = new VideoSurface(window.contentItem());
    late->setSize(QSizeF(100, 100));
    late->setEngine(engine.get());
    window.grabWindow();
    EXPECT_FALSE(core->hasRenderContext());
}

TEST_F(VideoSurfaceTest, SubtitlesGoOverWholeAreaWhenZoomed)
{
    QQuickWindow window;
    window.resize(960, 540);
    auto engine = std::make_unique<MpvPlaybackEngine>(AudioPreset::original, std::nullopt, false, 32.0);
    auto *surface = new VideoSurface(window.contentItem());
    surface->setSize(QSizeF(960, 540));
    surface->setEngine(engine.get());
    surface->setAspectMode(VideoAspectMode::ratio4x3);
    EXPECT_EQ(surface->subtitleOverlay()->size(), QSizeF(720, 540));
    EXPECT_DOUBLE_EQ(surface->subtitleOverlay()->fontSize(), 32);

    surface->setAspectMode(VideoAspectMode::zoom);
    surface->setZoomScale(1.2);
    ASSERT_TRUE(waitUntil([&] { return surface->animatedScale() == 1.2; }, 2s));
    EXPECT_EQ(surface->subtitleOverlay()->size(), QSizeF(960, 540));
    EXPECT_DOUBLE_EQ(surface->subtitleOverlay()->effectiveFontSize(), 16);
    EXPECT_NEAR(surface->videoItem()->width(), 1152, 1e-6);
    runTask(engine->dispose());
}

TEST_F(VideoSurfaceTest, RebuiltSurfaceShowsThePictureAgain)
{
    auto path = TestMedia::instance().playClip();
    ASSERT_TRUE(path);
    QQuickWindow window;
    window.resize(320, 240);
    auto engine = std::make_unique<MpvPlaybackEngine>(AudioPreset::original, std::nullopt, false, 32.0);
    std::unique_ptr<QQuickItem> first = placeSurface(window, *engine, VideoAspectMode::stretch);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return engine->core()->hasRenderContext(); }, 10s));
    runTask(engine->open(*path));
    ASSERT_TRUE(waitUntil([&] { return !uniformlyBlack(window.grabWindow()); }, 10s));

    // the screen drops the view and builds a new one (a framing change, a page rebuild)
    first.reset();
    ASSERT_TRUE(waitUntil([&] {
        window.grabWindow();
        return !engine->core()->hasRenderContext();
    }, 5s));
    std::unique_ptr<QQuickItem> second = placeSurface(window, *engine, VideoAspectMode::stretch);
    QImage grab;
    EXPECT_TRUE(waitUntil([&] {
        grab = window.grabWindow();
        return !uniformlyBlack(grab) && distinctColours(grab) > 8;
    }, 10s));
    runTask(engine->dispose());
}

// The page goes before its player (a route other than the player's back): the view leaves its
// window while the file plays. Freed then, the render context would wait for libmpv's frame
// time-out on the thread that draws the window; it is kept until the player has stopped.
class ViewGoneFirst : public VideoSurfaceTest {
protected:
    void SetUp() override
    {
        VideoSurfaceTest::SetUp();
        if (IsSkipped())
            return;
        auto path = TestMedia::instance().playClip();
        ASSERT_TRUE(path);
        window = std::make_unique<QQuickWindow>();
        window->resize(320, 240);
        engine = std::make_unique<MpvPlaybackEngine>(AudioPreset::original, std::nullopt, false, 32.0);
        view = placeSurface(*window, *engine, VideoAspectMode::stretch);
        window->show();
        ASSERT_TRUE(waitUntil([&] { return engine->core()->hasRenderContext(); }, 10s));
        runTask(engine->open(*path));
        ASSERT_TRUE(waitUntil([&] { return !uniformlyBlack(window->grabWindow()); }, 10s));
        core = engine->core();
        view.reset();
        ASSERT_TRUE(waitUntil([&] {
            window->grabWindow();
            return core->renderContextKept();
        }, 5s));
        EXPECT_TRUE(core->hasRenderContext());
    }
    void TearDown() override
    {
        engine.reset();
        view.reset();
        window.reset();
        VideoSurfaceTest::TearDown();
    }
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<MpvPlaybackEngine> engine;
    std::unique_ptr<QQuickItem> view;
    std::shared_ptr<MpvCore> core;
};

TEST_F(ViewGoneFirst, ThePlayersEndFreesTheRenderContextThenEndsTheHandleOffThisThread)
{
    QSignalSpy gone(core->notifier(), &MpvCoreNotifier::handleDestroyed);
    bool ended = false;
    auto end = [](MpvPlaybackEngine &e, bool &done) -> QCoro::Task<> {
        co_await e.dispose();
        done = true;
    }(*engine, ended);
    // the context goes first, then the handle is handed to the thread that ends it
    EXPECT_TRUE(waitUntil([&] { return !core->hasRenderContext() && core->handle() == nullptr; }, 5s));
    EXPECT_FALSE(core->renderContextKept());
    ASSERT_TRUE(waitUntil([&] { return ended; }, 10s));
    EXPECT_TRUE(core->destroyed());
    EXPECT_EQ(gone.count(), 1);
    // the window draws on without it
    for (int i = 0; i < 3; ++i)
        window->grabWindow();
}

TEST_F(ViewGoneFirst, AnEngineDeletedWithoutItsEndFreesTheKeptContextAndTheHandle)
{
    engine.reset();
    ASSERT_TRUE(waitUntil([&] {
        window->grabWindow();
        return core->destroyed();
    }, 10s));
    EXPECT_EQ(core->handle(), nullptr);
    EXPECT_FALSE(core->hasRenderContext());
}

TEST_F(ViewGoneFirst, ANextViewTakesTheKeptRenderContextAndShowsThePicture)
{
    view = placeSurface(*window, *engine, VideoAspectMode::stretch);
    EXPECT_TRUE(waitUntil([&] {
        const QImage grab = window->grabWindow();
        return !uniformlyBlack(grab) && distinctColours(grab) > 8;
    }, 10s));
    EXPECT_FALSE(core->renderContextKept());
    EXPECT_TRUE(core->hasRenderContext());
    runTask(engine->dispose());
    EXPECT_FALSE(core->hasRenderContext());
    EXPECT_TRUE(core->destroyed());
}

TEST_F(ViewGoneFirst, WithNeitherANextViewNorTheEndTheRenderContextIsFreedInTime)
{
    EXPECT_TRUE(waitUntil([&] {
        window->grabWindow();
        return !core->hasRenderContext();
    }, std::chrono::milliseconds(MpvCore::kKeptRenderContextLimitMs) + 5s));
    EXPECT_FALSE(core->renderContextKept());
    runTask(engine->dispose());
    EXPECT_TRUE(core->destroyed());
}

// A window that is not shown cannot run the release: the context goes with the window.
TEST_F(ViewGoneFirst, AnEndWhileTheWindowIsHiddenFinishesWhenTheWindowGoes)
{
    window->hide();
    bool ended = false;
    auto end = [](MpvPlaybackEngine &e, bool &done) -> QCoro::Task<> {
        co_await e.dispose();
        done = true;
    }(*engine, ended);
    waitUntil([] { return false; }, 200ms);
    EXPECT_TRUE(core->hasRenderContext());
    window.reset();
    EXPECT_FALSE(core->hasRenderContext());
    ASSERT_TRUE(waitUntil([&] { return ended; }, 10s));
    EXPECT_TRUE(core->destroyed());
}

// A window drawn on the UI thread has its render context made between frames, kept for the
// view that asked; with that view gone before it came back for it, it is freed all the same.
TEST_F(VideoSurfaceTest, ARenderContextMadeAheadThatNoViewTakesUpIsFreedInTime)
{
    QQuickWindow window;
    window.resize(320, 240);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.isExposed(); }, 5s));
    window.grabWindow();
    MpvPlaybackEngine engine(AudioPreset::original, std::nullopt, false, 32.0);
    const std::shared_ptr<MpvCore> core = engine.core();
    QSignalSpy ready(core->notifier(), &MpvCoreNotifier::renderContextReady);
    QSignalSpy frame(core->notifier(), &MpvCoreNotifier::frameReady);
    auto getProcAddress = [](void *, const char *name) -> void * {
        QOpenGLContext *context = QOpenGLContext::currentContext();
        return context ? reinterpret_cast<void *>(context->getProcAddress(QByteArray(name))) : nullptr;
    };
    core->makeRenderContextAhead(getProcAddress, nullptr, &window);
    ASSERT_TRUE(waitUntil([&] { return core->hasRenderContext() && ready.count() == 1; }, 5s));
    EXPECT_TRUE(core->renderContextKept());
    EXPECT_GE(frame.count(), 1);
    EXPECT_TRUE(waitUntil([&] {
        window.grabWindow();
        return !core->hasRenderContext();
    }, std::chrono::milliseconds(MpvCore::kKeptRenderContextLimitMs) + 5s));
    runTask(engine.dispose());
    EXPECT_TRUE(core->destroyed());
}


namespace {

// Holds back every queued call to an object (the core's announcements arrive that way).
class QueuedCallHold : public QObject {
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (!holding || event->type() != QEvent::MetaCall)
            return false;
        ++held;
        return true;
    }
    bool holding{true};
    int held{0};
};

} // namespace

// A file without sound opened just as the view has made its render context, before the signal
// saying so has come through, still gets its picture (with video off it would end at once).
TEST_F(VideoSurfaceTest, AFileWithoutSoundOpenedBeforeTheRenderContextIsAnnouncedPlays)
{
    auto clip = TestMedia::instance().sdrClip();
    ASSERT_TRUE(clip);
    QQuickWindow window;
    window.resize(320, 240);
    auto engine = std::make_unique<MpvPlaybackEngine>(AudioPreset::original, std::nullopt, false, 32.0);
    std::unique_ptr<QQuickItem> surface = placeSurface(window, *engine, VideoAspectMode::stretch);
    MpvCoreNotifier *notifier = engine->core()->notifier();
    QueuedCallHold hold;
    notifier->installEventFilter(&hold);
    // libmpv's wake-ups come as queued calls too: hand them on directly meanwhile
    QTimer pump;
    QObject::connect(&pump, &QTimer::timeout, notifier, [notifier] {
        Q_EMIT notifier->eventsPending();
        Q_EMIT notifier->frameReady();
    });
    pump.start(10);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return engine->core()->hasRenderContext(); }, 10s));
    runTask(engine->open(*clip));
    // the announcement comes late: after libmpv has had the time to start the file
    waitUntil([] { return false; }, 500ms);
    EXPECT_GT(hold.held, 0);
    hold.holding = false;
    pump.stop();
    Q_EMIT notifier->renderContextReady();
    EXPECT_TRUE(waitUntil([&] { return engine->hasShownFirstFrame(); }, 10s))
        << "picture " << engine->videoParams().width.value_or(0) << " wide";
    EXPECT_GT(engine->videoParams().width.value_or(0), 0);
    runTask(engine->dispose());
}

// A file opened before any view exists plays with its picture once the view comes, with sound
// or without: without sound libmpv has nothing to play with video off, which is no failure.
TEST_F(VideoSurfaceTest, AFileOpenedBeforeAnyViewPlaysWithItsPictureOnceTheViewComes)
{
    struct Case {
        const char *name;
        std::optional<QString> clip;
        bool withSound;
        int width;
    };
    // the film with sound is long, so a slow machine cannot reach its end before the view comes
    const Case cases[] = {
        {"without sound", TestMedia::instance().sdrClip(), false, 320},
        {"with sound", TestMedia::instance().longPlayClip(), true, 160},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.clip);
        auto engine = std::make_unique<MpvPlaybackEngine>(AudioPreset::original, std::nullopt, false, 32.0);
        QStringList errors;
        int shown = 0;
        bool started = false;
        QObject::connect(engine.get(), &PlaybackEngine::errorOccurred, [&](const QString &m) { errors << m; });
        QObject::connect(engine.get(), &PlaybackEngine::firstFrameShown, [&] { ++shown; });
        QObject::connect(engine.get(), &PlaybackEngine::bufferingChanged, [&](bool b) { started = started || b; });
        runTask(engine->open(*c.clip));
        // libmpv has gone as far as it can without a view: the sound plays, a file without it stopped
        ASSERT_TRUE(waitUntil(
            [&] {
                return c.withSound ? engine->position() > 300ms
                                   : started && engine->propertyText("idle-active") == QLatin1String("yes");
            },
            10s));
        EXPECT_FALSE(engine->core()->hasRenderContext());
        EXPECT_FALSE(engine->hasShownFirstFrame()) << "no picture without a view";

        QQuickWindow window;
        window.resize(320, 240);
        std::unique_ptr<QQuickItem> surface = placeSurface(window, *engine, VideoAspectMode::stretch);
        const PlaybackDuration atView = engine->position();
        window.show();
        EXPECT_TRUE(waitUntil([&] { return engine->hasShownFirstFrame(); }, 10s))
            << "picture " << engine->videoParams().width.value_or(0) << " wide; " << errors.join(u'|').toStdString();
        // libmpv may tell the picture's size just after the restart that counts as the first frame
        EXPECT_TRUE(waitUntil([&] { return engine->videoParams().width.value_or(0) == c.width; }, 5s))
            << "picture " << engine->videoParams().width.value_or(0) << " wide, not " << c.width;
        EXPECT_TRUE(waitUntil([&] { return engine->position() > atView + 200ms; }, 10s))
            << engine->position().count() << " us";
        QImage grab;
        EXPECT_TRUE(waitUntil(
            [&] {
                grab = window.grabWindow();
                return !grab.isNull() && distinctColours(grab) > 8;
            },
            10s));
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        EXPECT_FALSE(engine->errorSinceOpen());
        runTask(engine->dispose());
    }
}

TEST_F(VideoSurfaceTest, TrimBarsMeasuresALetterboxedFilmFromADownscaledFrame)
{
    // 2.39:1 picture letterboxed in 1280x720: 92 black rows at the top; it plays longer than the
    // wait below, so a slow machine cannot reach its end before a sample is taken
    QTemporaryDir dir;
    const QString film = dir.filePath("letterboxed.mkv");
    QProcess ffmpeg;
    ffmpeg.start(QStandardPaths::findExecutable("ffmpeg"),
                 {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc2=duration=20:size=1280x536:rate=8",
                  "-vf", "pad=1280:720:0:92:black", "-c:v", "mpeg4", "-q:v", "5", film});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
    QQuickWindow window;
    window.resize(480, 270);
    auto engine = std::make_unique<MpvPlaybackEngine>(AudioPreset::original, std::nullopt, false, 32.0);
    std::unique_ptr<QQuickItem> surface = placeSurface(window, *engine, VideoAspectMode::trimBars);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return engine->core()->hasRenderContext(); }, 10s));
    runTask(engine->open(film));
    ASSERT_TRUE(waitUntil([&] { return engine->blackBars()->bars().has_value(); }, 15s))
        << "at " << engine->position().count() << " us of " << engine->duration().count() << " us, picture "
        << engine->videoParams().width.value_or(0) << " wide";
    const VideoBlackBars bars = *engine->blackBars()->bars();
    EXPECT_NEAR(bars.vertical * 720, 92, 1.5);
    EXPECT_EQ(bars.horizontal, 0);
    runTask(engine->dispose());
}
