/*
 * Tests the polygon geometry behind rounded shapes. shapeOutline turns a rectangle, corner radii
 * and a corner style into a closed list of points, and the other functions grow, shrink, split or
 * tile that list. Most checks probe single points with outlineContains, placed just to either side
 * of where an edge should run. The tiling and inside-piece tests instead measure the whole area,
 * by summing polygons or sampling a fine grid.
 */
#include "shared/shape_geometry.h"

#include <QLineF>

#include <gtest/gtest.h>

#include <cmath>

using tavoro::CornerRadii;
using tavoro::CornerStyle;

namespace {

// Where the outline crosses the diagonal from the top-left corner (0, 0): its x there.
double shapeDiagonalInset(const QList<QPointF> &outline)
{
    // Looks for the edge that goes from below the diagonal (x < y) to above it, so the outline
    // must run up the left side and then along the top. The modulo closes the polygon from its
    // last point to its first.
    for (int i = 0; i < outline.size(); ++i) {
        const QPointF a = outline[i], b = outline[(i + 1) % outline.size()];
        const double da = a.x() - a.y(), db = b.x() - b.y();
        // The limit of 60 keeps to the top-left corner, and db - da > 0 rules out an edge lying on
        // the diagonal, which would divide by zero. With da = -1 and db = 3 the crossing is a
        // quarter of the way from a to b.
        if (a.x() < 60 && a.y() < 60 && da <= 0 && db >= 0 && db - da > 0)
            return a.x() + (b.x() - a.x()) * (-da / (db - da));
    }
    // No edge crossed; a real inset here is not negative, so the comparison with the arc fails.
    return -1;
}

} // namespace

TEST(ShapeGeometry, SquircleCornerDiffersFromTheCircularArc)
{
    const QRectF rect(0, 0, 200, 120);
    const auto circle = tavoro::shapeOutline(rect, CornerRadii::all(22), CornerStyle::circular, 64);
    const auto squircle = tavoro::shapeOutline(rect, CornerRadii::all(22), CornerStyle::squircle, 64);
    // the arc cuts r (1 - 1/sqrt 2) off the corner
    EXPECT_NEAR(shapeDiagonalInset(circle), 22 * (1 - M_SQRT1_2), 0.3);
    // The arc crosses at about 22 * 0.293 = 6.44; the squircle has to differ by more than 0.8, in
    // either direction.
    EXPECT_GT(std::abs(shapeDiagonalInset(squircle) - shapeDiagonalInset(circle)), 0.8);
    // near the side the squircle stays fuller than the arc
    EXPECT_FALSE(tavoro::outlineContains(circle, QPointF(2, 12)));
    // The point is 20 and 10 from the arc's centre (22, 22), so 22.36 away: just outside the
    // radius of 22.
    EXPECT_TRUE(tavoro::outlineContains(squircle, QPointF(2, 12)));
}

TEST(ShapeGeometry, RadiiClampToTheShortSideAndZeroIsSquare)
{
    // A radius of 999 has to come down to 18, half the height, or the corners would overrun the
    // box.
    const auto pill = tavoro::shapeOutline(QRectF(0, 0, 100, 36), CornerRadii::all(999), CornerStyle::circular, 16);
    for (QPointF p : pill) {
        EXPECT_GE(p.y(), -1e-9);
        EXPECT_LE(p.y(), 36 + 1e-9);
    }
    EXPECT_TRUE(tavoro::outlineContains(pill, QPointF(18, 18)));
    EXPECT_FALSE(tavoro::outlineContains(pill, QPointF(1, 1)));

    const auto square = tavoro::shapeOutline(QRectF(0, 0, 50, 50), CornerRadii{0, 0, 22, 22}, CornerStyle::squircle, 8);
    EXPECT_TRUE(tavoro::outlineContains(square, QPointF(0.2, 0.2)));
    EXPECT_FALSE(tavoro::outlineContains(square, QPointF(49.5, 49.5)));
}

TEST(ShapeGeometry, OffsetGrowsAndShrinks)
{
    // At y = 30 the left side is straight, so an offset of 5 moves it to x = -5 or x = 5, and the
    // probes lie 1 to either side of it.
    const auto outline = tavoro::shapeOutline(QRectF(0, 0, 100, 60), CornerRadii::all(10), CornerStyle::squircle, 8);
    const auto grown = tavoro::offsetOutline(outline, 5);
    const auto shrunk = tavoro::offsetOutline(outline, -5);
    EXPECT_TRUE(tavoro::outlineContains(grown, QPointF(-4, 30)));
    EXPECT_FALSE(tavoro::outlineContains(shrunk, QPointF(4, 30)));
    EXPECT_TRUE(tavoro::outlineContains(shrunk, QPointF(6, 30)));
}

TEST(ShapeGeometry, GradientColoursAndSplitsAtStops)
{
    tavoro::ShapeGradient g;
    g.from = QPointF(0, 0);
    g.to = QPointF(0, 100);
    g.stops = {{0, QColor(255, 255, 255, 18)}, {0.45, QColor(255, 255, 255, 0)}};
    EXPECT_EQ(g.colorAt(QPointF(0, 0)).alpha(), 18);
    // 0.8 of the way is past the last stop at 0.45, whose colour carries on to the end.
    EXPECT_EQ(g.colorAt(QPointF(0, 80)).alpha(), 0);
    const auto rect = tavoro::shapeOutline(QRectF(0, 0, 100, 100), CornerRadii::all(0), CornerStyle::circular, 1);
    auto [before, after] = tavoro::splitConvexAt(rect, g, 0.45);
    // Without these two checks an empty half would pass the loops below unnoticed.
    ASSERT_FALSE(before.isEmpty());
    ASSERT_FALSE(after.isEmpty());
    for (QPointF p : before)
        EXPECT_LE(p.y(), 45 + 1e-9);
    for (QPointF p : after)
        EXPECT_GE(p.y(), 45 - 1e-9);
}

namespace {
qreal polygonArea(const QList<QPointF> &polygon)
{
    // Shoelace sum, twice the signed area; the absolute value makes the direction of the points
    // irrelevant. A 5 by 5 square sums to 50 and gives 25.
    qreal twice = 0;
    for (int i = 0; i < polygon.size(); ++i) {
        const QPointF a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return std::abs(twice) / 2;
}
} // namespace

TEST(ShapeGeometry, RadialGradientGoesByDistanceFromItsCentre)
{
    tavoro::ShapeGradient g;
    g.radial = true;
    g.from = QPointF(170, 28);
    g.radius = 76;
    g.stops = {{0, QColor(255, 0, 0, 158)}, {0.48, QColor(255, 0, 0, 61)}, {1, QColor(255, 0, 0, 0)}};
    EXPECT_EQ(g.colorAt(QPointF(170, 28)).alpha(), 158);
    // the same distance in any direction gives the same colour
    EXPECT_EQ(g.colorAt(QPointF(170 + 0.48 * 76, 28)).alpha(), 61);
    EXPECT_EQ(g.colorAt(QPointF(170, 28 + 0.48 * 76)).alpha(), 61);
    EXPECT_EQ(g.colorAt(QPointF(170 + 76, 28)).alpha(), 0);
    // About 178 from the centre, far past the radius of 76, so the last stop's colour holds.
    EXPECT_EQ(g.colorAt(QPointF(0, 80)).alpha(), 0);
}

// The cells of a radial fill cover the outline once: no gap, no overlap, none larger than asked.
TEST(ShapeGeometry, GridCellsTileTheOutlineExactly)
{
    // The sizes are not multiples of 6, the second box starts off whole coordinates, and the third
    // is smaller than one cell.
    for (const QRectF rect : {QRectF(0, 0, 340, 80), QRectF(3.5, 7.25, 128.1, 122), QRectF(0, 0, 5, 5)}) {
        const auto outline = tavoro::shapeOutline(rect, CornerRadii::all(std::min(16.0, rect.height() / 2)), CornerStyle::squircle, 12);
        const auto cells = tavoro::convexGridCells(outline, 6);
        ASSERT_FALSE(cells.isEmpty());
        qreal area = 0;
        for (const auto &cell : cells) {
            // A gap makes the sum fall short of the outline's area and an overlap makes it exceed
            // it.
            area += polygonArea(cell);
            qreal left = cell.first().x(), right = left, top = cell.first().y(), bottom = top;
            for (QPointF p : cell) {
                left = std::min(left, p.x());
                right = std::max(right, p.x());
                top = std::min(top, p.y());
                bottom = std::max(bottom, p.y());
                // Cell points may lie right on the outline, so it is grown by a hair to keep
                // rounding from putting them outside.
                EXPECT_TRUE(tavoro::outlineContains(tavoro::offsetOutline(outline, 1e-6), p));
            }
            EXPECT_LE(right - left, 6 + 1e-9);
            EXPECT_LE(bottom - top, 6 + 1e-9);
        }
        EXPECT_NEAR(area, polygonArea(outline), 1e-6 * polygonArea(outline)) << rect.width() << "x" << rect.height();
    }
    EXPECT_TRUE(tavoro::convexGridCells({}, 6).isEmpty());
}

TEST(ShapeGeometry, EveryRadiusAndSegmentCountGivesFinitePoints)
{
    for (int segments = 2; segments <= 24; ++segments) {
        for (qreal r : {6.0, 16.0, 22.0, 26.0, 30.0, 44.0}) {
            for (CornerStyle style : {CornerStyle::squircle, CornerStyle::circular}) {
                const auto outline = tavoro::shapeOutline(QRectF(0, 0, 200, 400), CornerRadii::all(r), style, segments);
                for (QPointF p : outline)
                    ASSERT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y())) << segments << " " << r;
                // Finite points alone could still describe a collapsed shape; this one lies 1
                // inside the left side, halfway down and clear of the corners.
                EXPECT_TRUE(tavoro::outlineContains(outline, QPointF(1, 200))) << segments << " " << r;
            }
        }
    }
}

// The inside in upright rectangles and corners covers every point of the shrunk outline, and
// none further out than a hair past it: a gap would show the background through a poster.
TEST(ShapeGeometry, InsidePiecesCoverTheShrunkOutlineWithoutGaps)
{
    struct Case {
        const char *name;
        QRectF rect;
        CornerRadii radii;
        CornerStyle style;
        // False where opposite corners meet, as radius 10 does on a height of 20: no rectangles
        // may come back then, and the coverage check is skipped.
        bool split;
    };
    const Case cases[] = {
        {"a poster tile", QRectF(28.3, 161.7, 192.33, 300.4), CornerRadii::all(12), CornerStyle::squircle, true},
        {"circular corners", QRectF(0, 0, 120, 80), CornerRadii::all(16), CornerStyle::circular, true},
        {"uneven corners", QRectF(3.5, 2.25, 90, 140), CornerRadii{20, 0, 6, 10}, CornerStyle::squircle, true},
        {"square", QRectF(0.4, 0.6, 50, 30), CornerRadii::all(0), CornerStyle::squircle, true},
        {"a pill: no room between the corners", QRectF(0, 0, 60, 20), CornerRadii::all(10), CornerStyle::squircle, false},
    };
    constexpr qreal inset = 0.5;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QPointF> outline = tavoro::shapeOutline(c.rect, c.radii, c.style, 16);
        const QList<QPointF> inner = tavoro::offsetOutline(outline, -inset);
        // The inset has to be the one inner was shrunk by, as the pieces are worked out from both
        // the points and the box.
        const tavoro::InsidePieces pieces = tavoro::insidePieces(inner, c.rect, c.radii, c.style, inset);
        ASSERT_EQ(!pieces.rects.isEmpty(), c.split);
        if (!c.split)
            continue;
        // A point 0.51 or more inside must be covered, and one less than 0.4 inside must not be;
        // the band between absorbs rounding at the edge.
        const QList<QPointF> wellInside = tavoro::offsetOutline(outline, -inset - 0.01);
        const QList<QPointF> reach = tavoro::offsetOutline(outline, -inset + 0.1);
        int gaps = 0, beyond = 0;
        for (qreal y = c.rect.top() - 1; y < c.rect.bottom() + 1; y += 0.25) {
            for (qreal x = c.rect.left() - 1; x < c.rect.right() + 1; x += 0.25) {
                // The shift keeps samples off the joins: in the box at (0, 0) with radius 16 none
                // falls exactly on x = 16.
                const QPointF p(x + 0.0625, y + 0.0625);
                bool covered = false;
                for (const QRectF &r : pieces.rects)
                    covered = covered || r.contains(p);
                for (const QList<QPointF> &corner : pieces.corners)
                    covered = covered || tavoro::outlineContains(corner, p);
                // Misses are counted and compared once per case, since the poster tile alone takes
                // over 900,000 samples.
                gaps += !covered && tavoro::outlineContains(wellInside, p);
                beyond += covered && !tavoro::outlineContains(reach, p);
            }
        }
        EXPECT_EQ(gaps, 0);
        EXPECT_EQ(beyond, 0);
    }
}
