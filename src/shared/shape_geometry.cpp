#include "shape_geometry.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace tavoro {
namespace {

// Appends one corner from its start (on the previous side) to its end (on the next side).
// centre is the point the corner bends around; dirA/dirB the unit vectors from it to the two
// sides' tangent points.
void appendCorner(QList<QPointF> &out, QPointF centre, QPointF dirA, QPointF dirB, qreal extentA, qreal extentB,
                  CornerStyle style, int segments)
{
    if (extentA <= 0 || extentB <= 0) {
        out.append(centre + dirA * extentA + dirB * extentB);
        return;
    }
    const qreal exponent = style == CornerStyle::squircle ? squircle::kExponent : 2.0;
    for (int i = 0; i <= segments; ++i) {
        const qreal t = M_PI_2 * i / segments;
        // superellipse |x|^n + |y|^n = 1 in the corner's frame; n = 2 is the circle
        // rounding can take cos(pi/2) just below zero, where the fractional power has no value
        const qreal a = std::pow(std::max(0.0, std::cos(t)), 2.0 / exponent);
        const qreal b = std::pow(std::max(0.0, std::sin(t)), 2.0 / exponent);
        out.append(centre + dirA * (a * extentA) + dirB * (b * extentB));
    }
}

qreal clampRadius(qreal r, qreal limit)
{
    return std::clamp(r, 0.0, std::max(0.0, limit));
}

// How far each corner reaches along its sides (a squircle's further than its radius), none past
// half the shorter side: the outline and its inside pieces both place the corners by it.
struct CornerExtents {
    qreal tl, tr, br, bl;
};
CornerExtents cornerExtents(const QRectF &rect, const CornerRadii &radii, CornerStyle style)
{
    const qreal half = std::min(rect.width(), rect.height()) / 2;
    const qreal grow = style == CornerStyle::squircle ? squircle::kExtent : 1.0;
    auto extent = [&](qreal r) { return clampRadius(r * grow, half); };
    return {extent(radii.topLeft), extent(radii.topRight), extent(radii.bottomRight), extent(radii.bottomLeft)};
}

} // namespace

QList<QPointF> shapeOutline(const QRectF &rect, const CornerRadii &radii, CornerStyle style, int segmentsPerCorner)
{
    QList<QPointF> out;
    if (rect.width() <= 0 || rect.height() <= 0)
        return out;
    const auto [tl, tr, br, bl] = cornerExtents(rect, radii, style);
    out.reserve(4 * (segmentsPerCorner + 1));
    // each corner runs from the side before it to the side after it, clockwise
    appendCorner(out, {rect.left() + tl, rect.top() + tl}, {-1, 0}, {0, -1}, tl, tl, style, segmentsPerCorner);
    appendCorner(out, {rect.right() - tr, rect.top() + tr}, {0, -1}, {1, 0}, tr, tr, style, segmentsPerCorner);
    appendCorner(out, {rect.right() - br, rect.bottom() - br}, {1, 0}, {0, 1}, br, br, style, segmentsPerCorner);
    appendCorner(out, {rect.left() + bl, rect.bottom() - bl}, {0, 1}, {-1, 0}, bl, bl, style, segmentsPerCorner);
    // corners that meet at a side's midpoint leave duplicate points
    out.erase(std::unique(out.begin(), out.end(),
                          [](QPointF a, QPointF b) { return QLineF(a, b).length() < 1e-4; }),
              out.end());
    if (out.size() > 1 && QLineF(out.first(), out.last()).length() < 1e-4)
        out.removeLast();
    return out;
}

QList<QPointF> offsetOutline(const QList<QPointF> &outline, qreal distance)
{
    const int n = outline.size();
    QList<QPointF> out;
    out.reserve(n);
    if (n < 3 || distance == 0)
        return outline;
    for (int i = 0; i < n; ++i) {
        const QPointF prev = outline[(i + n - 1) % n], cur = outline[i], next = outline[(i + 1) % n];
        auto normal = [](QPointF a, QPointF b) {
            const QPointF d = b - a;
            const qreal len = std::hypot(d.x(), d.y());
            // clockwise outline in y-down coordinates: the outward normal is (dy, -dx)
            return len > 0 ? QPointF(d.y() / len, -d.x() / len) : QPointF();
        };
        QPointF nrm = normal(prev, cur) + normal(cur, next);
        const qreal len = std::hypot(nrm.x(), nrm.y());
        if (len > 0)
            nrm /= len;
        // keep the offset perpendicular to both sides at a sharp corner
        const QPointF edge = normal(cur, next);
        const qreal cosHalf = std::max(0.35, nrm.x() * edge.x() + nrm.y() * edge.y());
        out.append(cur + nrm * (distance / cosHalf));
    }
    return out;
}

bool outlineContains(const QList<QPointF> &outline, QPointF p)
{
    const int n = outline.size();
    if (n < 3)
        return false;
    for (int i = 0; i < n; ++i) {
        const QPointF a = outline[i], b = outline[(i + 1) % n];
        const qreal cross = (b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x());
        if (cross < -1e-9)
            return false;
    }
    return true;
}

namespace {
// The convex polygon cut to the upright rectangle (Sutherland-Hodgman, one side at a time).
QList<QPointF> clippedTo(const QList<QPointF> &polygon, const QRectF &box)
{
    QList<QPointF> out = polygon;
    auto cut = [&out](auto inside, auto cross) {
        const QList<QPointF> in = out;
        out.clear();
        for (int i = 0; i < in.size(); ++i) {
            const QPointF a = in[i], b = in[(i + 1) % in.size()];
            if (inside(a))
                out.append(a);
            if (inside(a) != inside(b))
                out.append(cross(a, b));
        }
    };
    auto atX = [](QPointF a, QPointF b, qreal x) { return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x())); };
    auto atY = [](QPointF a, QPointF b, qreal y) { return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y); };
    cut([&](QPointF p) { return p.x() >= box.left(); }, [&](QPointF a, QPointF b) { return atX(a, b, box.left()); });
    cut([&](QPointF p) { return p.x() <= box.right(); }, [&](QPointF a, QPointF b) { return atX(a, b, box.right()); });
    cut([&](QPointF p) { return p.y() >= box.top(); }, [&](QPointF a, QPointF b) { return atY(a, b, box.top()); });
    cut([&](QPointF p) { return p.y() <= box.bottom(); }, [&](QPointF a, QPointF b) { return atY(a, b, box.bottom()); });
    return out.size() >= 3 ? out : QList<QPointF>();
}
} // namespace

InsidePieces insidePieces(const QList<QPointF> &inner, const QRectF &rect, const CornerRadii &radii,
                          CornerStyle style, qreal inset)
{
    InsidePieces pieces;
    if (inner.size() < 3 || rect.width() <= 2 * inset || rect.height() <= 2 * inset)
        return pieces;
    const auto [tl, tr, br, bl] = cornerExtents(rect, radii, style);
    const qreal l = rect.left(), r = rect.right(), t = rect.top(), b = rect.bottom();
    // where the left and right corners end along the top and bottom
    const qreal left = l + std::max(tl, bl), right = r - std::max(tr, br);
    if (left >= right || t + tl >= b - bl || t + tr >= b - br)
        return pieces;
    // the sides' offset points stand within a hair of the inset: the pieces reach past it by
    // more, so that no pixel between them and the edge ring is left out. Pieces meet on shared
    // upright lines, exactly, so none is drawn twice (a translucent poster would show a seam).
    constexpr qreal hair = 0.05;
    const qreal in = inset - hair;
    pieces.rects.append(QRectF(QPointF(std::max(left, l + in), t + in), QPointF(std::min(right, r - in), b - in)));
    if (left > l + in)
        pieces.rects.append(QRectF(QPointF(l + in, std::max(t + tl, t + in)), QPointF(left, std::min(b - bl, b - in))));
    if (right < r - in)
        pieces.rects.append(QRectF(QPointF(right, std::max(t + tr, t + in)), QPointF(r - in, std::min(b - br, b - in))));
    const QRectF boxes[] = {
        QRectF(QPointF(l - 1, t - 1), QPointF(left, t + tl)),
        QRectF(QPointF(right, t - 1), QPointF(r + 1, t + tr)),
        QRectF(QPointF(right, b - br), QPointF(r + 1, b + 1)),
        QRectF(QPointF(l - 1, b - bl), QPointF(left, b + 1)),
    };
    for (const QRectF &box : boxes)
        if (QList<QPointF> corner = clippedTo(inner, box); !corner.isEmpty())
            pieces.corners.append(std::move(corner));
    return pieces;
}

namespace {
qreal gradientPosition(const ShapeGradient &g, QPointF p)
{
    if (g.radial) {
        const QPointF d = p - g.from;
        return g.radius > 0 ? std::sqrt(d.x() * d.x() + d.y() * d.y()) / g.radius : 0;
    }
    const QPointF d = g.to - g.from;
    const qreal len2 = d.x() * d.x() + d.y() * d.y();
    if (len2 <= 0)
        return 0;
    return ((p.x() - g.from.x()) * d.x() + (p.y() - g.from.y()) * d.y()) / len2;
}
} // namespace

QColor ShapeGradient::colorAt(QPointF p) const
{
    if (stops.isEmpty())
        return Qt::transparent;
    const qreal t = gradientPosition(*this, p);
    if (t <= stops.first().first)
        return stops.first().second;
    for (int i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].first) {
            const auto &[t0, c0] = stops[i - 1];
            const auto &[t1, c1] = stops[i];
            const qreal f = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0;
            return QColor::fromRgbF(c0.redF() + (c1.redF() - c0.redF()) * f,
                                    c0.greenF() + (c1.greenF() - c0.greenF()) * f,
                                    c0.blueF() + (c1.blueF() - c0.blueF()) * f,
                                    c0.alphaF() + (c1.alphaF() - c0.alphaF()) * f);
        }
    }
    return stops.last().second;
}

std::pair<QList<QPointF>, QList<QPointF>> splitConvexAt(const QList<QPointF> &polygon, const ShapeGradient &gradient,
                                                        qreal t)
{
    QList<QPointF> before, after;
    const int n = polygon.size();
    for (int i = 0; i < n; ++i) {
        const QPointF a = polygon[i], b = polygon[(i + 1) % n];
        const qreal ta = gradientPosition(gradient, a) - t, tb = gradientPosition(gradient, b) - t;
        (ta <= 0 ? before : after).append(a);
        if ((ta < 0 && tb > 0) || (ta > 0 && tb < 0)) {
            const QPointF cut = a + (b - a) * (ta / (ta - tb));
            before.append(cut);
            after.append(cut);
        }
    }
    if (before.size() < 3)
        before.clear();
    if (after.size() < 3)
        after.clear();
    return {before, after};
}

QList<QPointF> subdividedOutline(const QList<QPointF> &outline, qreal maxLength)
{
    if (outline.size() < 2 || maxLength <= 0)
        return outline;
    QList<QPointF> out;
    for (int i = 0; i < outline.size(); ++i) {
        const QPointF a = outline[i], b = outline[(i + 1) % outline.size()];
        const int pieces = std::max(1, int(std::ceil(QLineF(a, b).length() / maxLength)));
        for (int k = 0; k < pieces; ++k)
            out.append(a + (b - a) * (qreal(k) / pieces));
    }
    return out;
}

namespace {
// The convex polygon cut into `count` slices of one width, between a gradient's positions from and to.
QList<QList<QPointF>> convexSlices(QList<QPointF> rest, const ShapeGradient &along, qreal from, qreal to, int count)
{
    QList<QList<QPointF>> slices;
    for (int i = 1; i <= count && !rest.isEmpty(); ++i) {
        QList<QPointF> slice;
        if (i < count)
            std::tie(slice, rest) = splitConvexAt(rest, along, from + (to - from) * i / count);
        else
            slice = std::exchange(rest, {});
        if (!slice.isEmpty())
            slices.append(slice);
    }
    return slices;
}
} // namespace

QList<QList<QPointF>> convexGridCells(const QList<QPointF> &polygon, qreal step)
{
    QList<QList<QPointF>> cells;
    if (polygon.size() < 3 || step <= 0)
        return cells;
    qreal left = polygon.first().x(), right = left, top = polygon.first().y(), bottom = top;
    for (const QPointF &p : polygon) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    // positions along these are the x and the y of a point
    const ShapeGradient across{QPointF(0, 0), QPointF(1, 0), false, 0, {}};
    const ShapeGradient down{QPointF(0, 0), QPointF(0, 1), false, 0, {}};
    const int columns = std::max(1, int(std::ceil((right - left) / step)));
    const int rows = std::max(1, int(std::ceil((bottom - top) / step)));
    for (const QList<QPointF> &column : convexSlices(polygon, across, left, right, columns))
        cells.append(convexSlices(column, down, top, bottom, rows));
    return cells;
}

} // namespace tavoro
