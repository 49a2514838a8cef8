/*
 * Paints a tile's shared picture, with a halo over it, and a halo by itself, as scene graph quads.
 * Tint and halo shape ride on the vertices, so tiles that differ in them can still share a draw.
 * The setters store a value and ask for a redraw; updatePaintNode then picks the node kind that
 * suits the properties, reuses the old node if it is of that kind, and refills it. Nodes that
 * sample a texture ask its provider again in preprocess and rebuild if the texture changed or
 * went. The helpers that cut rectangles rely on halo points sorted by y.
 */
#include "live_tile_picture.h"

#include "shared/tex_color_material.h"

#include <QSGDynamicTexture>
#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>
#include <QSGTextureMaterial>
#include <QSGTextureProvider>
#include <QSGMaterialShader>

#include <array>
#include <vector>

#include <algorithm>
#include <utility>

namespace tavoro {
namespace {

// The parts of rect drawn, each with its part of the texture's sub-rectangle: all of it, or its
// rim (four corner squares and the four sides between them).
struct Piece {
    QRectF at;
    QRectF texture;
};

// With a 100 x 60 rect, a rim of 2 and a corner of 12, the corner squares are 12 wide, the top
// side runs from x 12 to 88 and is 2 high, and the left side runs from y 12 to 48. The pieces meet
// without overlapping, so no pixel is blended twice.
QList<Piece> piecesOf(const QRectF &rect, const QRectF &sub, qreal rim, qreal corner)
{
    // Maps a point of rect to the same relative place in sub. A rect without width or height maps
    // to sub's left or top edge instead of dividing by zero.
    const auto texel = [&](qreal x, qreal y) {
        return QPointF(sub.left() + (rect.width() > 0 ? (x - rect.left()) / rect.width() : 0) * sub.width(),
                       sub.top() + (rect.height() > 0 ? (y - rect.top()) / rect.height() : 0) * sub.height());
    };
    const auto piece = [&](qreal x0, qreal y0, qreal x1, qreal y1) {
        return Piece{QRectF(QPointF(x0, y0), QPointF(x1, y1)), QRectF(texel(x0, y0), texel(x1, y1))};
    };
    // An empty rect also ends here, as one quad without area: PictureNode relies on that to draw
    // nothing.
    if (rim <= 0 || rect.isEmpty())
        return {piece(rect.left(), rect.top(), rect.right(), rect.bottom())};
    // A corner is at least as wide as the rim and at most half the shorter side, so opposite
    // squares never cross. In a 100 x 60 rect a corner of 40 becomes 30, and the left and right
    // sides shrink to no height.
    const qreal c = std::clamp(std::max(corner, rim), 0.0, std::min(rect.width(), rect.height()) / 2);
    const qreal r = std::min(rim, c);
    const qreal l = rect.left(), t = rect.top(), rt = rect.right(), b = rect.bottom();
    return {piece(l, t, l + c, t + c),         piece(rt - c, t, rt, t + c),
            piece(l, b - c, l + c, b),         piece(rt - c, b - c, rt, b),
            piece(l + c, t, rt - c, t + r),    piece(l + c, b - r, rt - c, b),
            piece(l, t + c, l + r, b - c),     piece(rt - r, t + c, rt, b - c)};
}

// Room for quads, each four corners (top left, bottom left, top right, bottom right) drawn as
// two triangles that share two of them: a software renderer shades each corner once.
void allocateQuads(QSGGeometry &geometry, int quads)
{
    // The vertices hold nothing usable after this, even if the count is unchanged, so each caller
    // has to write them all again. Indices are 16 bits wide, which lets one geometry address at
    // most 16384 quads.
    geometry.allocate(quads * 4, quads * 6);
    quint16 *index = geometry.indexDataAsUShort();
    for (int q = 0; q < quads; ++q) {
        // Quad 1 starts at vertex 4 and gets the indices 4, 5, 6 and 6, 5, 7.
        const auto first = quint16(q * 4);
        for (const int corner : {0, 1, 2, 2, 1, 3})
            *index++ = quint16(first + corner);
    }
    geometry.markIndexDataDirty();
}

// a rect's corners in the order allocateQuads draws them
std::array<QPointF, 4> quadCorners(const QRectF &r)
{
    return {r.topLeft(), r.bottomLeft(), r.topRight(), r.bottomRight()};
}

// An effect source renders its texture only when a consumer asks before the frame, and a source
// that renders again at another size replaces its texture: both are asked of the provider before
// each frame, so the node never draws with a texture that has gone.
class PictureNode : public QSGGeometryNode {
public:
    // The set is kept by reference in the geometry, so it has to outlive the node. The geometry is
    // a member and is not flagged as owned: it goes with the node and must not be deleted by the
    // scene graph.
    explicit PictureNode(const QSGGeometry::AttributeSet &attributes) : m_geometry(attributes, 0)
    {
        // Without this flag the renderer would not call preprocess.
        setFlag(UsePreprocess);
        setGeometry(&m_geometry);
        m_geometry.setDrawingMode(QSGGeometry::DrawTriangles);
    }
    // Clears itself if the provider is destroyed, which preprocess then sees as a missing texture.
    QPointer<QSGTextureProvider> provider;
    QRectF rect;
    QColor tint;
    qreal rim = 0;
    qreal rimCorner = 0;

    // Expects rect, tint, rim and rimCorner to be set already, as the vertices are written from
    // them here. The texture must not be null.
    void setTexture(QSGTexture *texture)
    {
        texture->setFiltering(QSGTexture::Linear);
        useTexture(texture);
        // The texture may be a part of a larger atlas, so its own sub-rectangle is used rather
        // than 0 to 1.
        place(texture->normalizedTextureSubRect());
        markDirty(DirtyMaterial | DirtyGeometry);
    }
    void preprocess() override
    {
        QSGTexture *current = provider ? provider->texture() : nullptr;
        // Compares pointers: a source that replaced its texture gets new vertices too, since the
        // new one may have another sub-rectangle.
        if (texture() != current) {
            if (current) {
                setTexture(current);
            } else {
                // nothing to draw until the item's next update
                useTexture(nullptr);
                // The rect is emptied just for this call, which leaves one quad without area, and
                // is then put back, so a texture that returns in a later frame is placed where the
                // last one was.
                const QRectF kept = std::exchange(rect, QRectF());
                place(QRectF());
                rect = kept;
                markDirty(DirtyMaterial | DirtyGeometry);
            }
        }
        // Done whether or not the texture was swapped, as a dynamic texture takes up its source's
        // new content only when told to update.
        if (auto *dynamic = qobject_cast<QSGDynamicTexture *>(current))
            dynamic->updateTexture();
    }

protected:
    // The subclasses keep the texture in their material, and preprocess compares against that one,
    // so there is no second copy to fall out of step.
    virtual QSGTexture *texture() const = 0;
    virtual void useTexture(QSGTexture *texture) = 0;
    // the pieces over rect, showing the texture's part sub
    void place(const QRectF &sub)
    {
        // The number of pieces may differ from the last call (one, or eight for a rim), so the
        // geometry is allocated anew and filled from the start.
        const QList<Piece> pieces = piecesOf(rect, sub, rim, rimCorner);
        allocateQuads(m_geometry, int(pieces.size()));
        int i = 0;
        for (const Piece &p : pieces) {
            const auto corners = quadCorners(p.at);
            const auto texels = quadCorners(p.texture);
            for (int k = 0; k < 4; ++k, ++i)
                setVertex(i, corners[k], texels[k]);
        }
        m_geometry.markVertexDataDirty();
    }
    // Writes vertex i in the subclass's own layout, which has to match the attribute set it gave
    // the constructor.
    virtual void setVertex(int i, QPointF at, QPointF texel) = 0;

    QSGGeometry m_geometry;
};

// Shows the texture's colours unchanged, through Qt's own texture material and vertex layout.
class PlainPictureNode final : public PictureNode {
public:
    PlainPictureNode() : PictureNode(QSGGeometry::defaultAttributes_TexturedPoint2D()) { setMaterial(&m_material); }

protected:
    QSGTexture *texture() const override { return m_material.texture(); }
    void useTexture(QSGTexture *texture) override
    {
        // The material has a filtering of its own, nearest by default, which it applies to the
        // texture when it binds it. Setting it on the texture alone would be overridden.
        m_material.setTexture(texture);
        m_material.setFiltering(QSGTexture::Linear);
    }
    void setVertex(int i, QPointF at, QPointF texel) override
    {
        m_geometry.vertexDataAsTexturedPoint2D()[i].set(float(at.x()), float(at.y()), float(texel.x()), float(texel.y()));
    }

private:
    QSGTextureMaterial m_material;
};

// Writes the tint into each vertex instead of the material, so a new tint means new vertices. Its
// type is also how updatePaintNode tells a tinted node from a plain one.
class TintedPictureNode final : public PictureNode {
public:
    TintedPictureNode() : PictureNode(texColorAttributes()) { setMaterial(&m_material); }

protected:
    QSGTexture *texture() const override { return m_material.texture(); }
    void useTexture(QSGTexture *texture) override { m_material.setTexture(texture); }
    void setVertex(int i, QPointF at, QPointF texel) override
    {
        static_cast<TexColorVertex *>(m_geometry.vertexData())[i].set(float(at.x()), float(at.y()), float(texel.x()),
                                                                       float(texel.y()), tint);
    }

private:
    TexColorMaterial m_material;
};

// The picture with the tinted halo over it in one draw: each corner with its point in the
// texture, where it lies from the halo's centre, the halo's half size, corners and alpha there,
// and the halo's tint.
struct HaloAt {
    // The four corners of a quad differ here in localX, localY and possibly alpha; the other
    // fields are the same for the whole halo and are repeated so that no uniform has to hold them.
    float localX, localY;
    float halfWidth, halfHeight, radius, alpha;
    unsigned char r, g, b, a; // premultiplied
};
// Two floats of position, two of texture point and seven floats' worth of HaloAt (six floats and
// four bytes) make the eleven checked below. Padding or a new field would shift what the shader
// reads.
struct HaloVertex {
    float x, y;
    float u, v;
    HaloAt halo;
};
// the attributes below read the fields one after the other
static_assert(sizeof(HaloVertex) == 11 * sizeof(float));

// Attribute 2 reads localX and localY, attribute 3 the half size, radius and alpha, and attribute
// 4 the colour bytes. The order and sizes must follow HaloVertex and the shader's inputs. Both
// objects are static because a geometry keeps only a reference to its set.
const QSGGeometry::AttributeSet &haloAttributes()
{
    static const QSGGeometry::Attribute attributes[] = {
        QSGGeometry::Attribute::createWithAttributeType(0, 2, QSGGeometry::FloatType, QSGGeometry::PositionAttribute),
        QSGGeometry::Attribute::createWithAttributeType(1, 2, QSGGeometry::FloatType, QSGGeometry::TexCoordAttribute),
        QSGGeometry::Attribute::createWithAttributeType(2, 2, QSGGeometry::FloatType, QSGGeometry::TexCoord1Attribute),
        QSGGeometry::Attribute::createWithAttributeType(3, 4, QSGGeometry::FloatType, QSGGeometry::TexCoord2Attribute),
        QSGGeometry::Attribute::createWithAttributeType(4, 4, QSGGeometry::UnsignedByteType, QSGGeometry::ColorAttribute),
    };
    static const QSGGeometry::AttributeSet set = {5, sizeof(HaloVertex), attributes};
    return set;
}

class HaloMaterial : public QSGMaterial {
public:
    HaloMaterial() { setFlag(Blending); }
    // Set by HaloRingNode::update, which also clears it when the provider has no texture.
    QSGTexture *texture = nullptr; // not owned

    QSGMaterialType *type() const override
    {
        // The address of this static is what identifies the material type to the renderer, so it
        // must be one object for all instances.
        static QSGMaterialType type;
        return &type;
    }
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode) const override;
    // Returning 0 tells the renderer that two nodes may be drawn together. The texture is the one
    // thing that can differ, since the halo and tint are in the vertices. The cast holds because
    // only materials of one type are compared.
    int compare(const QSGMaterial *other) const override
    {
        const auto *o = static_cast<const HaloMaterial *>(other);
        if (texture != o->texture)
            return texture < o->texture ? -1 : 1;
        return 0;
    }
};

class HaloShader : public QSGMaterialShader {
public:
    HaloShader()
    {
        setShaderFileName(VertexStage, QStringLiteral(":/TavoroTV/Live/shaders/haloring.vert.qsb"));
        setShaderFileName(FragmentStage, QStringLiteral(":/TavoroTV/Live/shaders/haloring.frag.qsb"));
    }
    // Just the matrix and opacity are handled here; anything added to the material that the shader
    // needs would have to be uploaded here and told apart in compare.
    bool updateUniformData(RenderState &state, QSGMaterial *, QSGMaterial *) override
    {
        return updateMatrixAndOpacity(state);
    }
    void updateSampledImage(RenderState &state, int binding, QSGTexture **texture, QSGMaterial *material, QSGMaterial *) override
    {
        // Binding 1 must match the sampler's binding in the fragment shader.
        QSGTexture *t = binding == 1 ? static_cast<HaloMaterial *>(material)->texture : nullptr;
        // Queues the texture's pending uploads in this frame's batch; without it the shader could
        // sample a texture whose pixels have not been sent.
        if (t)
            t->commitTextureOperations(state.rhi(), state.resourceUpdateBatch());
        *texture = t;
    }
};

QSGMaterialShader *HaloMaterial::createShader(QSGRendererInterface::RenderMode) const
{
    return new HaloShader;
}

// The halo alone: each corner with where it lies from the halo's centre, the halo's half size,
// corners and alpha there, and its colour.
struct HaloFillVertex {
    float x, y;
    HaloAt halo;
};
// Two floats of position and seven floats' worth of HaloAt.
static_assert(sizeof(HaloFillVertex) == 9 * sizeof(float));

// The layout of haloAttributes without the texture point, so each later attribute sits one
// location lower: 1 for the place in the halo, 2 for its shape and alpha, 3 for the colour.
const QSGGeometry::AttributeSet &haloFillAttributes()
{
    static const QSGGeometry::Attribute attributes[] = {
        QSGGeometry::Attribute::createWithAttributeType(0, 2, QSGGeometry::FloatType, QSGGeometry::PositionAttribute),
        QSGGeometry::Attribute::createWithAttributeType(1, 2, QSGGeometry::FloatType, QSGGeometry::TexCoordAttribute),
        QSGGeometry::Attribute::createWithAttributeType(2, 4, QSGGeometry::FloatType, QSGGeometry::TexCoord1Attribute),
        QSGGeometry::Attribute::createWithAttributeType(3, 4, QSGGeometry::UnsignedByteType, QSGGeometry::ColorAttribute),
    };
    static const QSGGeometry::AttributeSet set = {4, sizeof(HaloFillVertex), attributes};
    return set;
}

class HaloFillMaterial : public QSGMaterial {
public:
    HaloFillMaterial() { setFlag(Blending); }
    QSGMaterialType *type() const override
    {
        static QSGMaterialType type;
        return &type;
    }
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode) const override;
    // The material has no state, so nodes of this type never differ in it and the renderer may
    // merge them whatever their colours and sizes.
    int compare(const QSGMaterial *) const override { return 0; }
};

class HaloFillShader : public QSGMaterialShader {
public:
    HaloFillShader()
    {
        setShaderFileName(VertexStage, QStringLiteral(":/TavoroTV/Live/shaders/halofill.vert.qsb"));
        setShaderFileName(FragmentStage, QStringLiteral(":/TavoroTV/Live/shaders/halofill.frag.qsb"));
    }
    bool updateUniformData(RenderState &state, QSGMaterial *, QSGMaterial *) override
    {
        return updateMatrixAndOpacity(state);
    }
};

QSGMaterialShader *HaloFillMaterial::createShader(QSGRendererInterface::RenderMode) const
{
    return new HaloFillShader;
}

// The halo's alpha at y, from its points (y, alpha) by y: straight between them, and as the
// nearest one past either end.
float haloAlphaAt(const QList<QPointF> &points, qreal y)
{
    if (points.isEmpty())
        return 0.f;
    if (y <= points.first().x())
        return float(points.first().y());
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QPointF a = points[i - 1], b = points[i];
        if (y <= b.x())
            return float(b.x() > a.x() ? a.y() + (b.y() - a.y()) * (y - a.x()) / (b.x() - a.x()) : b.y());
    }
    return float(points.last().y());
}

// rect cut across at each of the points' y within it: the halo's alpha is straight down each part
QList<QRectF> cutAtPoints(const QRectF &rect, const QList<QPointF> &points)
{
    QList<QRectF> out;
    qreal top = rect.top();
    for (const QPointF &p : points) {
        // Points on an edge, outside the rect or at the y of the last cut are skipped, so they add
        // no empty rows. This too needs sorted points.
        if (p.x() > top && p.x() < rect.bottom()) {
            out.append(QRectF(QPointF(rect.left(), top), QPointF(rect.right(), p.x())));
            top = p.x();
        }
    }
    // Adds the rest of the rect, so there is at least one row even without points.
    out.append(QRectF(QPointF(rect.left(), top), rect.bottomRight()));
    return out;
}

// The rect less the core (a rect inside it): the bands above and below it across the whole
// width, and those to either side of it; all of the rect without a core.
QList<QRectF> aroundCore(const QRectF &rect, const QRectF &core)
{
    if (core.isEmpty() || !rect.contains(core))
        return {rect};
    QList<QRectF> out;
    // Drops bands without area, as when the core touches an edge. A core equal to the rect leaves
    // an empty list.
    const auto add = [&](qreal l, qreal t, qreal r, qreal b) {
        if (r > l && b > t)
            out.append(QRectF(QPointF(l, t), QPointF(r, b)));
    };
    add(rect.left(), rect.top(), rect.right(), core.top());
    add(rect.left(), core.bottom(), rect.right(), rect.bottom());
    add(rect.left(), core.top(), core.left(), core.bottom());
    add(core.right(), core.top(), rect.right(), core.bottom());
    return out;
}

// premultiplied, 0..1
struct Premultiplied {
    float r = 0, g = 0, b = 0, a = 0;
    static Premultiplied of(const QColor &c, float alpha = 1.f)
    {
        // The extra alpha scales the colour channels as well, which keeps the result
        // premultiplied.
        const float a = float(c.alphaF()) * alpha;
        return {float(c.redF()) * a, float(c.greenF()) * a, float(c.blueF()) * a, a};
    }
    // this over what is beneath
    Premultiplied over(const Premultiplied &beneath) const
    {
        // Half-transparent white (0.5 in all four) over opaque black gives 0.5, 0.5, 0.5 and an
        // alpha of 1.
        const float k = 1.f - a;
        return {r + beneath.r * k, g + beneath.g * k, b + beneath.b * k, a + beneath.a * k};
    }
};

// a colour channel of 0..1 as a byte
unsigned char unitByte(float f)
{
    // Adding a half rounds to the nearest byte, so 0.5 becomes 128; the clamp keeps small
    // overshoots from wrapping round.
    return static_cast<unsigned char>(std::clamp(f, 0.f, 1.f) * 255.f + 0.5f);
}

// What a halo's corners carry: the rounded rectangle (corners clamped to fit), its points
// (y, alpha) by y and its premultiplied colour.
class HaloShape {
public:
    // A radius above half the shorter side is cut to it: 50 on an 80 x 40 halo becomes 20. The
    // colour is worked out once here, as it is the same at each corner.
    HaloShape(const QRectF &rect, qreal radius, const QList<QPointF> &points, const QColor &color)
        : m_centre(rect.center()),
          m_halfWidth(float(rect.width() / 2)),
          m_halfHeight(float(rect.height() / 2)),
          m_radius(float(std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2))),
          m_points(points)
    {
        const Premultiplied c = Premultiplied::of(color);
        m_rgba = {unitByte(c.r), unitByte(c.g), unitByte(c.b), unitByte(c.a)};
    }
    // The point may lie outside the halo; its offset is then simply larger than the half size,
    // which tells the shader so.
    HaloAt at(QPointF p) const
    {
        return {float(p.x() - m_centre.x()), float(p.y() - m_centre.y()), m_halfWidth, m_halfHeight, m_radius,
                haloAlphaAt(m_points, p.y()), m_rgba[0], m_rgba[1], m_rgba[2], m_rgba[3]};
    }

private:
    QPointF m_centre;
    float m_halfWidth, m_halfHeight, m_radius;
    // A reference, not a copy: the list must outlive the shape and stay unchanged while at() is
    // called.
    const QList<QPointF> &m_points;
    std::array<unsigned char, 4> m_rgba{};
};

// The core's plain colours under the halo: a strip down it with a row of two points at its top
// and bottom and at each of the halo's points between, which the fill runs straight between as
// the halo's alpha does.
class CoreNode final : public QSGGeometryNode {
public:
    CoreNode() : m_geometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0)
    {
        m_geometry.setDrawingMode(QSGGeometry::DrawTriangles);
        setGeometry(&m_geometry);
        setMaterial(&m_material);
    }
    // Works out the colours and keeps them, then hands over to show with the last visibility, so
    // placing a hidden core does not reveal it.
    void place(const QRectF &core, const Premultiplied &under, const QColor &tint, const QList<QPointF> &halo)
    {
        const QList<QRectF> rows = cutAtPoints(core, halo);
        m_vertices.resize(std::size_t(rows.size()) * 4);
        QSGGeometry::ColoredPoint2D *v = m_vertices.data();
        // Halo over layers is a linear function of the halo's alpha, so blending the corner
        // colours across a row gives the same result, up to byte rounding, as composing at each
        // pixel.
        const auto put = [&](QSGGeometry::ColoredPoint2D &out, QPointF p) {
            const Premultiplied c = Premultiplied::of(tint, haloAlphaAt(halo, p.y())).over(under);
            out.set(float(p.x()), float(p.y()), unitByte(c.r), unitByte(c.g), unitByte(c.b), unitByte(c.a));
        };
        int i = 0;
        for (const QRectF &row : rows)
            for (const QPointF corner : quadCorners(row))
                put(v[i++], corner);
        show(m_shown);
    }
    // drawn only with the pictures around it
    void show(bool shown)
    {
        m_shown = shown;
        allocateQuads(m_geometry, shown ? int(m_vertices.size() / 4) : 0);
        if (shown)
            std::copy(m_vertices.begin(), m_vertices.end(), m_geometry.vertexDataAsColoredPoint2D());
        m_geometry.markVertexDataDirty();
        markDirty(DirtyGeometry);
    }

private:
    QSGGeometry m_geometry;
    QSGVertexColorMaterial m_material;
    std::vector<QSGGeometry::ColoredPoint2D> m_vertices;
    bool m_shown = true;
};

// Draws the picture and halo around the core in one pass. It also governs its child core node's
// visibility, so that a missing picture does not leave a core standing alone.
class HaloRingNode final : public QSGGeometryNode {
public:
    HaloRingNode() : m_geometry(haloAttributes(), 0)
    {
        setFlag(UsePreprocess);
        m_geometry.setDrawingMode(QSGGeometry::DrawTriangles);
        setGeometry(&m_geometry);
        setMaterial(&m_material);
    }
    QPointer<QSGTextureProvider> provider;
    QRectF rect;
    QRectF halo;
    qreal haloRadius = 0;
    // by y
    QList<QPointF> haloPoints;
    // Put into the vertices, so a change shows only after update().
    QColor tint;
    // drawn by coreNode, none when empty
    QRectF core;
    // A child of this node, which owns it; this pointer is for reaching it and must be cleared if
    // the child is deleted.
    CoreNode *coreNode = nullptr;

    // false: the picture is missing, and nothing is drawn
    bool update()
    {
        QSGTexture *t = provider ? provider->texture() : nullptr;
        m_material.texture = t;
        QList<QRectF> pieces;
        if (t) {
            // The core is taken out first and each band is then cut at the halo's points, so alpha
            // runs straight down each quad.
            for (const QRectF &piece : aroundCore(rect, core))
                pieces += cutAtPoints(piece, haloPoints);
        }
        // Without a texture this allocates nothing, which clears what the last frame drew.
        allocateQuads(m_geometry, int(pieces.size()));
        if (t) {
            t->setFiltering(QSGTexture::Linear);
            // Texture points are taken relative to the whole rect, not the piece, so the bands
            // line up as parts of one picture. The divisions need a rect with a size, which
            // updatePaintNode checks before it makes the node.
            const QRectF sub = t->normalizedTextureSubRect();
            const HaloShape shape(halo, haloRadius, haloPoints, tint);
            auto *v = static_cast<HaloVertex *>(m_geometry.vertexData());
            int i = 0;
            for (const QRectF &p : pieces) {
                for (const QPointF corner : quadCorners(p))
                    v[i++] = {float(corner.x()), float(corner.y()),
                              float(sub.left() + (corner.x() - rect.left()) / rect.width() * sub.width()),
                              float(sub.top() + (corner.y() - rect.top()) / rect.height() * sub.height()), shape.at(corner)};
            }
        }
        m_geometry.markVertexDataDirty();
        markDirty(DirtyMaterial | DirtyGeometry);
        if (coreNode)
            coreNode->show(t != nullptr);
        return t != nullptr;
    }
    void preprocess() override
    {
        QSGTexture *t = provider ? provider->texture() : nullptr;
        // Vertices are rebuilt only when the texture object changes; new content in the same
        // texture needs just the update below.
        if (t != m_material.texture)
            update();
        if (auto *dynamic = qobject_cast<QSGDynamicTexture *>(t))
            dynamic->updateTexture();
    }

private:
    QSGGeometry m_geometry;
    HaloMaterial m_material;
};

} // namespace

LiveTilePicture::LiveTilePicture(QQuickItem *parent) : QQuickItem(parent)
{
    // Without this flag the scene graph never calls updatePaintNode.
    setFlag(ItemHasContents);
}

void LiveTilePicture::setTint(const QColor &tint)
{
    assign(m_tint, tint, &LiveTilePicture::tintChanged);
}

void LiveTilePicture::setTintFrom(LiveLogoTint *tint)
{
    follow(m_tintFrom, m_tintWatch, tint, &LiveTilePicture::tintChanged);
}

void LiveTilePicture::setTintFromRim(bool rim)
{
    assign(m_tintFromRim, rim, &LiveTilePicture::tintChanged);
}

void LiveTilePicture::setUntinted(const QColor &color)
{
    assign(m_untinted, color, &LiveTilePicture::tintChanged);
}

void LiveTilePicture::setHaloTintFrom(LiveLogoTint *tint)
{
    follow(m_haloTintFrom, m_haloTintWatch, tint, &LiveTilePicture::haloChanged);
}

// Shared by the picture's and the halo's tint. The old connection is dropped first, or the former
// logo would go on causing redraws. A change within the followed tint redraws the item but does
// not emit the property's signal, which is for a new object.
void LiveTilePicture::follow(QPointer<LiveLogoTint> &field, QMetaObject::Connection &watch, LiveLogoTint *tint,
                             void (LiveTilePicture::*changed)())
{
    if (field == tint)
        return;
    QObject::disconnect(watch);
    field = tint;
    if (tint)
        watch = connect(tint, &LiveLogoTint::tintChanged, this, [this] { update(); });
    Q_EMIT(this->*changed)();
    update();
}

// An invalid colour from here means untinted and makes updatePaintNode choose the plain node. A
// followed logo overrides the item's own tint even while it has none, as m_untinted is used then.
QColor LiveTilePicture::shownTint() const
{
    if (!m_tintFrom)
        return m_tint;
    if (!m_tintFrom->hasTint())
        return m_untinted;
    return m_tintFromRim ? m_tintFrom->rim() : m_tintFrom->tint();
}

void LiveTilePicture::setRim(qreal rim)
{
    assign(m_rim, rim, &LiveTilePicture::shapeChanged);
}

void LiveTilePicture::setRimCorner(qreal size)
{
    assign(m_rimCorner, size, &LiveTilePicture::shapeChanged);
}

void LiveTilePicture::setSource(QQuickItem *item)
{
    assign(m_source, item, &LiveTilePicture::sourceChanged);
}

// Runs while the GUI thread is blocked, so the item's fields can be read directly. It may return
// another node than old, but must delete old when it does.
QSGNode *LiveTilePicture::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    QSGTextureProvider *provider = m_textureWatch.follow(this, m_source);
    QSGTexture *texture = provider ? provider->texture() : nullptr;
    if (!texture || width() <= 0 || height() <= 0) {
        delete old;
        return nullptr;
    }
    const bool haloed = !m_halo.isEmpty();
    // A core reaching outside the item is ignored as a whole, not clipped, and the picture is then
    // drawn everywhere.
    const QRectF core = haloed && boundingRect().contains(m_core) ? m_core : QRectF();
    if (haloed && !m_ringDrawn) {
        // the core alone, drawn while the picture is there, as the ring drawn apart is
        if (!m_coreDrawn || core.isEmpty()) {
            delete old;
            return nullptr;
        }
        // The old node may be of another kind if the properties changed since the last frame; the
        // cast yields null then, and also when there was no node.
        auto *node = dynamic_cast<CoreNode *>(old);
        if (!node) {
            delete old;
            node = new CoreNode;
        }
        placeCore(node, core);
        return node;
    }
    if (haloed) {
        auto *node = dynamic_cast<HaloRingNode *>(old);
        if (!node) {
            delete old;
            node = new HaloRingNode;
        }
        node->provider = provider;
        node->rect = boundingRect();
        node->halo = m_halo;
        node->haloRadius = m_haloRadius;
        node->haloPoints = m_haloPoints;
        node->tint = shownHaloTint();
        // Set even if this item does not draw the core: the ring still leaves the hole for the
        // item that does.
        node->core = core;
        if (core.isEmpty() || !m_coreDrawn) {
            // Deleting a node takes it out of its parent, and the exchange leaves no dangling
            // pointer for update() to call.
            delete std::exchange(node->coreNode, nullptr);
        } else {
            if (!node->coreNode) {
                node->coreNode = new CoreNode;
                node->appendChildNode(node->coreNode);
            }
            // Must come before update(), which shows or hides the core by whether the texture is
            // there.
            placeCore(node->coreNode, core);
        }
        node->update();
        return node;
    }
    const QColor tint = shownTint();
    const bool tinted = tint.isValid();
    auto *node = dynamic_cast<PictureNode *>(old);
    // A tinted node and a plain one have different materials and vertex layouts, so a tint
    // appearing or going needs a new node, while a change of colour does not.
    if (node && (dynamic_cast<TintedPictureNode *>(node) != nullptr) != tinted) {
        delete node;
        node = nullptr;
    } else if (!node) {
        // Here old is a halo or core node, or null. The branches are exclusive because in the one
        // above node is old itself, already deleted.
        delete old;
    }
    if (!node)
        node = tinted ? static_cast<PictureNode *>(new TintedPictureNode) : new PlainPictureNode;
    node->provider = provider;
    node->rect = boundingRect();
    node->tint = tint;
    node->rim = m_rim;
    node->rimCorner = m_rimCorner;
    // Last, since it builds the vertices from the fields set above.
    node->setTexture(texture);
    return node;
}

void LiveTilePicture::placeCore(QSGNode *node, const QRectF &core) const
{
    // Starts transparent and lays each colour over the result so far, so the first layer is the
    // bottom one. Without layers, just the halo's tint is left.
    Premultiplied under;
    for (const QVariant &layer : m_coreLayers)
        under = Premultiplied::of(layer.value<QColor>()).over(under);
    // The caller must pass a CoreNode, as the cast is unchecked; the header can name only QSGNode
    // because the class is local to this file.
    static_cast<CoreNode *>(node)->place(core, under, shownHaloTint(), m_haloPoints);
}

void LiveTilePicture::setRingDrawn(bool drawn)
{
    assign(m_ringDrawn, drawn, &LiveTilePicture::haloChanged);
}

void LiveTilePicture::setCoreDrawn(bool drawn)
{
    assign(m_coreDrawn, drawn, &LiveTilePicture::haloChanged);
}

void LiveTilePicture::setHalo(const QRectF &rect)
{
    assign(m_halo, rect, &LiveTilePicture::haloChanged);
}

void LiveTilePicture::setHaloRadius(qreal radius)
{
    assign(m_haloRadius, radius, &LiveTilePicture::haloChanged);
}

// Not done through assign, because the sorted points have to be rebuilt before the signal and the
// redraw. An entry that does not convert to a point counts as (0, 0).
void LiveTilePicture::setHaloStops(const QVariantList &points)
{
    if (m_haloStops == points)
        return;
    m_haloStops = points;
    m_haloPoints.clear();
    for (const QVariant &point : points)
        m_haloPoints.append(point.toPointF());
    std::sort(m_haloPoints.begin(), m_haloPoints.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
    Q_EMIT haloChanged();
    update();
}

void LiveTilePicture::setHaloTint(const QColor &tint)
{
    assign(m_haloTint, tint, &LiveTilePicture::haloChanged);
}

void LiveTilePicture::setHaloOpacity(qreal opacity)
{
    assign(m_haloOpacity, opacity, &LiveTilePicture::haloChanged);
}

// A tint alpha of 0.8 at an opacity of 0.5 gives 0.4; the alpha from the halo's points is applied
// on top of that in the nodes. A followed logo takes precedence over m_haloTint.
QColor LiveTilePicture::shownHaloTint() const
{
    const QColor tint = m_haloTintFrom ? m_haloTintFrom->tint() : m_haloTint;
    QColor shown = tint.isValid() ? tint.toRgb() : QColor(Qt::black);
    if (m_haloOpacity != 1)
        shown.setAlphaF(float(shown.alphaF() * m_haloOpacity));
    return shown;
}

void LiveTilePicture::setCore(const QRectF &rect)
{
    assign(m_core, rect, &LiveTilePicture::haloChanged);
}

void LiveTilePicture::setCoreLayers(const QVariantList &colors)
{
    assign(m_coreLayers, colors, &LiveTilePicture::haloChanged);
}

LiveTileHalo::LiveTileHalo(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void LiveTileHalo::setColor(const QColor &color)
{
    assignAndRedraw(this, m_color, color, &LiveTileHalo::haloChanged);
}

void LiveTileHalo::setRadius(qreal radius)
{
    assignAndRedraw(this, m_radius, radius, &LiveTileHalo::haloChanged);
}

void LiveTileHalo::setStops(const QVariantList &stops)
{
    assignAndRedraw(this, m_stops, stops, &LiveTileHalo::haloChanged);
}

void LiveTileHalo::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Moving the item changes just its transform, as the vertices are in its own coordinates; a
    // new size changes the outline and the points' positions.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode *LiveTileHalo::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // The default colour is transparent, so an item without a colour makes no node.
    if (width() <= 0 || height() <= 0 || m_color.alpha() == 0) {
        delete old;
        return nullptr;
    }
    // This item returns no other kind of node, so the cast needs no check.
    auto *node = static_cast<QSGGeometryNode *>(old);
    if (!node) {
        node = new QSGGeometryNode;
        auto *geometry = new QSGGeometry(haloFillAttributes(), 0);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setGeometry(geometry);
        // Geometry and material are allocated separately here, so the flags hand them to the node,
        // which frees them with itself.
        node->setFlag(QSGNode::OwnsGeometry);
        node->setMaterial(new HaloFillMaterial);
        node->setFlag(QSGNode::OwnsMaterial);
    }
    QList<QPointF> points;
    for (const QVariant &stop : m_stops) {
        const QVariantList pair = stop.toList();
        // Stops are fractions of the height: [0.25, 0.6] on an item 80 high becomes the point (20,
        // 0.6). Entries that are not pairs are left out.
        if (pair.size() == 2)
            points.append(QPointF(pair[0].toReal() * height(), pair[1].toReal()));
    }
    std::sort(points.begin(), points.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
    // the smoothed edge reaches half a pixel past the outline
    const QRectF halo = boundingRect();
    // The quads are grown by a pixel on each side to leave room for the edge, while the shape
    // below keeps the true outline. With stops at 0 and 1 on a height of 80, the rows are -1 to 0,
    // 0 to 80 and 80 to 81, the outer two with the end alphas.
    const QList<QRectF> rows = cutAtPoints(halo.adjusted(-1, -1, 1, 1), points);
    QSGGeometry *geometry = node->geometry();
    allocateQuads(*geometry, int(rows.size()));
    const HaloShape shape(halo, m_radius, points, m_color);
    auto *v = static_cast<HaloFillVertex *>(geometry->vertexData());
    int i = 0;
    for (const QRectF &row : rows) {
        for (const QPointF corner : quadCorners(row))
            v[i++] = {float(corner.x()), float(corner.y()), shape.at(corner)};
    }
    geometry->markVertexDataDirty();
    // Colour, radius and stops are in the vertices, so marking the geometry is enough; the
    // material never changes.
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}

} // namespace tavoro
