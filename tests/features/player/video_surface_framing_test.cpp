/*
 * Runs the surface and the engine factory with the real mpv engine instead of a fake. It covers
 * how subtitle sizes become font sizes, how trimmed bars animate in and out, and how the probe is
 * switched off when its surface is destroyed. The tests choose silent audio before they create an
 * engine and dispose of the engine at the end, after the last look at the surface.
 */
#include "features/player/engine/black_bar_probe.h"
#include "features/player/engine/mpv_playback_engine.h"
#include "features/player/engine/mpv_video_item.h"
#include "features/player/engine/playback_engine.h"
#include "test_media.h"
#include "test_support.h"
#include "features/player/engine/video_surface.h"

#include <gtest/gtest.h>

using namespace tavoro;
using namespace std::chrono_literals;
using tavoro::testing::runTask;
using tavoro::testing::waitUntil;

TEST(CreatePlaybackEngine, SubtitleSizeGivesFontSizeAndLiveIsKept)
{
    tavoro::testing::useSilentAudio();
    struct Case {
        SubtitleSize size;
        double font;
    };
    for (const Case &c : {Case{SubtitleSize::small, 26}, Case{SubtitleSize::medium, 32}, Case{SubtitleSize::large, 40}}) {
        PlaybackEngineOptions options;
        // Live is on for the large size only, so the loop sees both values of the flag pass
        // through the factory.
        options.live = c.size == SubtitleSize::large;
        auto engine = createPlaybackEngine(AudioPreset::original, c.size, options);
        // The factory hands out the interface, and the cast reaches the mpv class whose font size
        // and live flag are checked.
        auto *mpv = qobject_cast<MpvPlaybackEngine *>(engine.get());
        ASSERT_NE(mpv, nullptr);
        EXPECT_DOUBLE_EQ(mpv->subtitleFontSize(), c.font);
        EXPECT_EQ(mpv->live(), options.live);
        runTask(engine->dispose());
    }
}

TEST(VideoSurfaceFraming, TrimmedBarsAnimateInAndBackOut)
{
    tavoro::testing::useSilentAudio();
    MpvPlaybackEngine engine(AudioPreset::original, std::nullopt, false, 32.0);
    VideoSurface surface;
    surface.setSize(QSizeF(1920, 1080));
    surface.setEngine(&engine);
    surface.setAspectMode(VideoAspectMode::trimBars);
    EXPECT_TRUE(engine.blackBars()->active());
    // nothing measured yet: the picture covers the area at its own ratio
    EXPECT_EQ(surface.currentLayout().video, QRectF(0, 0, 1920, 1080));

    // Published by hand, so the result does not depend on a decoded frame.
    engine.blackBars()->publishMeasurement({0, 0.125});
    // Waits for the animation to end. Bars of 0.125 on both edges then leave three quarters of the
    // height, and 1920 x 1080 becomes 2560 x 1440.
    ASSERT_TRUE(waitUntil([&] { return surface.animatedBars() == VideoBlackBars{0, 0.125}; }, 2s));
    EXPECT_NEAR(surface.videoItem()->width(), 2560, 1e-6);
    EXPECT_NEAR(surface.videoItem()->height(), 1440, 1e-6);

    surface.setAspectMode(VideoAspectMode::original);
    // The probe stops as soon as the mode changes, although the bars are still moving back.
    EXPECT_FALSE(engine.blackBars()->active());
    // animated, not cut: the bars start from where they were
    EXPECT_GT(surface.animatedBars().vertical, 0.0);
    // Only when the animated bars have reached zero is the picture exactly the area again.
    ASSERT_TRUE(waitUntil([&] { return surface.animatedBars() == VideoBlackBars{}; }, 2s));
    EXPECT_EQ(surface.currentLayout().video, QRectF(0, 0, 1920, 1080));
    runTask(engine.dispose());
}

TEST(VideoSurfaceFraming, ProbeIsReleasedWhenTheSurfaceGoes)
{
    tavoro::testing::useSilentAudio();
    MpvPlaybackEngine engine(AudioPreset::original, std::nullopt, false, 32.0);
    {
        // The inner scope destroys the surface while the engine lives on, so the probe's state can
        // be read afterwards.
        std::unique_ptr<QQuickItem> surface(engine.buildSurface(VideoAspectMode::trimBars, 1.0));
        EXPECT_TRUE(engine.blackBars()->active());
    }
    EXPECT_FALSE(engine.blackBars()->active());
    runTask(engine.dispose());
}
