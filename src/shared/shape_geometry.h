// Outlines of rounded surfaces as polygons: the squircle (rounded superellipse corners, whose
// curvature runs continuously into the straight sides) and the plain circular-arc corner. Pure
// geometry, shared by the scene-graph items and the tests.
#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>

#include <utility>

namespace tavoro {

struct CornerRadii {
    qreal topLeft{0};
    qreal topRight{0};
    qreal bottomRight{0};
    qreal bottomLeft{0};

    static CornerRadii all(qreal r) { return {r, r, r, r}; }
};

enum class CornerStyle { squircle, circular };

namespace squircle {
// A squircle corner of radius r bends over 1.5 r of each side with exponent 4: at 45 degrees it
// cuts about as much as a circular arc of radius r, without the arc's jump in curvature.
inline constexpr qreal kExtent = 1.5;
inline constexpr qreal kExponent = 4.0;
} // namespace squircle

// The closed outline, clockwise from the top-left corner's upper end. Radii are clamped to the
// rectangle; a corner of radius 0 is one point.
QList<QPointF> shapeOutline(const QRectF &rect, const CornerRadii &radii, CornerStyle style,
                            int segmentsPerCorner = 16);

// The outline moved along its vertex normals: positive grows it, negative shrinks it.
QList<QPointF> offsetOutline(const QList<QPointF> &outline, qreal distance);

// The outline with points added along its sides, none more than maxLength apart.
QList<QPointF> subdividedOutline(const QList<QPointF> &outline, qreal maxLength);

// Whether p lies inside the (convex) outline.
bool outlineContains(const QList<QPointF> &outline, QPointF p);

// The inside of shapeOutline(rect, radii, style) shrunk to `inner` (by `inset`), in pieces: the
// axis-aligned rectangles between the corners, and the convex part of the inside at each
// corner. Together they cover `inner`, meeting on shared upright lines (no gap, no overlap), and
// reach past it by a hair at most. A software rasterizer fills an upright rectangle of two triangles
// far faster than the same pixels in a fan. Empty where the corners leave no room between them.
struct InsidePieces {
    QList<QRectF> rects;
    QList<QList<QPointF>> corners;
};
InsidePieces insidePieces(const QList<QPointF> &inner, const QRectF &rect, const CornerRadii &radii,
                          CornerStyle style, qreal inset);

// Gradient stops: position 0..1 along from→to, or, for a radial gradient, the distance from
// `from` over `radius`.
struct ShapeGradient {
    QPointF from;
    QPointF to;
    bool radial{false};
    qreal radius{0};
    QList<std::pair<qreal, QColor>> stops;
    bool isEmpty() const { return stops.isEmpty(); }
    QColor colorAt(QPointF p) const;
};

// Cuts a convex polygon by the line where a linear gradient reaches position t: the part before
// and the part after (either may be empty).
std::pair<QList<QPointF>, QList<QPointF>> splitConvexAt(const QList<QPointF> &polygon, const ShapeGradient &gradient,
                                                        qreal t);

// A convex polygon cut into cells at most `step` wide and high, for a fill whose colour does not
// vary linearly (a radial gradient), which vertex colours then follow closely enough.
QList<QList<QPointF>> convexGridCells(const QList<QPointF> &polygon, qreal step);

} // namespace tavoro
