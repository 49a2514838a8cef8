// The picture on a window whose render loop draws on the UI thread, where the view makes its
// framebuffer, its render context and its first picture's programs between frames.
#include "features/player/engine/mpv_core.h"
#include "features/player/engine/mpv_playback_engine.h"
#include "picture_checks.h"
#include "test_media.h"
#include "test_support.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using namespace tavoro;
using namespace std::chrono_literals;
using tavoro::testing::runTask;
using tavoro::testing::TestMedia;
using tavoro::testing::waitUntil;

namespace {

// before the application (and its render loop) exists
const bool g_basicLoop = qputenv("QSG_RENDER_LOOP", "basic");

} // namespace

// The first picture is drawn, and drawn again after the player pauses on it: no frame of the
// film is left to come then, only redraws of the one shown.
TEST(BasicLoopPicture, TheFirstPictureIsShownAndStaysWhenPausedOnIt)
{
    ASSERT_TRUE(g_basicLoop);
    if (!TestMedia::ffmpegAvailable())
        GTEST_SKIP() << "ffmpeg is not installed";
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs a real OpenGL window (run under Xvfb)";
    const auto clip = TestMedia::instance().playClip();
    ASSERT_TRUE(clip);
    for (int open = 0; open < 2; ++open) {
        SCOPED_TRACE(open == 0 ? "first player of the process" : "a later one");
        QQuickWindow window;
        window.resize(480, 270);
        std::atomic<bool> drawnOnUiThread{false};
        QObject::connect(&window, &QQuickWindow::beforeRendering, &window, [&] {
            drawnOnUiThread = QThread::currentThread() == qApp->thread();
        }, Qt::DirectConnection);
        auto engine = std::make_unique<MpvPlaybackEngine>(AudioPreset::original, std::nullopt, false, 32.0);
        std::unique_ptr<QQuickItem> surface(engine->buildSurface(VideoAspectMode::stretch, 1.0));
        surface->setParentItem(window.contentItem());
        surface->setSize(window.size());
        window.show();
        ASSERT_TRUE(waitUntil([&] { return engine->core()->hasRenderContext(); }, 10s));
        ASSERT_TRUE(drawnOnUiThread) << "the window is drawn on the UI thread";
        runTask(engine->open(*clip));
        ASSERT_TRUE(waitUntil([&] { return engine->hasShownFirstFrame(); }, 10s));
        runTask(engine->pause());
        QImage grab;
        const bool shown = waitUntil([&] {
            window.update();
            grab = window.grabWindow();
            return !grab.isNull() && !tavoro::testing::uniformlyBlack(grab);
        }, 10s);
        const QString out = QDir::temp().filePath(QStringLiteral("tavoro_basic_loop_picture.png"));
        grab.save(out);
        EXPECT_TRUE(shown) << "grab saved to " << out.toStdString();
        runTask(engine->dispose());
        EXPECT_TRUE(engine->core()->destroyed());
    }
}
