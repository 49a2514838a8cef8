/*
 * Checks the shadow drawn as a blurred band around a child rectangle, first through
 * renderRingShadow, which returns an image and its origin, then through the RingShadow item, which
 * counts its renders. Arguments run size, blur, opacity, radius.
 */
#include "shared/ring_shadow.h"

#include <gtest/gtest.h>

using tavoro::renderRingShadow;

namespace {
// Subtracts the image's origin to turn a child point into a pixel: with an origin y of -39, child
// y 118 reads row 157.
int alphaAt(const tavoro::RingShadowImage &shadow, QPointF childPoint)
{
    const QPoint p = (childPoint - shadow.origin).toPoint();
    return qAlpha(shadow.image.pixel(p));
}
} // namespace

TEST(RingShadow, NothingIsPaintedWithoutSizeOpacityOrBlur)
{
    EXPECT_TRUE(renderRingShadow({200, 100}, 16, 0, 30).image.isNull());
    EXPECT_TRUE(renderRingShadow({200, 100}, 0, 0.25, 30).image.isNull());
    EXPECT_TRUE(renderRingShadow({0, 100}, 16, 0.25, 30).image.isNull());
    EXPECT_TRUE(renderRingShadow({200, -1}, 16, 0.25, 30).image.isNull());
}

TEST(RingShadow, BandRunsAlongTheEdgesMovedDownAndLeavesTheMiddleClear)
{
    const auto shadow = renderRingShadow({200, 100}, 16, 0.5, 30);
    ASSERT_FALSE(shadow.image.isNull());
    const qreal down = 16 + 2;
    EXPECT_EQ(alphaAt(shadow, {100, 50 + down}), 0);       // the middle of the lens
    EXPECT_GT(alphaAt(shadow, {100, 100 + down}), 40);     // its bottom edge
    EXPECT_GT(alphaAt(shadow, {100, down}), 40);           // its top edge
    // An opacity of 0.5 is 127.5 of 255, so 128 allows for rounding up.
    EXPECT_LE(alphaAt(shadow, {100, 100 + down}), 128);    // never darker than the opacity
    EXPECT_EQ(alphaAt(shadow, {100, 100 + down + 70}), 0); // gone far below
    // the layer holds the blur's reach (3 × blur + 1) around the band
    EXPECT_LE(shadow.origin.y(), down - 8 - 49);
}

TEST(RingShadow, RepaintsOnlyWhenANumberChanges)
{
    tavoro::RingShadow item;
    item.setChildWidth(200);
    item.setChildHeight(100);
    item.setBlur(16);
    item.setShadowOpacity(0.25);
    item.setRadius(30);
    const int renders = item.renders();
    // Setting a value the item already holds must not add to the render count.
    item.setBlur(16);
    item.setRadius(30);
    EXPECT_EQ(item.renders(), renders);
    EXPECT_TRUE(item.painted());
    item.setShadowOpacity(0);
    EXPECT_FALSE(item.painted());
    EXPECT_TRUE(item.area().isNull());
}
