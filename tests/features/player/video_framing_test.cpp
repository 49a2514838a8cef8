/*
 * Checks the pure geometry of the player: given an area, an aspect mode, measured bars, a zoom
 * factor and the picture's own ratio, where the picture goes and whether it is stretched or has
 * its subtitles laid out separately. The smaller size, subtitle scale and bar helpers are tested
 * on their own, including zero, infinite and NaN input. Nothing here needs a window or an engine.
 */
#include "features/player/engine/video_framing.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavoro;

namespace {
const QSizeF kFullHd(1920, 1080);
}

TEST(VideoFraming, FixedRatioReservesCentredBoxAndStretches)
{
    // 1080 rows at 4:3 are 1440 wide, and the remaining 480 columns are split into 240 on either
    // side. The picture's own 16:9 ratio is given up to fill that box, hence fill.
    const auto layout = desktopVideoLayout(kFullHd, VideoAspectMode::ratio4x3, {}, 1.0, 16.0 / 9.0);
    EXPECT_EQ(layout.frame, QRectF(240, 0, 1440, 1080));
    EXPECT_EQ(layout.video, layout.frame);
    EXPECT_TRUE(layout.fill);
    EXPECT_FALSE(layout.separateSubtitles);
}

TEST(VideoFraming, ZoomEnlargesAroundCentreWithSeparateSubtitles)
{
    // 1920 * 1.2 = 2304 and 1080 * 1.2 = 1296. The centre has to stay at (960, 540), so the growth
    // is shared equally between opposite edges.
    const auto layout = desktopVideoLayout(kFullHd, VideoAspectMode::zoom, {}, 1.2, 16.0 / 9.0);
    EXPECT_NEAR(layout.video.width(), 2304, 1e-9);
    EXPECT_NEAR(layout.video.height(), 1296, 1e-9);
    EXPECT_NEAR(layout.video.center().x(), 960, 1e-9);
    EXPECT_NEAR(layout.video.center().y(), 540, 1e-9);
    EXPECT_FALSE(layout.fill);
    EXPECT_TRUE(layout.separateSubtitles);
}

TEST(VideoFraming, TrimBarsCutsMeasuredBarsAndCoversTheArea)
{
    // Bars of 0.125 at the top and the bottom leave 0.75 of the height, or 810 of 1080 rows.
    // Scaling those 810 rows up to 1080 multiplies the picture by 4/3 to 2560 x 1440, and the 640
    // extra columns hang over by 320 on each side.
    const auto layout = desktopVideoLayout(kFullHd, VideoAspectMode::trimBars, {0, 0.125}, 1.0, 16.0 / 9.0);
    EXPECT_NEAR(layout.video.width(), 2560, 1e-6);
    EXPECT_NEAR(layout.video.height(), 1440, 1e-6);
    EXPECT_NEAR(layout.video.left(), -320, 1e-6);
    EXPECT_TRUE(layout.separateSubtitles);
}

TEST(VideoFraming, TrimBarsBeforeMeasurementCoversAtOwnRatio)
{
    auto layout = desktopVideoLayout(kFullHd, VideoAspectMode::trimBars, {}, 1.0, 16.0 / 9.0);
    EXPECT_NEAR(layout.video.width(), 1920, 1e-6);
    EXPECT_NEAR(layout.video.height(), 1080, 1e-6);
    // At 4:3 a width of 1920 needs 1440 rows, 360 more than the area has, so the picture starts
    // 180 above it.
    layout = desktopVideoLayout(kFullHd, VideoAspectMode::trimBars, {}, 1.0, 4.0 / 3.0);
    EXPECT_NEAR(layout.video.width(), 1920, 1e-6);
    EXPECT_NEAR(layout.video.height(), 1440, 1e-6);
    EXPECT_NEAR(layout.video.top(), -180, 1e-6);
}

TEST(VideoFraming, OriginalAndStretchUseWholeArea)
{
    // The whole area goes to the picture even for a 4:3 source. Only fill tells the two modes
    // apart.
    auto layout = desktopVideoLayout(kFullHd, VideoAspectMode::original, {}, 1.0, 4.0 / 3.0);
    EXPECT_EQ(layout.video, QRectF(0, 0, 1920, 1080));
    EXPECT_FALSE(layout.fill);
    layout = desktopVideoLayout(kFullHd, VideoAspectMode::stretch, {}, 1.0, 4.0 / 3.0);
    EXPECT_TRUE(layout.fill);
}

TEST(VideoFraming, AspectFrameOfZeroOrUnboundedBoxIsEmptyOrNan)
{
    // A zero or infinite side gives no usable box once a ratio is set, while without a ratio the
    // sides pass through unchanged, NaN included.
    EXPECT_EQ(videoAspectFrameSize(0, 1080, 4.0 / 3.0), QSizeF(0, 0));
    const QSizeF unbounded = videoAspectFrameSize(INFINITY, 1080, 4.0 / 3.0);
    EXPECT_EQ(unbounded.height(), 0);
    EXPECT_EQ(videoAspectFrameSize(1920, 1080, std::nullopt), QSizeF(1920, 1080));
    EXPECT_TRUE(std::isnan(videoAspectFrameSize(NAN, 1080, std::nullopt).width()));
}

TEST(VideoFraming, CoveringAndContainedSizesTreatBadRatioAsSixteenNinths)
{
    // For a 2:1 picture, covering keeps the height and widens to 2160, and containing keeps the
    // width and lowers the height to 960. NaN and negative ratios fall back to 16:9, which fits
    // the area exactly.
    EXPECT_EQ(coveringVideoSize({1920, 1080}, 2.0), QSizeF(2160, 1080));
    EXPECT_EQ(containedVideoSize({1920, 1080}, 2.0), QSizeF(1920, 960));
    EXPECT_EQ(containedVideoSize({1920, 1080}, NAN), QSizeF(1920, 1080));
    EXPECT_EQ(coveringVideoSize({1920, 1080}, -1), QSizeF(1920, 1080));
}

TEST(VideoFraming, SubtitlesScaleWithViewBelowFullHd)
{
    // 960 / 1920 and 540 / 1080 are both 0.5. Above Full HD the scale stops at 1.
    EXPECT_DOUBLE_EQ(subtitleScaleFor({960, 540}), 0.5);
    EXPECT_DOUBLE_EQ(subtitleScaleFor({3840, 2160}), 1.0);
    EXPECT_DOUBLE_EQ(subtitleScaleFor({0, 0}), 0.0);
}

TEST(VideoBlackBars, LerpAndNarrowest)
{
    // Halfway gives 0.05 and 0.1. The narrowest is taken per axis, so min(0, 0.1) and min(0.2, 0)
    // leave no bar at all although both inputs have one.
    const VideoBlackBars a{0, 0.2}, b{0.1, 0};
    EXPECT_EQ(VideoBlackBars::lerp(a, b, 0.5), (VideoBlackBars{0.05, 0.1}));
    EXPECT_EQ(a.narrowest(b), (VideoBlackBars{0, 0}));
}
