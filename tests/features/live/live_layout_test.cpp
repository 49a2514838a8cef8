// The geometry of the logo grid and the guide rows, and that no width turns negative in a
// narrow window.
#include "features/live/live_layout.h"

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

// The expected sizes fit 56 of side room plus 16 between columns: at 640, three columns share 640
// - 56 - 32 = 552, so 184 each. The height is 0.56 of the width plus 58, so a tile squeezed to no
// width still stands 58 high.
TEST(LiveGridMetrics, AddsAColumnEvery200FromTwoToNine)
{
    struct Case {
        qreal width;
        int columns;
        qreal tileWidth;
        qreal tileHeight;
    };
    const std::vector<Case> cases{
        {639, 2, 283.5, 216.76}, {640, 3, 184, 161.04}, {840, 4, 184, 161.04}, {1840, 9, 184, 161.04},
        {2600, 9, 268.444, 208.329},
        // narrow: never a negative tile
        {72, 2, 0, 58}, {56, 2, 0, 58}, {0, 2, 0, 58}, {-20, 2, 0, 58},
    };
    for (const Case &c : cases) {
        const LiveGridMetrics m = LiveGridMetrics::desktop(c.width);
        EXPECT_EQ(m.columns, c.columns) << c.width;
        EXPECT_NEAR(m.tileWidth, c.tileWidth, 0.001) << c.width;
        EXPECT_NEAR(m.tileHeight, c.tileHeight, 0.001) << c.width;
    }
}

// The row sets 12 aside first: 772 leaves 760 and gets the wide sizes, 771 leaves 759 and turns
// narrow. The favourite button goes once less than 620 is left, and catch-up costs the blocks
// another 44.
TEST(LiveGuideRowMetrics, NarrowAndWideSizesAndTheFavouriteButton)
{
    struct Case {
        qreal rowWidth;
        bool catchup;
        bool narrow;
        qreal logo;
        qreal name;
        bool favourite;
        qreal blocks;
    };
    const std::vector<Case> cases{
        {772, false, false, 150, 210, true, 760 - 150 - 14 - 210 - 16 - 44},
        {771, false, true, 112, 142, true, 759 - 112 - 10 - 142 - 10 - 44},
        {632, true, true, 112, 142, true, 620 - 112 - 10 - 142 - 10 - 88},
        {631, false, true, 112, 142, false, 619 - 112 - 10 - 142 - 10},
    };
    for (const Case &c : cases) {
        const LiveGuideRowMetrics m = LiveGuideRowMetrics::forRow(c.rowWidth, c.catchup);
        EXPECT_EQ(m.narrow, c.narrow) << c.rowWidth;
        EXPECT_EQ(m.logoWidth, c.logo) << c.rowWidth;
        EXPECT_EQ(m.nameWidth, c.name) << c.rowWidth;
        EXPECT_EQ(m.favoriteButton, c.favourite) << c.rowWidth;
        EXPECT_DOUBLE_EQ(m.blocksWidth, c.blocks) << c.rowWidth;
    }
}

TEST(LiveGuideRowMetrics, ANarrowRowGivesUpTheNameThenTheLogoButNeverGoesNegative)
{
    // 286 leaves 274, exactly the narrow logo, the name and their two gaps, so without catch-up
    // the blocks have just run out.
    for (qreal width : {286.0, 274.0, 200.0, 100.0, 12.0, 0.0, -40.0}) {
        for (bool catchup : {false, true}) {
            const LiveGuideRowMetrics m = LiveGuideRowMetrics::forRow(width, catchup);
            EXPECT_GE(m.logoWidth, 0) << width;
            EXPECT_GE(m.nameWidth, 0) << width;
            EXPECT_GE(m.blocksWidth, 0) << width;
            EXPECT_GE(m.logoMargin, 0) << width;
            const qreal used = m.logoWidth + m.logoGap + m.nameWidth + m.nameGap + m.blocksWidth + (catchup ? 44 : 0);
            // The sum is held to the row when at least the gaps and the catch-up button fit; below
            // that just the signs are checked.
            if (width - 12 >= m.logoGap + m.nameGap + (catchup ? 44 : 0))
                EXPECT_LE(used, std::max<qreal>(0, width - 12) + 0.001) << width;
        }
    }
    EXPECT_DOUBLE_EQ(LiveGuideRowMetrics::forRow(300, false).blocksWidth, 288 - 112 - 10 - 142 - 10);
    const LiveGuideRowMetrics squeezed = LiveGuideRowMetrics::forRow(250, false);
    EXPECT_EQ(squeezed.logoWidth, 112);
    EXPECT_DOUBLE_EQ(squeezed.nameWidth, 238 - 112 - 20);
    EXPECT_EQ(squeezed.blocksWidth, 0);
    // 88 less two gaps of 10 leaves 68, under the narrow logo's 112, so the name is gone and the
    // logo shrinks.
    const LiveGuideRowMetrics tiny = LiveGuideRowMetrics::forRow(100, false);
    EXPECT_EQ(tiny.nameWidth, 0);
    EXPECT_DOUBLE_EQ(tiny.logoWidth, 88 - 20);
}

TEST(LiveProgramBlocksMetrics, SideBySideFrom380WithANextProgramme)
{
    EXPECT_TRUE(LiveProgramBlocksMetrics::forArea(379, true).stacked);
    EXPECT_FALSE(LiveProgramBlocksMetrics::forArea(380, true).stacked);
    // Two blocks share 380 with 8 between them: (380 - 8) / 2 = 186.
    EXPECT_DOUBLE_EQ(LiveProgramBlocksMetrics::forArea(380, true).blockWidth, 186);
    // Width alone does not unstack the blocks: without a next programme even 900 stays stacked.
    EXPECT_TRUE(LiveProgramBlocksMetrics::forArea(900, false).stacked);
    EXPECT_EQ(LiveProgramBlocksMetrics::forArea(-5, true).blockWidth, 0);
}

} // namespace
} // namespace tavoro::testing
