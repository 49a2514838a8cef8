// The sideways drag between titles: pane sizes, resistance towards a side without a title, the
// preview's reveal, and what a release does.
#include "features/detail/detail_swipe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tavoro;

TEST(DetailSwipe, MetricsFollowTheViewWithinTheirBounds)
{
    // The wide view: the pane and the space beside it make up the extent, 1000 + 14 = 1014. The
    // drag limit is 520, below the 580 that the narrow view's share of 0.58 would give.
    const DetailSwipeMetrics tv = detailSwipeMetrics(1280, true);
    EXPECT_DOUBLE_EQ(tv.pageWidth, 1000);
    EXPECT_DOUBLE_EQ(tv.extent, 1014);
    EXPECT_DOUBLE_EQ(tv.maxDrag, 520);
    EXPECT_DOUBLE_EQ(tv.reveal, 172);
    const DetailSwipeMetrics small = detailSwipeMetrics(500, false);
    EXPECT_DOUBLE_EQ(small.pageWidth, 460);
    EXPECT_DOUBLE_EQ(small.gap, 18);
    EXPECT_DOUBLE_EQ(small.maxDrag, 0.58 * 460);
    EXPECT_DOUBLE_EQ(small.reveal, 96);
    // A width that is not a number still yields a usable pane of 320 instead of spreading into the
    // layout.
    EXPECT_DOUBLE_EQ(detailSwipeMetrics(std::numeric_limits<double>::quiet_NaN(), true).pageWidth, 320);
}

TEST(DetailSwipe, DragsMeetResistanceWhereNoTitleWaitsAndStayWithinTheLimit)
{
    struct Case {
        double offset;
        double delta;
        bool hasPrevious;
        bool hasNext;
        double expected;
    };
    // Negative offsets lead to the next title, positive ones to the previous. In the clamped case
    // -500 - 100 = -600 is cut to -520; a delta that is not a number leaves the offset at 10.
    const std::vector<Case> cases{
        {0, -40, false, true, -40},   // towards the next title
        {0, -40, true, false, -10},   // no next title: a quarter
        {0, 40, true, false, 40},     // towards the previous title
        {0, 40, false, true, 10},
        {-500, -100, false, true, -520}, // clamped
        {10, std::numeric_limits<double>::quiet_NaN(), true, true, 10},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(detailSwipeDragged(c.offset, c.delta, c.hasPrevious, c.hasNext, 520), c.expected)
            << c.offset << " " << c.delta;
}

TEST(DetailSwipe, PreviewShowsTheSideThatHasATitle)
{
    // The result has the sign of the drag, or 0 when that side has no title. An offset of 0.5 is
    // too small to choose a side even with titles on both.
    EXPECT_EQ(detailSwipePreviewSide(-5, true, true), -1);
    EXPECT_EQ(detailSwipePreviewSide(-5, true, false), 0);
    EXPECT_EQ(detailSwipePreviewSide(5, true, false), 1);
    EXPECT_EQ(detailSwipePreviewSide(0.5, true, true), 0);
    EXPECT_DOUBLE_EQ(detailSwipeProgress(0, 100), 0);
    EXPECT_DOUBLE_EQ(detailSwipeProgress(-100, 100), 1);
    EXPECT_DOUBLE_EQ(detailSwipeProgress(300, 100), 1);
    // Progress runs ahead of the drag: halfway, at 50 of 100, it is already 1 - 0.5 * 0.5 * 0.5 =
    // 0.875.
    EXPECT_NEAR(detailSwipeProgress(50, 100), 0.875, 1e-9);
    // A distance of zero gives no progress instead of a division by zero.
    EXPECT_DOUBLE_EQ(detailSwipeProgress(50, 0), 0);
}

TEST(DetailSwipe, ReleaseGoesToTheNeighbourOnAFlingOrAFarDrag)
{
    struct Case {
        double offset;
        double velocity;
        bool hasPrevious;
        bool hasNext;
        const char *expected;
    };
    // The pairs close in on the limits: a drag of 71 settles and 80 moves on, a velocity of 359
    // settles and 400 counts as a fling.
    const std::vector<Case> cases{
        {-80, 0, true, true, "next"},
        {80, 0, true, true, "previous"},
        {-71, 0, true, true, "settle"},
        {-20, -400, true, true, "next"},
        {-20, 400, true, true, "previous"},   // the fling's direction wins
        {-80, 0, true, false, "settle"},      // no next title
        {20, 359, true, true, "settle"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(detailSwipeRelease(c.offset, c.velocity, c.hasPrevious, c.hasNext), QString::fromLatin1(c.expected))
            << c.offset << " " << c.velocity;
}
