#include "shape_items.h"

#include "tex_color_material.h"

#include <QPointer>
#include <QQuickWindow>
#include <QSGDynamicTexture>
#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>
#include <QSGTextureProvider>
#include <QSGVertexColorMaterial>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <utility>

namespace tavoro {
namespace {

using ColoredVertex = QSGGeometry::ColoredPoint2D;

// a radial fill's cells: vertex colours between their corners stay within a level or two of the
// true circle's
constexpr qreal kRadialCell = 6;
// the longest side piece of a border drawn in a gradient
constexpr qreal kBorderGradientStep = 8;

void setColored(ColoredVertex &v, QPointF p, const QColor &c, qreal alpha = 1.0)
{
    const qreal a = c.alphaF() * alpha;
    v.set(float(p.x()), float(p.y()), uchar(c.redF() * a * 255 + 0.5), uchar(c.greenF() * a * 255 + 0.5),
          uchar(c.blueF() * a * 255 + 0.5), uchar(a * 255 + 0.5));
}

QPointF shapeCentroid(const QList<QPointF> &polygon)
{
    QPointF sum;
    for (QPointF p : polygon)
        sum += p;
    return polygon.isEmpty() ? sum : sum / polygon.size();
}

// The part of a convex polygon on one side of an axis-aligned line (x or y = at): below it
// (smaller) or above it; convex too. Its corners are of any kind: pointOf gives a corner's place,
// between(a, b, t) the corner a fraction t of the way from a to b, placed at p.
template<typename Corner, typename PointOf, typename Between>
QList<Corner> cutConvex(const QList<Corner> &polygon, bool alongX, qreal at, bool keepBelow, PointOf pointOf, Between between)
{
    QList<Corner> out;
    const auto coord = [alongX](QPointF p) { return alongX ? p.x() : p.y(); };
    const auto inside = [&](QPointF p) { return keepBelow ? coord(p) <= at : coord(p) >= at; };
    for (int i = 0; i < polygon.size(); ++i) {
        const Corner &a = polygon[i], &b = polygon[(i + 1) % polygon.size()];
        const QPointF pa = pointOf(a), pb = pointOf(b);
        if (inside(pa))
            out.append(a);
        if (inside(pa) != inside(pb)) {
            const qreal t = (at - coord(pa)) / (coord(pb) - coord(pa));
            QPointF cut = pa + (pb - pa) * t;
            (alongX ? cut.rx() : cut.ry()) = at;
            out.append(between(a, b, t, cut));
        }
    }
    return out;
}

QList<QPointF> clipConvex(const QList<QPointF> &polygon, bool alongX, qreal at, bool keepBelow)
{
    QList<QPointF> out = cutConvex(polygon, alongX, at, keepBelow, [](QPointF p) { return p; },
                                   [](QPointF, QPointF, qreal, QPointF cut) { return cut; });
    return out.size() >= 3 ? out : QList<QPointF>();
}

// A convex polygon less the rects: convex pieces around each rect (above, below, and beside it
// between the two).
QList<QList<QPointF>> convexLessRects(const QList<QPointF> &polygon, const QList<QRectF> &rects)
{
    QList<QList<QPointF>> pieces{polygon};
    for (const QRectF &r : rects) {
        QList<QList<QPointF>> next;
        for (const QList<QPointF> &piece : pieces) {
            const QList<QPointF> above = clipConvex(piece, false, r.top(), true);
            const QList<QPointF> below = clipConvex(piece, false, r.bottom(), false);
            const QList<QPointF> band = clipConvex(clipConvex(piece, false, r.top(), false), false, r.bottom(), true);
            const QList<QPointF> left = clipConvex(band, true, r.left(), true);
            const QList<QPointF> right = clipConvex(band, true, r.right(), false);
            for (const QList<QPointF> &p : {above, below, left, right})
                if (!p.isEmpty())
                    next.append(p);
        }
        pieces = next;
    }
    return pieces;
}

// A convex polygon cut by the vertical lines at xs and the horizontal ones at ys, in convex
// pieces. A rounded surface cut where its corners end is a plain middle, plain bands along its
// sides and small corner pieces: fanned whole from its centre, its long thin triangles each
// crossed many of the software rasteriser's tiles.
QList<QList<QPointF>> convexCut(const QList<QPointF> &polygon, const QList<qreal> &xs, const QList<qreal> &ys)
{
    QList<QList<QPointF>> pieces{polygon};
    const auto cut = [&pieces](bool alongX, qreal at) {
        QList<QList<QPointF>> next;
        for (const QList<QPointF> &piece : pieces) {
            for (const bool below : {true, false}) {
                QList<QPointF> part = clipConvex(piece, alongX, at, below);
                if (!part.isEmpty())
                    next.append(std::move(part));
            }
        }
        pieces = std::move(next);
    };
    for (const qreal x : xs)
        cut(true, x);
    for (const qreal y : ys)
        cut(false, y);
    return pieces;
}

// `top` composed over `below`, as blending the one over the other gives.
QColor composedOver(const QColor &top, const QColor &below)
{
    const qreal at = top.alphaF(), ab = below.alphaF() * (1 - at);
    const qreal a = at + ab;
    if (a <= 0)
        return Qt::transparent;
    QColor out;
    out.setRgbF(float((top.redF() * at + below.redF() * ab) / a), float((top.greenF() * at + below.greenF() * ab) / a),
                float((top.blueF() * at + below.blueF() * ab) / a), float(a));
    return out;
}

// Indexed triangles into a geometry of 16-bit indices; past what those reach, each triangle's
// vertices in turn.
void uploadIndexed(QSGGeometry *geometry, const std::vector<ColoredVertex> &vertices, const std::vector<quint32> &indices)
{
    if (vertices.size() <= 0xffff) {
        geometry->allocate(int(vertices.size()), int(indices.size()));
        std::copy(vertices.begin(), vertices.end(), geometry->vertexDataAsColoredPoint2D());
        std::transform(indices.begin(), indices.end(), geometry->indexDataAsUShort(), [](quint32 i) { return quint16(i); });
    } else {
        geometry->allocate(int(indices.size()), 0);
        std::transform(indices.begin(), indices.end(), geometry->vertexDataAsColoredPoint2D(), [&](quint32 i) { return vertices[i]; });
    }
    geometry->markVertexDataDirty();
    geometry->markIndexDataDirty();
}

// Triangles of the geometry being built, each vertex with its colour. A vertex that several
// triangles share (a fan's centre, a ring's corners) is stored once and indexed: the software
// renderer shades each stored vertex, and Qt copies each into the frame's buffer.
struct ColoredTriangles {
    std::vector<ColoredVertex> vertices;
    std::vector<quint32> indices;
    // a vertex's bytes (two floats and four colour bytes) to its place
    struct Key {
        quint32 x, y, rgba;
        bool operator==(const Key &o) const { return x == o.x && y == o.y && rgba == o.rgba; }
    };
    struct KeyHash {
        std::size_t operator()(const Key &k) const { return std::size_t(k.x) * 0x9e3779b1u ^ std::size_t(k.y) * 0x85ebca77u ^ k.rgba; }
    };
    std::unordered_map<Key, quint32, KeyHash> known;
    // set: each triangle is cut to this rect, its colours carried along the cut edges
    std::optional<QRectF> within;

    quint32 vertex(QPointF p, const QColor &c)
    {
        ColoredVertex v;
        setColored(v, p, c);
        static_assert(sizeof(ColoredVertex) == sizeof(Key));
        Key key;
        std::memcpy(&key, &v, sizeof key);
        const auto [it, added] = known.try_emplace(key, quint32(vertices.size()));
        if (added)
            vertices.push_back(v);
        return it->second;
    }
    void add(QPointF a, const QColor &ca, QPointF b, const QColor &cb, QPointF c, const QColor &cc)
    {
        if (within && !(within->contains(a) && within->contains(b) && within->contains(c))) {
            addWithin(a, ca, b, cb, c, cc);
            return;
        }
        indices.push_back(vertex(a, ca));
        indices.push_back(vertex(b, cb));
        indices.push_back(vertex(c, cc));
    }
    // The triangle's part inside `within` (convex), fanned from its first corner.
    void addWithin(QPointF a, const QColor &ca, QPointF b, const QColor &cb, QPointF c, const QColor &cc)
    {
        struct Corner {
            QPointF p;
            QColor c;
        };
        QList<Corner> polygon{{a, ca}, {b, cb}, {c, cc}};
        const QRectF r = *within;
        const auto cutAt = [&polygon](bool alongX, qreal at, bool keepBelow) {
            polygon = cutConvex(polygon, alongX, at, keepBelow, [](const Corner &c) { return c.p; },
                                [](const Corner &a, const Corner &b, qreal t, QPointF cut) { return Corner{cut, colorBetween(a.c, b.c, t)}; });
        };
        cutAt(true, r.left(), false);
        cutAt(true, r.right(), true);
        cutAt(false, r.top(), false);
        cutAt(false, r.bottom(), true);
        for (int i = 1; i + 1 < polygon.size(); ++i) {
            indices.push_back(vertex(polygon[0].p, polygon[0].c));
            indices.push_back(vertex(polygon[i].p, polygon[i].c));
            indices.push_back(vertex(polygon[i + 1].p, polygon[i + 1].c));
        }
    }
    // the colour a fraction t of the way from one vertex's to the other's, as the rasteriser
    // blends them (premultiplied)
    static QColor colorBetween(const QColor &from, const QColor &to, qreal t)
    {
        const qreal a = from.alphaF() + (to.alphaF() - from.alphaF()) * t;
        if (a <= 0)
            return QColor::fromRgbF(from.redF(), from.greenF(), from.blueF(), 0);
        const auto channel = [&](qreal f, qreal g) { return std::clamp((f * from.alphaF() + (g * to.alphaF() - f * from.alphaF()) * t) / a, 0.0, 1.0); };
        return QColor::fromRgbF(float(channel(from.redF(), to.redF())), float(channel(from.greenF(), to.greenF())),
                                float(channel(from.blueF(), to.blueF())), float(a));
    }
    // A convex polygon of one colour: a quadrilateral as two triangles, else a fan.
    void plain(const QList<QPointF> &polygon, const QColor &c)
    {
        if (polygon.size() == 4) {
            add(polygon[0], c, polygon[1], c, polygon[2], c);
            add(polygon[0], c, polygon[2], c, polygon[3], c);
            return;
        }
        fan(polygon, [&c](QPointF) { return c; });
    }
    // Fan of a convex polygon around its centroid, coloured by fn(point).
    template<typename F>
    void fan(const QList<QPointF> &polygon, F &&fn)
    {
        if (polygon.size() < 3)
            return;
        const QPointF c = shapeCentroid(polygon);
        const QColor cc = fn(c);
        for (int i = 0; i < polygon.size(); ++i) {
            const QPointF a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            add(c, cc, a, fn(a), b, fn(b));
        }
    }
    // Band between two outlines of the same length.
    template<typename F, typename G>
    void ring(const QList<QPointF> &inner, const QList<QPointF> &outer, F &&innerColor, G &&outerColor)
    {
        const int n = std::min(inner.size(), outer.size());
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            const QColor ci = innerColor(inner[i]), cj = innerColor(inner[j]);
            const QColor oi = outerColor(outer[i]), oj = outerColor(outer[j]);
            add(inner[i], ci, outer[i], oi, outer[j], oj);
            add(inner[i], ci, outer[j], oj, inner[j], cj);
        }
    }
    void upload(QSGGeometry *geometry) const { uploadIndexed(geometry, vertices, indices); }
};

QColor transparentOf(const QColor &c)
{
    QColor t = c;
    t.setAlphaF(0);
    return t;
}

QSGGeometryNode *coloredNode()
{
    auto *node = new QSGGeometryNode;
    auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0);
    geometry->setDrawingMode(QSGGeometry::DrawTriangles);
    node->setGeometry(geometry);
    node->setFlag(QSGNode::OwnsGeometry);
    node->setMaterial(new QSGVertexColorMaterial);
    node->setFlag(QSGNode::OwnsMaterial);
    return node;
}

// Complementary error function of the normal distribution: the coverage of a blurred edge at
// distance d (outward positive) for the given sigma.
qreal blurredEdgeCoverage(qreal d, qreal sigma)
{
    return 0.5 * std::erfc(d / (sigma * M_SQRT2));
}

} // namespace

// ---- base

ShapeItemBase::ShapeItemBase(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    connect(this, &ShapeItemBase::shapeChanged, this, &QQuickItem::update);
}

void ShapeItemBase::setSquircle(bool on)
{
    if (on == m_squircle)
        return;
    m_squircle = on;
    Q_EMIT shapeChanged();
}

void ShapeItemBase::setValue(qreal &field, qreal value)
{
    if (qFuzzyCompare(field, value))
        return;
    field = value;
    Q_EMIT shapeChanged();
}

CornerRadii ShapeItemBase::radii() const
{
    auto corner = [this](qreal r) { return r < 0 ? m_radius : r; };
    return {corner(m_corners[0]), corner(m_corners[1]), corner(m_corners[2]), corner(m_corners[3])};
}

int ShapeItemBase::segmentsFor(qreal largestRadius) const
{
    const int bySize = std::clamp(int(std::ceil(largestRadius / 2.0)), 4, 24);
    // a circular arc needs only as many as keep each chord within an eighth of a pixel of it, as
    // the small corners' are: one for every two pixels of radius gave a large one far more
    constexpr qreal kSag = 0.125;
    if (m_squircle || largestRadius <= kSag)
        return bySize;
    const int bySag = int(std::ceil(M_PI_4 / std::acos(1.0 - kSag / largestRadius)));
    return std::clamp(std::min(bySize, bySag), 4, 24);
}

void ShapeItemBase::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

namespace {
qreal largestOf(const CornerRadii &r)
{
    return std::max({r.topLeft, r.topRight, r.bottomRight, r.bottomLeft});
}
} // namespace

// ---- surface

ShapeSurface::ShapeSurface(QQuickItem *parent) : ShapeItemBase(parent)
{
    connect(this, &ShapeSurface::appearanceChanged, this, &QQuickItem::update);
}

void ShapeSurface::setColor(const QColor &c)
{
    if (c == m_color)
        return;
    m_color = c;
    Q_EMIT appearanceChanged();
}

void ShapeSurface::setGradient(const QVariantList &stops)
{
    if (stops == m_gradient)
        return;
    m_gradient = stops;
    Q_EMIT appearanceChanged();
}

void ShapeSurface::setGradientAngle(qreal angle)
{
    if (qFuzzyCompare(angle, m_gradientAngle))
        return;
    m_gradientAngle = angle;
    Q_EMIT appearanceChanged();
}

void ShapeSurface::setGradientFrom(QPointF p)
{
    if (p == m_gradientFrom)
        return;
    m_gradientFrom = p;
    Q_EMIT appearanceChanged();
}

void ShapeSurface::setGradientTo(QPointF p)
{
    if (p == m_gradientTo)
        return;
    m_gradientTo = p;
    Q_EMIT appearanceChanged();
}

void ShapeSurface::setGradientRadius(qreal r)
{
    if (qFuzzyCompare(r, m_gradientRadius))
        return;
    m_gradientRadius = r;
    Q_EMIT appearanceChanged();
}

void ShapeSurface::setBorderColor(const QColor &c)
{
    if (c == m_borderColor)
        return;
    m_borderColor = c;
    Q_EMIT appearanceChanged();
}

void ShapeSurface::setBorderGradient(const QVariantList &stops)
{
    if (stops == m_borderGradient)
        return;
    m_borderGradient = stops;
    Q_EMIT appearanceChanged();
}

void ShapeSurface::setBorderWidth(qreal w)
{
    if (qFuzzyCompare(w, m_borderWidth))
        return;
    m_borderWidth = w;
    Q_EMIT appearanceChanged();
}

void ShapeSurface::setCutouts(const QVariantList &rects)
{
    if (rects == m_cutouts)
        return;
    m_cutouts = rects;
    Q_EMIT appearanceChanged();
}

void ShapeSurface::setCutoutBackdrop(const QColor &c)
{
    if (c == m_cutoutBackdrop)
        return;
    m_cutoutBackdrop = c;
    Q_EMIT appearanceChanged();
}

namespace {

ShapeSurface *surfaceOf(QQmlListProperty<QQuickItem> *list)
{
    return static_cast<ShapeSurface *>(list->object);
}

} // namespace

QQmlListProperty<QQuickItem> ShapeSurface::cutoutItems()
{
    return QQmlListProperty<QQuickItem>(
        this, nullptr,
        [](QQmlListProperty<QQuickItem> *list, QQuickItem *item) {
            ShapeSurface *surface = surfaceOf(list);
            surface->m_cutoutItems.append(item);
            surface->followCutoutItems();
            Q_EMIT surface->appearanceChanged();
        },
        [](QQmlListProperty<QQuickItem> *list) { return surfaceOf(list)->m_cutoutItems.size(); },
        [](QQmlListProperty<QQuickItem> *list, qsizetype i) { return surfaceOf(list)->m_cutoutItems.value(i).data(); },
        [](QQmlListProperty<QQuickItem> *list) {
            ShapeSurface *surface = surfaceOf(list);
            if (surface->m_cutoutItems.isEmpty())
                return;
            surface->m_cutoutItems.clear();
            surface->followCutoutItems();
            Q_EMIT surface->appearanceChanged();
        });
}

void ShapeSurface::setCutoutInset(QSizeF inset)
{
    if (inset == m_cutoutInset)
        return;
    m_cutoutInset = inset;
    Q_EMIT appearanceChanged();
}

void ShapeSurface::setWithin(const QRectF &rect)
{
    if (rect == m_within)
        return;
    m_within = rect;
    Q_EMIT appearanceChanged();
}

void ShapeSurface::followCutoutItems()
{
    for (const QMetaObject::Connection &c : std::exchange(m_cutoutWatch, {}))
        QObject::disconnect(c);
    QList<QQuickItem *> holding;
    for (QQuickItem *p = this; p; p = p->parentItem())
        holding.append(p);
    const auto watch = [this](QQuickItem *item) {
        for (const auto signal : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged, &QQuickItem::heightChanged})
            m_cutoutWatch.append(connect(item, signal, this, &QQuickItem::update));
        // held elsewhere, it is followed through its new holders
        m_cutoutWatch.append(connect(item, &QQuickItem::parentChanged, this, [this] {
            followCutoutItems();
            update();
        }, Qt::QueuedConnection));
    };
    // how far up this surface's own holders are followed: to the highest that holds a cutout item
    qsizetype highest = 0;
    for (const QPointer<QQuickItem> &item : std::as_const(m_cutoutItems)) {
        QQuickItem *p = item;
        for (; p && !holding.contains(p); p = p->parentItem())
            watch(p);
        if (p)
            highest = std::max(highest, holding.indexOf(p));
    }
    for (qsizetype i = 0; i < highest; ++i)
        watch(holding[i]);
}

QList<QRectF> ShapeSurface::shownCutouts() const
{
    QList<QRectF> rects;
    for (const QVariant &v : m_cutouts) {
        const QRectF r = v.toRectF();
        if (r.width() > 0 && r.height() > 0)
            rects.append(r);
    }
    const qreal dx = m_cutoutInset.width(), dy = m_cutoutInset.height();
    for (const QPointer<QQuickItem> &item : m_cutoutItems) {
        if (!item || item->width() <= 2 * dx || item->height() <= 2 * dy)
            continue;
        rects.append(mapRectFromItem(item, QRectF(dx, dy, item->width() - 2 * dx, item->height() - 2 * dy)));
    }
    return rects;
}

QVariantList ShapeSurface::cutoutRects() const
{
    QVariantList rects;
    for (const QRectF &r : shownCutouts())
        rects.append(r);
    return rects;
}

ShapeGradient ShapeSurface::shapeGradient(const QVariantList &stops) const
{
    ShapeGradient gradient;
    for (const QVariant &stop : stops) {
        const QVariantMap map = stop.toMap();
        gradient.stops.append({map.value(QStringLiteral("position")).toReal(),
                           map.value(QStringLiteral("color")).value<QColor>()});
    }
    std::sort(gradient.stops.begin(), gradient.stops.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    const QPointF size(width(), height());
    const auto at = [&](QPointF fraction) { return QPointF(fraction.x() * size.x(), fraction.y() * size.y()); };
    if (m_gradientRadius > 0) {
        gradient.radial = true;
        gradient.from = at(m_gradientFrom);
        gradient.radius = m_gradientRadius * std::min(width(), height());
        return gradient;
    }
    if (m_gradientFrom != m_gradientTo) {
        gradient.from = at(m_gradientFrom);
        gradient.to = at(m_gradientTo);
        return gradient;
    }
    // the gradient line crosses the bounds through the centre at the given angle
    const qreal rad = qDegreesToRadians(m_gradientAngle);
    const QPointF dir(std::sin(rad), std::cos(rad));
    const qreal halfLength = (std::abs(dir.x()) * width() + std::abs(dir.y()) * height()) / 2;
    const QPointF centre(width() / 2, height() / 2);
    gradient.from = centre - dir * halfLength;
    gradient.to = centre + dir * halfLength;
    return gradient;
}

bool ShapeSurface::containsPoint(QPointF point) const
{
    return outlineContains(shapeOutline(boundingRect(), radii(), cornerStyle(), 8), point);
}

QSGNode *ShapeSurface::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGGeometryNode *>(old);
    if (!node)
        node = coloredNode();
    ColoredTriangles tris;
    if (cuts())
        tris.within = m_within;
    const CornerRadii r = radii();
    const QList<QPointF> outline = shapeOutline(boundingRect(), r, cornerStyle(), segmentsFor(largestOf(r)));
    if (outline.size() >= 3 && (!cuts() || m_within.intersects(boundingRect().adjusted(-1, -1, 1, 1)))) {
        const ShapeGradient gradient = shapeGradient(m_gradient);
        const bool filled = !gradient.isEmpty() || m_color.alpha() > 0;
        auto fillAt = [&](QPointF p) { return gradient.isEmpty() ? m_color : gradient.colorAt(p); };
        const QList<QPointF> inner = offsetOutline(outline, -0.5);
        const QList<QPointF> outer = offsetOutline(outline, 0.5);
        const QList<QRectF> cutouts = shownCutouts();
        if (filled) {
            // where the corners end: the fill between is cut there in plain pieces
            const qreal half = std::min(width(), height()) / 2;
            const qreal grow = cornerStyle() == CornerStyle::squircle ? squircle::kExtent : 1.0;
            const auto extent = [&](qreal radius) { return std::clamp(radius * grow, 0.0, std::max(0.0, half)); };
            QList<qreal> xs, ys;
            const qreal left = std::max(extent(r.topLeft), extent(r.bottomLeft)), right = width() - std::max(extent(r.topRight), extent(r.bottomRight));
            const qreal top = std::max(extent(r.topLeft), extent(r.topRight)), bottom = height() - std::max(extent(r.bottomLeft), extent(r.bottomRight));
            for (const qreal x : {left, right})
                if (x > 0.5 && x < width() - 0.5 && (xs.isEmpty() || x > xs.last()))
                    xs.append(x);
            for (const qreal y : {top, bottom})
                if (y > 0.5 && y < height() - 0.5 && (ys.isEmpty() || y > ys.last()))
                    ys.append(y);
            const auto plainFill = [&](const QList<QPointF> &polygon) {
                for (const QList<QPointF> &piece : convexCut(polygon, xs, ys))
                    tris.plain(piece, m_color);
            };
            if (gradient.isEmpty() && !cutouts.isEmpty()) {
                for (const QList<QPointF> &piece : convexLessRects(inner, cutouts))
                    plainFill(piece);
                if (m_cutoutBackdrop.alpha() > 0) {
                    const QColor composed = composedOver(m_color, m_cutoutBackdrop);
                    for (const QRectF &r : cutouts)
                        tris.fan({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()}, [composed](QPointF) { return composed; });
                }
            } else if (gradient.isEmpty()) {
                plainFill(inner);
            } else if (gradient.radial) {
                // the clear cells past the last stop are left out
                for (const QList<QPointF> &cell : convexGridCells(inner, kRadialCell)) {
                    if (std::any_of(cell.begin(), cell.end(), [&](QPointF p) { return fillAt(p).alpha() > 0; }))
                        tris.fan(cell, fillAt);
                }
            } else {
                // split at every stop so each piece's colours vary linearly, as vertex colours do
                QList<QPointF> rest = inner;
                for (const auto &stop : gradient.stops) {
                    auto [before, after] = splitConvexAt(rest, gradient, stop.first);
                    tris.fan(before, fillAt);
                    rest = after;
                }
                tris.fan(rest, fillAt);
            }
            tris.ring(inner, outer, fillAt, [&](QPointF p) { return transparentOf(fillAt(p)); });
        }
        const ShapeGradient borderGradient = shapeGradient(m_borderGradient);
        if (m_borderWidth > 0 && (m_borderColor.alpha() > 0 || !borderGradient.isEmpty())) {
            const QColor bc = m_borderColor;
            const qreal w = m_borderWidth;
            const auto colourAt = [&](QPointF p) { return borderGradient.isEmpty() ? bc : borderGradient.colorAt(p); };
            auto solid = [&](QPointF p) { return colourAt(p); };
            auto clear = [&](QPointF p) { return transparentOf(colourAt(p)); };
            // thinner than a pixel: one ramp whose peak carries the width as coverage
            const qreal peak = std::min(1.0, w);
            auto peakFn = [&](QPointF p) {
                QColor c = colourAt(p);
                c.setAlphaF(c.alphaF() * peak);
                return c;
            };
            // a gradient's stops fall between the corners too: the straight sides get points of their own
            const QList<QPointF> line = borderGradient.isEmpty() ? outline : subdividedOutline(outline, kBorderGradientStep);
            const QList<QPointF> outerEdge = offsetOutline(line, 0.5);
            const QList<QPointF> outerBody = offsetOutline(line, -0.5);
            const QList<QPointF> innerBody = offsetOutline(line, -std::max(0.5, w - 0.5));
            const QList<QPointF> innerEdge = offsetOutline(line, -std::max(0.5, w - 0.5) - 1.0);
            if (w >= 1) {
                tris.ring(outerBody, outerEdge, solid, clear);
                // one pixel wide: the two ramps meet and the body between them has no width
                if (w > 1)
                    tris.ring(innerBody, outerBody, solid, solid);
                tris.ring(innerBody, innerEdge, solid, clear);
            } else {
                const QList<QPointF> mid = offsetOutline(line, -0.5);
                tris.ring(mid, outerEdge, peakFn, clear);
                tris.ring(mid, offsetOutline(line, -1.5), peakFn, clear);
            }
        }
    }
    tris.upload(node->geometry());
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}

// ---- shadow

ShapeShadow::ShapeShadow(QQuickItem *parent) : ShapeItemBase(parent)
{
    connect(this, &ShapeShadow::appearanceChanged, this, &QQuickItem::update);
    connect(this, &ShapeShadow::appearanceChanged, this, &ShapeShadow::coreColorChanged);
    connect(this, &ShapeItemBase::shapeChanged, this, &ShapeShadow::coreColorChanged);
    connect(this, &QQuickItem::widthChanged, this, &ShapeShadow::coreColorChanged);
    connect(this, &QQuickItem::heightChanged, this, &ShapeShadow::coreColorChanged);
}

ShapeShadow::Blurred ShapeShadow::blurred() const
{
    Blurred b;
    b.rect = boundingRect().translated(m_offsetX, m_offsetY).adjusted(-m_spread, -m_spread, m_spread, m_spread);
    b.radii = radii();
    for (qreal *c : {&b.radii.topLeft, &b.radii.topRight, &b.radii.bottomRight, &b.radii.bottomLeft})
        *c = std::max(0.0, *c + m_spread);
    // a blur radius is about 1/sqrt(3) of a sigma plus a half, as box shadows define it
    b.sigma = m_blur > 0 ? m_blur * 0.57735 + 0.5 : 0.0;
    // rings deeper inside than the tightest rounded corner fold over themselves and
    // draw streaks out of the corners
    // (corner points move further than the offset, and a squircle bends tighter than a
    // circle of its radius: half the radius keeps every ring unfolded)
    constexpr qreal bend = 0.5;
    qreal tightest = std::min(b.rect.width(), b.rect.height()) / 2 - 0.5;
    for (const qreal corner : {b.radii.topLeft, b.radii.topRight, b.radii.bottomRight, b.radii.bottomLeft})
        if (corner > 0)
            tightest = std::min(tightest, corner * bend);
    b.inset = b.sigma > 0 ? std::min(3 * b.sigma, tightest) : 0.0;
    return b;
}

QColor ShapeShadow::coreColor() const
{
    const Blurred b = blurred();
    QColor out = m_color;
    if (b.sigma > 0)
        out.setAlphaF(m_color.alphaF() * blurredEdgeCoverage(-b.inset, b.sigma));
    return out;
}

void ShapeShadow::setColor(const QColor &c)
{
    if (c == m_color)
        return;
    m_color = c;
    Q_EMIT appearanceChanged();
}

void ShapeShadow::setBlur(qreal b)
{
    if (qFuzzyCompare(b, m_blur))
        return;
    m_blur = b;
    Q_EMIT appearanceChanged();
}

void ShapeShadow::setOffsetX(qreal v)
{
    if (qFuzzyCompare(v, m_offsetX))
        return;
    m_offsetX = v;
    Q_EMIT appearanceChanged();
}

void ShapeShadow::setOffsetY(qreal v)
{
    if (qFuzzyCompare(v, m_offsetY))
        return;
    m_offsetY = v;
    Q_EMIT appearanceChanged();
}

void ShapeShadow::setSpread(qreal v)
{
    if (qFuzzyCompare(v, m_spread))
        return;
    m_spread = v;
    Q_EMIT appearanceChanged();
}

namespace {
// What a shadow's triangles depend on: tiles and cards of one size cast the same shadow.
struct ShadowKey {
    QSizeF size;
    CornerRadii radii;
    CornerStyle style;
    QColor color;
    qreal blur, offsetX, offsetY, spread;

    bool operator==(const ShadowKey &o) const
    {
        return size == o.size && radii.topLeft == o.radii.topLeft && radii.topRight == o.radii.topRight
               && radii.bottomRight == o.radii.bottomRight && radii.bottomLeft == o.radii.bottomLeft && style == o.style
               && color == o.color && blur == o.blur && offsetX == o.offsetX && offsetY == o.offsetY && spread == o.spread;
    }
};

// The last shadows built on this thread (each window's scene graph runs on one): a screen of
// tiles blurs one outline instead of one a tile.
struct ShadowTriangles {
    std::vector<ColoredVertex> vertices;
    std::vector<quint32> indices;
};
class ShadowCache {
public:
    const ShadowTriangles *find(const ShadowKey &key)
    {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->first == key) {
                std::rotate(m_entries.begin(), it, it + 1);
                return &m_entries.front().second;
            }
        }
        return nullptr;
    }
    void add(const ShadowKey &key, ShadowTriangles triangles)
    {
        if (m_entries.size() >= kEntries)
            m_entries.pop_back();
        m_entries.insert(m_entries.begin(), {key, std::move(triangles)});
    }

private:
    static constexpr std::size_t kEntries = 16;
    std::vector<std::pair<ShadowKey, ShadowTriangles>> m_entries;
};
} // namespace

QSGNode *ShapeShadow::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGGeometryNode *>(old);
    if (!node)
        node = coloredNode();
    const ShadowKey key{size(), radii(), cornerStyle(), m_color, m_blur, m_offsetX, m_offsetY, m_spread};
    thread_local ShadowCache cache;
    if (const ShadowTriangles *known = cache.find(key)) {
        uploadIndexed(node->geometry(), known->vertices, known->indices);
        node->markDirty(QSGNode::DirtyGeometry);
        return node;
    }
    ColoredTriangles tris;
    if (m_color.alpha() > 0 && width() > 0 && height() > 0) {
        const Blurred b = blurred();
        // a soft edge hides the corner's facets: half the segments do
        const QList<QPointF> outline = shapeOutline(b.rect, b.radii, cornerStyle(), std::max(4, segmentsFor(largestOf(b.radii)) / 2));
        const qreal sigma = b.sigma;
        const QColor c = m_color;
        if (sigma <= 0) {
            tris.fan(outline, [c](QPointF) { return c; });
        } else {
            const qreal reach = 3 * sigma;
            const qreal inset = b.inset;
            constexpr int steps = 6;
            QList<QPointF> previous = offsetOutline(outline, -inset);
            auto colorAt = [c](qreal coverage) {
                QColor out = c;
                out.setAlphaF(c.alphaF() * coverage);
                return out;
            };
            const QColor core = coreColor();
            tris.fan(previous, [core](QPointF) { return core; });
            qreal previousD = -inset;
            for (int i = 1; i <= steps; ++i) {
                const qreal d = -inset + (reach + inset) * i / steps;
                const QList<QPointF> next = offsetOutline(outline, d);
                const QColor ci = colorAt(blurredEdgeCoverage(previousD, sigma));
                const QColor co = colorAt(i == steps ? 0.0 : blurredEdgeCoverage(d, sigma));
                tris.ring(previous, next, [ci](QPointF) { return ci; }, [co](QPointF) { return co; });
                previous = next;
                previousD = d;
            }
        }
    }
    tris.upload(node->geometry());
    cache.add(key, {std::move(tris.vertices), std::move(tris.indices)});
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}

// ---- image

namespace {
// A layer or effect source renders its texture only when a consumer asks before the frame.
// The texture is asked of its provider again before each frame: an image that loads another
// picture deletes its old texture before this item's next update, and drawing with the old one
// would read freed memory.
class TexturedShapeNode : public QSGGeometryNode {
public:
    TexturedShapeNode() { setFlag(UsePreprocess); }
    QPointer<QSGTextureProvider> provider;
    void preprocess() override
    {
        auto *material = static_cast<TexColorMaterial *>(this->material());
        if (!material)
            return;
        QSGTexture *current = provider ? provider->texture() : nullptr;
        if (material->texture() != current) {
            material->setTexture(current);
            markDirty(QSGNode::DirtyMaterial);
            if (!current) {
                // nothing to draw until the item's next update
                geometry()->allocate(0);
                markDirty(QSGNode::DirtyGeometry);
            }
        }
        if (auto *dynamic = qobject_cast<QSGDynamicTexture *>(current))
            dynamic->updateTexture();
    }
};
} // namespace

ShapeImage::ShapeImage(QQuickItem *parent) : ShapeItemBase(parent) {}

void ShapeImage::setSource(QQuickItem *item)
{
    if (item == m_source)
        return;
    m_source = item;
    Q_EMIT sourceChanged();
    update();
}

void ShapeImage::setSourceRect(const QRectF &rect)
{
    if (rect == m_sourceRect)
        return;
    m_sourceRect = rect;
    Q_EMIT sourceChanged();
    update();
}

void ShapeImage::setFillMode(FillMode mode)
{
    if (mode == m_fillMode)
        return;
    m_fillMode = mode;
    Q_EMIT sourceChanged();
    update();
}

QSGNode *ShapeImage::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    QSGTextureProvider *provider = m_textureWatch.follow(this, m_source);
    QSGTexture *texture = provider ? provider->texture() : nullptr;
    if (!texture || width() <= 0 || height() <= 0) {
        delete old;
        return nullptr;
    }
    auto *node = static_cast<TexturedShapeNode *>(old);
    if (!node) {
        node = new TexturedShapeNode;
        auto *geometry = new QSGGeometry(texColorAttributes(), 0);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setGeometry(geometry);
        node->setFlag(QSGNode::OwnsGeometry);
        node->setMaterial(new TexColorMaterial);
        node->setFlag(QSGNode::OwnsMaterial);
    }
    node->provider = provider;
    auto *material = static_cast<TexColorMaterial *>(node->material());
    texture->setFiltering(QSGTexture::Linear);
    material->setTexture(texture);

    // the drawn rectangle and the texture part it shows, by fill mode
    QRectF drawn = boundingRect();
    QRectF tex = texture->normalizedTextureSubRect();
    tex = QRectF(tex.x() + m_sourceRect.x() * tex.width(), tex.y() + m_sourceRect.y() * tex.height(),
                 m_sourceRect.width() * tex.width(), m_sourceRect.height() * tex.height());
    const QSizeF texSize(texture->textureSize().width() * m_sourceRect.width(),
                         texture->textureSize().height() * m_sourceRect.height());
    if (m_fillMode != Stretch && texSize.width() > 0 && texSize.height() > 0) {
        const qreal itemAspect = width() / height();
        const qreal texAspect = texSize.width() / texSize.height();
        if (m_fillMode == Cover) {
            if (texAspect > itemAspect) {
                const qreal keep = itemAspect / texAspect;
                tex = QRectF(tex.x() + tex.width() * (1 - keep) / 2, tex.y(), tex.width() * keep, tex.height());
            } else {
                const qreal keep = texAspect / itemAspect;
                tex = QRectF(tex.x(), tex.y() + tex.height() * (1 - keep) / 2, tex.width(), tex.height() * keep);
            }
        } else {
            QSizeF fitted = texSize.scaled(size(), Qt::KeepAspectRatio);
            drawn = QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        }
    }
    const CornerRadii r = radii();
    const QList<QPointF> outline = shapeOutline(drawn, r, cornerStyle(), segmentsFor(largestOf(r)));
    const QList<QPointF> inner = offsetOutline(outline, -0.5);
    const QList<QPointF> outer = offsetOutline(outline, 0.5);
    auto uvOf = [&](QPointF p) {
        return QPointF(tex.x() + (p.x() - drawn.x()) / drawn.width() * tex.width(),
                       tex.y() + (p.y() - drawn.y()) / drawn.height() * tex.height());
    };
    std::vector<std::pair<QPointF, float>> verts; // position, alpha
    auto tri = [&](QPointF a, float aa, QPointF b, float ab, QPointF c, float ac) {
        verts.push_back({a, aa});
        verts.push_back({b, ab});
        verts.push_back({c, ac});
    };
    if (inner.size() >= 3) {
        const int n = inner.size();
        // the inside as upright rectangles and the corners: a software rasterizer fills a
        // rectangle of two triangles several times faster than a fan over the same pixels,
        // and a grid draws a screen of posters every frame
        if (const InsidePieces pieces = insidePieces(inner, drawn, r, cornerStyle(), 0.5); !pieces.rects.isEmpty()) {
            for (const QRectF &q : pieces.rects) {
                tri(q.topLeft(), 1, q.topRight(), 1, q.bottomRight(), 1);
                tri(q.topLeft(), 1, q.bottomRight(), 1, q.bottomLeft(), 1);
            }
            for (const QList<QPointF> &corner : pieces.corners)
                for (int i = 1; i + 1 < corner.size(); ++i)
                    tri(corner[0], 1, corner[i], 1, corner[i + 1], 1);
        } else {
            const QPointF c = shapeCentroid(inner);
            for (int i = 0; i < n; ++i)
                tri(c, 1, inner[i], 1, inner[(i + 1) % n], 1);
        }
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            tri(inner[i], 1, outer[i], 0, outer[j], 0);
            tri(inner[i], 1, outer[j], 0, inner[j], 1);
        }
    }
    QSGGeometry *geometry = node->geometry();
    geometry->allocate(int(verts.size()));
    auto *v = static_cast<TexColorVertex *>(geometry->vertexData());
    const QColor white(Qt::white);
    for (size_t i = 0; i < verts.size(); ++i) {
        const QPointF uv = uvOf(verts[i].first);
        v[i].set(float(verts[i].first.x()), float(verts[i].first.y()), float(uv.x()), float(uv.y()), white,
                 verts[i].second);
    }
    geometry->markVertexDataDirty();
    node->markDirty(QSGNode::DirtyGeometry | QSGNode::DirtyMaterial);
    return node;
}

} // namespace tavoro
