/*
 * Turns animated phases into vertex and dot buffers for the scene graph. A setter that changes a
 * value requests a polish; updatePolish then computes the buffers, hands the dots to child batches
 * and emits drawn. The halo also has a node of its own for the wash, filled in updatePaintNode
 * from the vertices the polish left in m_wash. The mote field has no such node and draws through
 * its two children alone.
 */
#include "ai_halo_field.h"

#include "shared/halftone_dots.h"

#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGRendererInterface>
#include <QSGVertexColorMaterial>

namespace tavoro {
namespace {

// Tells the setters whether anything changed, so writing the same value again costs no signal and
// no rebuild.
template <class T>
bool assign(T &field, T value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// The wash: 800 coloured vertices in one indexed mesh, blended over what is beneath.
class WashNode : public QSGGeometryNode {
public:
    // Geometry and material are members, so they live and die with the node, which is not told to
    // own them. The indices are written once here; later frames change vertices only.
    WashNode()
        : m_geometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), kAiHaloWashColumns * 4,
                     int(aiHaloWashIndices().size()), QSGGeometry::UnsignedShortType)
    {
        m_geometry.setDrawingMode(QSGGeometry::DrawTriangles);
        std::copy(aiHaloWashIndices().begin(), aiHaloWashIndices().end(), m_geometry.indexDataAsUShort());
        setGeometry(&m_geometry);
        setMaterial(&m_material);
    }
    QSGGeometry m_geometry;
    QSGVertexColorMaterial m_material;
};

void fillToParent(QQuickItem *child, const QRectF &rect)
{
    // Only the size is set; the child stays at its own position, so both share coordinates as long
    // as that is the origin.
    child->setSize(rect.size());
}

// The software renderer draws no custom geometry: nothing to compute for it.
bool drawsGeometry(const QQuickItem *item)
{
    const QQuickWindow *window = item->window();
    return !window || !window->rendererInterface()
           || window->rendererInterface()->graphicsApi() != QSGRendererInterface::Software;
}

} // namespace

AiHaloField::AiHaloField(QQuickItem *parent) : QQuickItem(parent)
{
    // Without this flag the scene graph would not call updatePaintNode.
    setFlag(ItemHasContents);
    m_dots = new HalftoneDots(this);
    m_dots->setPoints(true);
    // Buffers are sized once for the largest batch, with four transform floats per dot.
    m_rects = halftoneSpriteRects(kAiHaloMaxDots);
    m_transforms.resize(size_t(kAiHaloMaxDots) * 4);
    m_colors.resize(size_t(kAiHaloMaxDots));
    m_wash.reserve(size_t(kAiHaloWashColumns) * 4);
}

void AiHaloField::setMotion(double v)
{
    if (assign(m_motion, v))
        redraw();
}

void AiHaloField::setPresence(double v)
{
    if (assign(m_presence, v))
        redraw();
}

void AiHaloField::setLeaving(bool v)
{
    if (assign(m_leaving, v))
        redraw();
}

void AiHaloField::setCornerRadius(double v)
{
    if (assign(m_cornerRadius, v)) {
        // The rows depend on the corner radius but are cached by size alone. An invalid size
        // matches no real bounds and forces a rebuild.
        m_rowsFor = {};
        redraw();
    }
}

int AiHaloField::dotCount() const
{
    return m_dots->count();
}

void AiHaloField::redraw()
{
    Q_EMIT changed();
    // Several property changes before the next frame merge into one updatePolish.
    polish();
}

void AiHaloField::geometryChange(const QRectF &next, const QRectF &previous)
{
    QQuickItem::geometryChange(next, previous);
    fillToParent(m_dots, next);
    polish();
}

void AiHaloField::updatePolish()
{
    const QRectF bounds(0, 0, width(), height());
    if (bounds.isEmpty() || m_presence <= 0 || !drawsGeometry(this)) {
        m_dots->setBatch(m_transforms, m_rects, m_colors, 0);
        m_washShown = false;
        // Needed even with nothing to draw: it leads to updatePaintNode, which then removes the
        // old wash node.
        update();
        Q_EMIT drawn();
        return;
    }
    // Motion and presence do not affect the rows, so an animation frame reuses them.
    if (m_rowsFor != bounds.size()) {
        m_rows = aiHaloDotRows(bounds, m_cornerRadius);
        m_rowsFor = bounds.size();
    }
    const AiHaloBand band = AiHaloBand::at(aiHaloBandWidth(bounds.size()), m_motion);
    const AiHaloPresence presence = AiHaloPresence::of(m_presence, m_leaving, !m_leaving && m_presence >= 1);
    buildAiHaloWash(bounds, m_cornerRadius, band, presence, m_wash);
    const int count = buildAiHaloDots(bounds, m_cornerRadius, m_rows, band, presence, m_transforms, m_colors);
    m_dots->setBatch(m_transforms, m_rects, m_colors, count);
    m_washShown = true;
    update();
    Q_EMIT drawn();
}

QSGNode *AiHaloField::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    if (!m_washShown) {
        // Returning null means the old node is no longer used, and deleting it is this function's
        // duty.
        delete old;
        return nullptr;
    }
    auto *node = static_cast<WashNode *>(old);
    if (!node)
        node = new WashNode;
    auto *v = node->m_geometry.vertexDataAsColoredPoint2D();
    // buildAiHaloWash sizes m_wash to four vertices per column, exactly what the node allocated.
    for (size_t i = 0; i < m_wash.size(); ++i) {
        const quint32 c = m_wash[i].argb;
        // A channel of 200 at alpha 128 becomes 200 * 128 / 255 = 100.
        const int a = int(c >> 24);
        // premultiplied, as the vertex-colour material blends
        v[i].set(m_wash[i].x, m_wash[i].y, uchar(((c >> 16) & 0xFF) * a / 255), uchar(((c >> 8) & 0xFF) * a / 255),
                 uchar((c & 0xFF) * a / 255), uchar(a));
    }
    node->m_geometry.markVertexDataDirty();
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}

AiMoteField::AiMoteField(QQuickItem *parent) : QQuickItem(parent)
{
    // Created before the dots, so at equal z the glows are painted beneath them.
    m_glows = new HalftoneDots(this);
    m_glows->setHalo(true);
    m_glows->setPoints(true);
    m_dots = new HalftoneDots(this);
    m_dots->setPoints(true);
    m_rects = halftoneSpriteRects(kAiMaxMotes * 4);
}

void AiMoteField::setDrift(double v)
{
    if (assign(m_drift, v))
        redraw();
}

void AiMoteField::setGather(double v)
{
    if (assign(m_gather, v))
        redraw();
}

void AiMoteField::setPresence(double v)
{
    if (assign(m_presence, v))
        redraw();
}

void AiMoteField::setCornerRadius(double v)
{
    if (assign(m_cornerRadius, v))
        redraw();
}

void AiMoteField::redraw()
{
    Q_EMIT changed();
    polish();
}

void AiMoteField::geometryChange(const QRectF &next, const QRectF &previous)
{
    QQuickItem::geometryChange(next, previous);
    fillToParent(m_glows, next);
    fillToParent(m_dots, next);
    polish();
}

void AiMoteField::updatePolish()
{
    if (drawsGeometry(this))
        buildAiMoteDots(size(), m_cornerRadius, m_drift, m_gather, m_presence, m_buffers);
    else
        m_buffers.count = 0;
    // Both batches share one count because entry i of each belongs to the same mote image.
    m_glows->setBatch(m_buffers.glowTransforms, m_rects, m_buffers.glowColors, m_buffers.count);
    m_dots->setBatch(m_buffers.dotTransforms, m_rects, m_buffers.dotColors, m_buffers.count);
    Q_EMIT drawn();
}

} // namespace tavoro
