/*
 * Draws a ring as one scene graph node of vertex-coloured triangles. Each setter drops unchanged
 * values and otherwise emits changed, which the constructor ties to update(); a resize calls
 * update() directly. Qt Quick then calls updatePaintNode, which rebuilds the whole vertex list
 * from the current members and reuses the node from the previous frame. Nothing is cached between
 * frames except that node.
 */
#include "arc_item.h"

#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>

#include <algorithm>
#include <cmath>

namespace tavoro {

ArcItem::ArcItem(QQuickItem *parent) : QQuickItem(parent)
{
    // Without this flag Qt Quick never calls updatePaintNode and the item stays invisible.
    setFlag(ItemHasContents);
    connect(this, &ArcItem::changed, this, &QQuickItem::update);
}

void ArcItem::setValue(qreal v)
{
    v = std::clamp(v, 0.0, 1.0);
    // qFuzzyCompare is relative and useless near 0, so both sides are shifted by 1 to compare 0
    // and tiny fractions sensibly.
    if (qFuzzyCompare(v + 1, m_value + 1))
        return;
    m_value = v;
    Q_EMIT changed();
}

void ArcItem::setStrokeWidth(qreal w)
{
    if (qFuzzyCompare(w, m_strokeWidth))
        return;
    m_strokeWidth = w;
    Q_EMIT changed();
}

void ArcItem::setColor(const QColor &c)
{
    if (c == m_color)
        return;
    m_color = c;
    Q_EMIT changed();
}

void ArcItem::setTrackColor(const QColor &c)
{
    if (c == m_trackColor)
        return;
    m_trackColor = c;
    Q_EMIT changed();
}

void ArcItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    update();
}

QSGNode *ArcItem::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGGeometryNode *>(old);
    // The node is null on the first paint. It owns its geometry and material, so deleting the node
    // frees both.
    if (!node) {
        node = new QSGGeometryNode;
        auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setGeometry(geometry);
        node->setFlag(QSGNode::OwnsGeometry);
        node->setMaterial(new QSGVertexColorMaterial);
        node->setFlag(QSGNode::OwnsMaterial);
    }
    struct V {
        float x, y;
        QColor c;
        float a;
    };
    std::vector<V> verts;
    const QPointF centre(width() / 2, height() / 2);
    // Radius of the stroke's centre line, chosen so that the outer edge touches the shorter side:
    // a 100 px item with a 10 px stroke gives 45, and 45 + 5 reaches 50.
    const qreal mid = (std::min(width(), height()) - m_strokeWidth) / 2;
    const qreal half = m_strokeWidth / 2;
    // a band of the ring from angle a0 to a1 (radians, 0 at 12 o'clock, clockwise) with soft edges
    auto band = [&](qreal a0, qreal a1, const QColor &c) {
        // Value 0 leaves the arc empty and value 1 leaves the track empty; a stroke as wide as the
        // item leaves no radius to draw.
        if (c.alpha() == 0 || a1 <= a0 || mid <= 0)
            return;
        // 96 segments make a full turn, so a quarter takes 24; very short arcs still get 2.
        const int steps = std::max(2, int(std::ceil((a1 - a0) / (2 * M_PI) * 96)));
        // With mid 45 and half 5 the radii are 39.5, 40.5, 49.5 and 50.5. Alpha runs 0, 1, 1, 0
        // across them, so each edge fades over one pixel and looks smooth without multisampling.
        const qreal radii[4] = {mid - half - 0.5, mid - half + 0.5, mid + half - 0.5, mid + half + 0.5};
        const float alphas[4] = {0, 1, 1, 0};
        for (int i = 0; i < steps; ++i) {
            const qreal t0 = a0 + (a1 - a0) * i / steps, t1 = a0 + (a1 - a0) * (i + 1) / steps;
            // Inner fade, solid body and outer fade: three quads of two triangles, 18 vertices per
            // segment.
            for (int k = 0; k < 3; ++k) {
                auto at = [&](qreal t, int r) {
                    return V{float(centre.x() + std::sin(t) * radii[r]), float(centre.y() - std::cos(t) * radii[r]), c,
                             alphas[r]};
                };
                const V p0 = at(t0, k), p1 = at(t0, k + 1), p2 = at(t1, k), p3 = at(t1, k + 1);
                verts.insert(verts.end(), {p0, p1, p3, p0, p3, p2});
            }
        }
    };
    // The track covers only the part of the turn the arc leaves free, so translucent colours do
    // not blend over each other.
    band(2 * M_PI * m_value, 2 * M_PI, m_trackColor);
    band(0, 2 * M_PI * m_value, m_color);
    QSGGeometry *g = node->geometry();
    g->allocate(int(verts.size()));
    auto *out = g->vertexDataAsColoredPoint2D();
    for (size_t i = 0; i < verts.size(); ++i) {
        // The vertex colour material expects premultiplied alpha, so every channel is scaled by
        // it: full red at a = 0.5 is stored as 128, and a faded edge vertex as all zeros.
        const qreal a = verts[i].c.alphaF() * verts[i].a;
        out[i].set(verts[i].x, verts[i].y, uchar(verts[i].c.redF() * a * 255 + 0.5), uchar(verts[i].c.greenF() * a * 255 + 0.5),
                   uchar(verts[i].c.blueF() * a * 255 + 0.5), uchar(a * 255 + 0.5));
    }
    g->markVertexDataDirty();
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}

} // namespace tavoro
