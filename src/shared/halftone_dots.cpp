#include "halftone_dots.h"

#include "tex_color_material.h"

#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>
#include <QSGGeometryNode>
#include <QSGMaterialShader>
#include <QSGTexture>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tavoro {
namespace {

QImage halftoneSprite(const QList<std::pair<qreal, QColor>> &stops)
{
    QImage image(halftone::kSpriteSize, halftone::kSpriteSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(32, 32);
    QRadialGradient gradient(centre, 32);
    for (const auto &[at, color] : stops)
        gradient.setColorAt(at, color);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, 32, 32);
    return image;
}

class HalftoneNode : public QSGGeometryNode {
public:
    HalftoneNode()
        : m_geometry(texColorAttributes(), 0), m_material(true)
    {
        m_geometry.setDrawingMode(QSGGeometry::DrawTriangles);
        setGeometry(&m_geometry);
        setMaterial(&m_material);
    }
    ~HalftoneNode() override { delete m_texture; }

    void setTexture(QSGTexture *texture)
    {
        delete m_texture;
        m_texture = texture;
        m_material.setTexture(texture);
        markDirty(DirtyMaterial);
    }
    QSGTexture *texture() const { return m_texture; }

    QSGGeometry m_geometry;
    TexColorMaterial m_material;
    QSGTexture *m_texture{nullptr};
};

struct PointVertex {
    float x, y;
    float size;
    unsigned char r, g, b, a; // premultiplied
};

const QSGGeometry::AttributeSet &pointAttributes()
{
    static const QSGGeometry::Attribute attributes[] = {
        QSGGeometry::Attribute::createWithAttributeType(0, 2, QSGGeometry::FloatType, QSGGeometry::PositionAttribute),
        QSGGeometry::Attribute::createWithAttributeType(1, 1, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
        QSGGeometry::Attribute::createWithAttributeType(2, 4, QSGGeometry::UnsignedByteType, QSGGeometry::ColorAttribute),
    };
    static const QSGGeometry::AttributeSet set = {3, sizeof(PointVertex), attributes};
    return set;
}

class PointShader : public QSGMaterialShader {
public:
    PointShader()
    {
        setShaderFileName(VertexStage, QStringLiteral(":/TavoroTV/Shared/shaders/halftonepoint.vert.qsb"));
        setShaderFileName(FragmentStage, QStringLiteral(":/TavoroTV/Shared/shaders/halftonepoint.frag.qsb"));
        setFlag(UpdatesGraphicsPipelineState);
    }
    bool updateUniformData(RenderState &state, QSGMaterial *material, QSGMaterial *old) override;
    bool updateGraphicsPipelineState(RenderState &, GraphicsPipelineState *ps, QSGMaterial *, QSGMaterial *) override
    {
        ps->blendEnable = true;
        ps->srcColor = GraphicsPipelineState::One;
        ps->dstColor = GraphicsPipelineState::One;
        return true;
    }
};

// Added onto what is beneath, as the textured batch is.
class PointMaterial : public QSGMaterial {
public:
    PointMaterial() { setFlag(Blending); }
    QSGMaterialType *type() const override
    {
        static QSGMaterialType dot, halo;
        return m_halo ? &halo : &dot;
    }
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode) const override { return new PointShader; }
    int compare(const QSGMaterial *other) const override
    {
        return int(m_halo) - int(static_cast<const PointMaterial *>(other)->m_halo);
    }
    bool m_halo{false};
};

bool PointShader::updateUniformData(RenderState &state, QSGMaterial *material, QSGMaterial *)
{
    updateMatrixAndOpacity(state);
    QByteArray *buf = state.uniformData();
    // the item's own scale and the screen's pixels: point sizes are in framebuffer pixels
    const QMatrix4x4 m = state.modelViewMatrix();
    const float scale = float(std::hypot(m(0, 0), m(1, 0))) * state.devicePixelRatio();
    const float halo = static_cast<PointMaterial *>(material)->m_halo ? 1.f : 0.f;
    std::memcpy(buf->data() + 68, &scale, 4);
    std::memcpy(buf->data() + 72, &halo, 4);
    return true;
}

class PointNode : public QSGGeometryNode {
public:
    PointNode() : m_geometry(pointAttributes(), 0)
    {
        m_geometry.setDrawingMode(QSGGeometry::DrawPoints);
        m_geometry.setVertexDataPattern(QSGGeometry::StreamPattern);
        setGeometry(&m_geometry);
        setMaterial(&m_material);
    }
    QSGGeometry m_geometry;
    PointMaterial m_material;
};

} // namespace

QImage renderHalftoneDotSprite()
{
    return halftoneSprite({{0, QColor(255, 255, 255, 255)}, {0.72, QColor(255, 255, 255, 255)},
                           {1, QColor(255, 255, 255, 0)}});
}

QImage renderHalftoneHaloSprite()
{
    return halftoneSprite({{0, QColor(255, 255, 255, 255)}, {0.3, QColor(255, 255, 255, 0x66)},
                           {1, QColor(255, 255, 255, 0)}});
}

std::vector<float> halftoneSpriteRects(int n)
{
    std::vector<float> rects;
    rects.reserve(size_t(std::max(0, n)) * 4);
    for (int i = 0; i < n; ++i)
        rects.insert(rects.end(), {0.f, 0.f, 64.f, 64.f});
    return rects;
}

HalftoneDots::HalftoneDots(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void HalftoneDots::setHalo(bool halo)
{
    if (halo == m_halo)
        return;
    m_halo = halo;
    m_spriteDirty = true;
    Q_EMIT haloChanged();
    update();
}

void HalftoneDots::setPoints(bool points)
{
    if (points == m_points)
        return;
    m_points = points;
    m_nodeDirty = true;
    Q_EMIT pointsChanged();
    update();
}

void HalftoneDots::setBatch(const std::vector<float> &transforms, const std::vector<float> &rects,
                            const std::vector<quint32> &colors, int count)
{
    const int n = std::max(0, std::min({count, int(transforms.size() / 4), int(rects.size() / 4), int(colors.size())}));
    // keep the arrays' capacity; only the first n entries are live
    m_transforms.assign(transforms.begin(), transforms.begin() + n * 4);
    m_rects.assign(rects.begin(), rects.begin() + n * 4);
    m_colors.assign(colors.begin(), colors.begin() + n);
    if (n != m_count) {
        m_count = n;
        Q_EMIT countChanged();
    }
    update();
}

void HalftoneDots::setDots(const QVariantList &dots)
{
    std::vector<float> transforms, rects = halftoneSpriteRects(int(dots.size()));
    std::vector<quint32> colors;
    transforms.reserve(size_t(dots.size()) * 4);
    for (const QVariant &v : dots) {
        const QVariantMap dot = v.toMap();
        const float d = dot.value(QStringLiteral("size")).toFloat();
        transforms.insert(transforms.end(), {d / 64.f, 0.f, dot.value(QStringLiteral("x")).toFloat() - d / 2,
                                             dot.value(QStringLiteral("y")).toFloat() - d / 2});
        colors.push_back(dot.value(QStringLiteral("color")).value<QColor>().rgba());
    }
    setBatch(transforms, rects, colors, int(dots.size()));
}

void HalftoneDots::releaseResources()
{
    m_spriteDirty = true;
}

QSGNode *HalftoneDots::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    if (m_count == 0 || m_nodeDirty) {
        delete old; // nothing to draw: no draw call at all
        old = nullptr;
        m_spriteDirty = true;
        m_nodeDirty = false;
        if (m_count == 0)
            return nullptr;
    }
    if (m_points)
        return updatePointNode(old);
    auto *node = static_cast<HalftoneNode *>(old);
    if (!node) {
        node = new HalftoneNode;
        m_spriteDirty = true;
    }
    if (m_spriteDirty) {
        QSGTexture *texture = window()->createTextureFromImage(m_halo ? renderHalftoneHaloSprite()
                                                                      : renderHalftoneDotSprite());
        texture->setFiltering(QSGTexture::Linear);
        node->setTexture(texture);
        m_spriteDirty = false;
    }
    QSGGeometry &g = node->m_geometry;
    g.allocate(m_count * 6);
    auto *v = static_cast<TexColorVertex *>(g.vertexData());
    for (int i = 0; i < m_count; ++i) {
        const float sc = m_transforms[size_t(i) * 4], ss = m_transforms[size_t(i) * 4 + 1];
        const float tx = m_transforms[size_t(i) * 4 + 2], ty = m_transforms[size_t(i) * 4 + 3];
        const float rx = m_rects[size_t(i) * 4], ry = m_rects[size_t(i) * 4 + 1];
        const float rw = m_rects[size_t(i) * 4 + 2], rh = m_rects[size_t(i) * 4 + 3];
        const quint32 color = m_colors[size_t(i)];
        // rotation-scale-translation: (x, y) of the sprite maps to (sc x - ss y + tx, ss x + sc y + ty)
        auto corner = [&](float x, float y, TexColorVertex &out) {
            out.set(sc * x - ss * y + tx, ss * x + sc * y + ty, (rx + x) / 64.f, (ry + y) / 64.f, color);
        };
        TexColorVertex *q = v + i * 6;
        corner(0, 0, q[0]);
        corner(rw, 0, q[1]);
        corner(rw, rh, q[2]);
        corner(0, 0, q[3]);
        corner(rw, rh, q[4]);
        corner(0, rh, q[5]);
    }
    g.markVertexDataDirty();
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}

QSGNode *HalftoneDots::updatePointNode(QSGNode *old)
{
    auto *node = static_cast<PointNode *>(old);
    if (!node)
        node = new PointNode;
    if (node->m_material.m_halo != m_halo) {
        node->m_material.m_halo = m_halo;
        node->markDirty(QSGNode::DirtyMaterial);
    }
    QSGGeometry &g = node->m_geometry;
    if (g.vertexCount() != m_count)
        g.allocate(m_count);
    auto *v = static_cast<PointVertex *>(g.vertexData());
    for (int i = 0; i < m_count; ++i) {
        const float sc = m_transforms[size_t(i) * 4], ss = m_transforms[size_t(i) * 4 + 1];
        const float tx = m_transforms[size_t(i) * 4 + 2], ty = m_transforms[size_t(i) * 4 + 3];
        const quint32 color = m_colors[size_t(i)];
        const unsigned a = color >> 24;
        auto premultiplied = [a](unsigned c) { return static_cast<unsigned char>((c * a + 127) / 255); };
        // the sprite's centre, and its side, through the dot's transform
        const float half = halftone::kSpriteSize / 2.f;
        v[i] = {sc * half - ss * half + tx, ss * half + sc * half + ty, halftone::kSpriteSize * std::hypot(sc, ss),
                premultiplied((color >> 16) & 0xFF), premultiplied((color >> 8) & 0xFF), premultiplied(color & 0xFF),
                static_cast<unsigned char>(a)};
    }
    g.markVertexDataDirty();
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}

} // namespace tavoro
