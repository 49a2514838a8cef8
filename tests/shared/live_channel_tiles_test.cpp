#include "shared/live_channel_tiles.h"

#include <gtest/gtest.h>

#include <limits>

TEST(LiveLogoDecode, FiniteSidesScaleByThePixelRatioWithinLimits)
{
    constexpr qreal inf = std::numeric_limits<qreal>::infinity();
    struct Case {
        qreal w, h, ratio;
        QSize expected;
    };
    const Case cases[] = {
        {inf, inf, 2, QSize(0, 0)},        // unbounded: full size
        {96, 54, 2, QSize(192, 108)},
        {96.2, inf, 1.5, QSize(145, 0)},   // rounded up; no height target
        {3000, 10, 2, QSize(4096, 20)},
        {0.1, 0.1, 1, QSize(1, 1)},
        {0, -5, 2, QSize(0, 0)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tavoro::fittedLogoDecodeSize(c.w, c.h, c.ratio), c.expected) << c.w << "x" << c.h << "@" << c.ratio;
}

TEST(LiveLogoTint, EmptyLogoHasNoTintAndNeedsNoCells)
{
    tavoro::LiveLogoTint tint; // no app container in this test
    tint.setUrl(QString());
    EXPECT_FALSE(tint.hasTint());
    tint.setUrl(QStringLiteral("http://logos/x.png"));
    EXPECT_FALSE(tint.hasTint());
}
