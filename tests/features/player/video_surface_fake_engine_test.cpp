// The surface needs only the engine interface: these drive it with the scriptable fake.
#include "fake_playback_engine.h"
#include "features/player/engine/subtitle_overlay.h"
#include "test_support.h"
#include "features/player/engine/video_surface.h"

#include <QGuiApplication>
#include <QPointer>

#include <gtest/gtest.h>

using namespace tavoro;
using namespace std::chrono_literals;
using tavoro::testing::runTask;
using tavoro::testing::waitUntil;

namespace {

// The caller owns the surface, and it is null when the engine built some other kind of item, so
// the tests assert on it first. The fixed 1920 x 1080 size is what their expected numbers rest on.
std::unique_ptr<VideoSurface> fakeEngineSurface(FakePlaybackEngine &engine, VideoAspectMode mode, double zoom = 1.0)
{
    std::unique_ptr<VideoSurface> surface(qobject_cast<VideoSurface *>(engine.buildSurface(mode, zoom)));
    if (surface)
        surface->setSize(QSizeF(1920, 1080));
    return surface;
}

} // namespace

TEST(VideoSurfaceWithFakeEngine, TrimsMeasuredBarsAndCoversTheAreaBeforeAMeasurement)
{
    FakePlaybackEngine engine;
    engine.setVideoParams({1440, 1080, std::nullopt});
    auto surface = fakeEngineSurface(engine, VideoAspectMode::trimBars);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->engine(), &engine);
    EXPECT_TRUE(engine.blackBars()->active());
    EXPECT_TRUE(engine.videoFill());
    // nothing measured: a 4:3 picture covers 1920 x 1080 at its own ratio, top and bottom cropped
    EXPECT_EQ(surface->currentLayout().video, QRectF(0, -180, 1920, 1440));
    EXPECT_TRUE(surface->currentLayout().separateSubtitles);

    // New picture dimensions change the layout at once, on the same surface and with no
    // measurement yet.
    engine.setVideoParams({1920, 1080, std::nullopt});
    EXPECT_EQ(surface->currentLayout().video, QRectF(0, 0, 1920, 1080));
    engine.blackBars()->publishMeasurement({0, 0.125});
    // The bars are animated towards a new measurement, so the item has its final size only when
    // the animated value has arrived. Then 810 of 1080 rows are visible and the picture has grown
    // by 4/3 to 2560 x 1440.
    ASSERT_TRUE(waitUntil([&] { return surface->animatedBars() == VideoBlackBars{0, 0.125}; }, 2s));
    EXPECT_NEAR(surface->videoItem()->width(), 2560, 1e-6);
    EXPECT_NEAR(surface->videoItem()->height(), 1440, 1e-6);

    // Leaving the trimming mode has to switch the probe off and take back the fill flag right
    // away, without waiting for an animation.
    surface->setAspectMode(VideoAspectMode::original);
    EXPECT_FALSE(engine.blackBars()->active());
    EXPECT_FALSE(engine.videoFill());
    // the surface only draws: it never told the engine to do anything
    EXPECT_EQ(engine.calls(), QStringList{QStringLiteral("buildSurface trimBars 1")});
}

TEST(VideoSurfaceWithFakeEngine, SubtitlesFollowTheEngineAreDrawnOverTheirLinesAndGoOverTheWholeAreaWhenZoomed)
{
    FakePlaybackEngine engine;
    // Set before the surface exists: it has to take over the engine's current text and font size
    // when it is attached, not only later changes.
    engine.setSubtitleFontSize(40);
    engine.setSubtitleText(QStringLiteral("Before"));
    auto surface = fakeEngineSurface(engine, VideoAspectMode::ratio4x3);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->subtitleOverlay()->text(), QStringLiteral("Before"));
    EXPECT_DOUBLE_EQ(surface->subtitleOverlay()->fontSize(), 40);
    EXPECT_EQ(surface->currentLayout().frame, QRectF(240, 0, 1440, 1080));
    // In 4:3 the overlay has the size of the reserved box, so the positions checked below are
    // relative to 1440 x 1080, not to the whole surface.
    EXPECT_EQ(surface->subtitleOverlay()->size(), QSizeF(1440, 1080));

    // drawn over the lines' boxes only, not as a texture the size of the picture
    const QRectF oneLine = surface->subtitleOverlay()->linesArea();
    EXPECT_FALSE(oneLine.isEmpty());
    EXPECT_LT(oneLine.width(), 1440 / 2);
    EXPECT_LT(oneLine.height(), 1080 / 8);
    // The line ends 24 units above the lower edge of the overlay.
    EXPECT_NEAR(oneLine.bottom(), 1080 - 24, 1) << "at the bottom";
    EXPECT_NEAR(oneLine.center().x(), 1440 / 2, 1) << "centred";
    engine.setSubtitleText({});
    EXPECT_TRUE(surface->subtitleOverlay()->linesArea().isEmpty()) << "nothing drawn without a line";
    engine.setSubtitleText(QStringLiteral("Line one\nLine two"));
    EXPECT_EQ(surface->subtitleOverlay()->text(), QStringLiteral("Line one\nLine two"));
    // Two lines take twice the height of one, with 2 units of tolerance.
    EXPECT_NEAR(surface->subtitleOverlay()->linesArea().height(), 2 * oneLine.height(), 2);

    surface->setAspectMode(VideoAspectMode::zoom);
    surface->setZoomScale(1.2);
    // The scale is animated too, so the layout is read only after it has reached exactly 1.2.
    ASSERT_TRUE(waitUntil([&] { return surface->animatedScale() == 1.2; }, 2s));
    // The overlay takes the size of the visible area, not of the enlarged picture.
    EXPECT_EQ(surface->subtitleOverlay()->size(), QSizeF(1920, 1080));
    EXPECT_NEAR(surface->subtitleOverlay()->linesArea().center().x(), 1920 / 2, 1) << "the lines follow the area";
    // 2304 - 1920 = 384 and 1296 - 1080 = 216, and half of each hangs over at the left and at the
    // top.
    EXPECT_EQ(surface->currentLayout().video, QRectF(-192, -108, 2304, 1296));
}

TEST(VideoSurfaceWithFakeEngine, HoldsTheDisplayAwakeWhilePlayingAndPausesWhenSentAway)
{
    FakePlaybackEngine engine;
    auto surface = fakeEngineSurface(engine, VideoAspectMode::original);
    ASSERT_TRUE(surface);
    EXPECT_FALSE(surface->wakeLockHeld());
    // Opening alone starts playback in the fake, so the wake lock is taken without a call to play.
    runTask(engine.open(QStringLiteral("http://panel.example/movie/alice/s3cret/7.mkv")));
    EXPECT_TRUE(surface->wakeLockHeld());

    // Emitting the application's own signal stands in for the system hiding the window.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
    // The surface itself asks the engine to pause, and the lock is released as a result of
    // playback having stopped.
    EXPECT_EQ(engine.callCount(QStringLiteral("pause")), 1);
    EXPECT_FALSE(surface->wakeLockHeld());
    // not playing: nothing more to pause
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationSuspended);
    EXPECT_EQ(engine.callCount(QStringLiteral("pause")), 1);

    runTask(engine.play());
    EXPECT_TRUE(surface->wakeLockHeld());
    // The engine is disposed of while it plays, so this path has to release the lock without a
    // pause before it.
    runTask(engine.dispose());
    EXPECT_FALSE(surface->wakeLockHeld());
}

TEST(VideoSurfaceWithFakeEngine, ANewEngineGetsANewPictureViewAndTheOldProbeIsReleased)
{
    FakePlaybackEngine first;
    FakePlaybackEngine second;
    auto surface = fakeEngineSurface(first, VideoAspectMode::trimBars);
    ASSERT_TRUE(surface);
    // A QPointer turns null when its object is destroyed, so the checks below prove that the view
    // was deleted and not merely replaced.
    QPointer<QQuickItem> firstView = surface->videoItem();
    ASSERT_TRUE(firstView);

    surface->setEngine(&second);
    // The old view must already be gone when setEngine returns, as no event loop runs in between.
    EXPECT_FALSE(firstView);
    QPointer<QQuickItem> secondView = surface->videoItem();
    ASSERT_TRUE(secondView);
    // Only the attached engine's probe may be active: the switch turns one off and the other on.
    EXPECT_FALSE(first.blackBars()->active());
    EXPECT_TRUE(second.blackBars()->active());
    // the old engine no longer reaches the surface
    first.setSubtitleText(QStringLiteral("stale"));
    EXPECT_TRUE(surface->subtitleOverlay()->text().isEmpty());

    // Both engines were declared before the surface and outlive it, so the second probe can still
    // be asked after the surface is gone.
    surface.reset();
    EXPECT_FALSE(second.blackBars()->active());
    EXPECT_FALSE(secondView) << "the picture view goes with its surface";
}
