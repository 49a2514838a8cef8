#include "live_tile_picture.h"

#include "shared/tex_color_material.h"

#include <QSGDynamicTexture>
#include <QSGGeometryNode>
#include <QSGTextureMaterial>
#include <QSGTextureProvider>
#include <QMatrix4x4>
#include <QSGMaterialShader>

#include <cstring>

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

QList<Piece> piecesOf(const QRectF &rect, const QRectF &sub, qreal rim, qreal corner)
{
    const auto texel = [&](qreal x, qreal y) {
        return QPointF(sub.left() + (rect.width() > 0 ? (x - rect.left()) / rect.width() : 0) * sub.width(),
                       sub.top() + (rect.height() > 0 ? (y - rect.top()) / rect.height() : 0) * sub.height());
    };
    const auto piece = [&](qreal x0, qreal y0, qreal x1, qreal y1) {
        return Piece{QRectF(QPointF(x0, y0), QPointF(x1, y1)), QRectF(texel(x0, y0), texel(x1, y1))};
    };
    if (rim <= 0 || rect.isEmpty())
        return {piece(rect.left(), rect.top(), rect.right(), rect.bottom())};
    const qreal c = std::clamp(std::max(corner, rim), 0.0, std::min(rect.width(), rect.height()) / 2);
    const qreal r = std::min(rim, c);
    const qreal l = rect.left(), t = rect.top(), rt = rect.right(), b = rect.bottom();
    return {piece(l, t, l + c, t + c),         piece(rt - c, t, rt, t + c),
            piece(l, b - c, l + c, b),         piece(rt - c, b - c, rt, b),
            piece(l + c, t, rt - c, t + r),    piece(l + c, b - r, rt - c, b),
            piece(l, t + c, l + r, b - c),     piece(rt - r, t + c, rt, b - c)};
}

// An effect source renders its texture only when a consumer asks before the frame, and a source
// that renders again at another size replaces its texture: both are asked of the provider before
// each frame, so the node never draws with a texture that has gone.
class PictureNode : public QSGGeometryNode {
public:
    explicit PictureNode(const QSGGeometry::AttributeSet &attributes) : m_geometry(attributes, 0)
    {
        setFlag(UsePreprocess);
        setGeometry(&m_geometry);
        m_geometry.setDrawingMode(QSGGeometry::DrawTriangles);
    }
    QPointer<QSGTextureProvider> provider;
    QRectF rect;
    QColor tint;
    qreal rim = 0;
    qreal rimCorner = 0;

    void setTexture(QSGTexture *texture)
    {
        texture->setFiltering(QSGTexture::Linear);
        useTexture(texture);
        place(texture->normalizedTextureSubRect());
        markDirty(DirtyMaterial | DirtyGeometry);
    }
    void preprocess() override
    {
        QSGTexture *current = provider ? provider->texture() : nullptr;
        if (texture() != current) {
            if (current) {
                setTexture(current);
            } else {
                // nothing to draw until the item's next update
                useTexture(nullptr);
                const QRectF kept = std::exchange(rect, QRectF());
                place(QRectF());
                rect = kept;
                markDirty(DirtyMaterial | DirtyGeometry);
            }
        }
        if (auto *dynamic = qobject_cast<QSGDynamicTexture *>(current))
            dynamic->updateTexture();
    }

protected:
    virtual QSGTexture *texture() const = 0;
    virtual void useTexture(QSGTexture *texture) = 0;
    // the pieces over rect, showing the texture's part sub
    void place(const QRectF &sub)
    {
        const QList<Piece> pieces = piecesOf(rect, sub, rim, rimCorner);
        m_geometry.allocate(int(pieces.size()) * 6);
        int i = 0;
        for (const Piece &p : pieces) {
            // two triangles: top left, bottom left, top right; top right, bottom left, bottom right
            const QPointF corners[] = {p.at.topLeft(), p.at.bottomLeft(), p.at.topRight(), p.at.topRight(), p.at.bottomLeft(), p.at.bottomRight()};
            const QPointF texels[] = {p.texture.topLeft(), p.texture.bottomLeft(), p.texture.topRight(),
                                      p.texture.topRight(), p.texture.bottomLeft(), p.texture.bottomRight()};
            for (int k = 0; k < 6; ++k, ++i)
                setVertex(i, corners[k], texels[k]);
        }
        m_geometry.markVertexDataDirty();
    }
    virtual void setVertex(int i, QPointF at, QPointF texel) = 0;

    QSGGeometry m_geometry;
};

class PlainPictureNode final : public PictureNode {
public:
    PlainPictureNode() : PictureNode(QSGGeometry::defaultAttributes_TexturedPoint2D()) { setMaterial(&m_material); }

protected:
    QSGTexture *texture() const override { return m_material.texture(); }
    void useTexture(QSGTexture *texture) override
    {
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

// The overlay's picture over the plain one in one draw: a quad over the item, each corner with
// its point in both textures and the overlay's tint.
struct OverVertex {
    float x, y;
    float u, v;
    float overU, overV;
    unsigned char r, g, b, a; // premultiplied
};

const QSGGeometry::AttributeSet &overAttributes()
{
    static const QSGGeometry::Attribute attributes[] = {
        QSGGeometry::Attribute::createWithAttributeType(0, 2, QSGGeometry::FloatType, QSGGeometry::PositionAttribute),
        QSGGeometry::Attribute::createWithAttributeType(1, 2, QSGGeometry::FloatType, QSGGeometry::TexCoordAttribute),
        QSGGeometry::Attribute::createWithAttributeType(2, 2, QSGGeometry::FloatType, QSGGeometry::TexCoord1Attribute),
        QSGGeometry::Attribute::createWithAttributeType(3, 4, QSGGeometry::UnsignedByteType, QSGGeometry::ColorAttribute),
    };
    static const QSGGeometry::AttributeSet set = {4, sizeof(OverVertex), attributes};
    return set;
}

class OverMaterial : public QSGMaterial {
public:
    OverMaterial() { setFlag(Blending); }
    QSGTexture *under = nullptr; // not owned
    QSGTexture *over = nullptr;  // not owned

    QSGMaterialType *type() const override
    {
        static QSGMaterialType type;
        return &type;
    }
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode) const override;
    int compare(const QSGMaterial *other) const override
    {
        const auto *o = static_cast<const OverMaterial *>(other);
        if (under != o->under)
            return under < o->under ? -1 : 1;
        if (over != o->over)
            return over < o->over ? -1 : 1;
        return 0;
    }
};

class OverShader : public QSGMaterialShader {
public:
    OverShader()
    {
        setShaderFileName(VertexStage, QStringLiteral(":/TavoroTV/Live/shaders/overpicture.vert.qsb"));
        setShaderFileName(FragmentStage, QStringLiteral(":/TavoroTV/Live/shaders/overpicture.frag.qsb"));
    }
    bool updateUniformData(RenderState &state, QSGMaterial *, QSGMaterial *) override
    {
        return updateMatrixAndOpacity(state);
    }
    void updateSampledImage(RenderState &state, int binding, QSGTexture **texture, QSGMaterial *material, QSGMaterial *) override
    {
        auto *m = static_cast<OverMaterial *>(material);
        QSGTexture *t = binding == 1 ? m->under : binding == 2 ? m->over : nullptr;
        if (t)
            t->commitTextureOperations(state.rhi(), state.resourceUpdateBatch());
        *texture = t;
    }
};

QSGMaterialShader *OverMaterial::createShader(QSGRendererInterface::RenderMode) const
{
    return new OverShader;
}

class OverPictureNode final : public QSGGeometryNode {
public:
    OverPictureNode() : m_geometry(overAttributes(), 4)
    {
        setFlag(UsePreprocess);
        m_geometry.setDrawingMode(QSGGeometry::DrawTriangleStrip);
        setGeometry(&m_geometry);
        setMaterial(&m_material);
    }
    QPointer<QSGTextureProvider> under;
    QPointer<QSGTextureProvider> over;
    QRectF rect;
    QRectF overRect;
    QColor tint;

    // false: a texture is missing, and nothing is drawn
    bool update()
    {
        QSGTexture *u = under ? under->texture() : nullptr;
        QSGTexture *o = over ? over->texture() : nullptr;
        m_material.under = u;
        m_material.over = o;
        auto *v = static_cast<OverVertex *>(m_geometry.vertexData());
        if (!u || !o) {
            std::memset(v, 0, sizeof(OverVertex) * 4);
        } else {
            u->setFiltering(QSGTexture::Linear);
            o->setFiltering(QSGTexture::Linear);
            const QRectF us = u->normalizedTextureSubRect(), os = o->normalizedTextureSubRect();
            const float a = float(tint.alphaF());
            const auto put = [&](OverVertex &out, QPointF p) {
                out.x = float(p.x());
                out.y = float(p.y());
                out.u = float(us.left() + (p.x() - rect.left()) / rect.width() * us.width());
                out.v = float(us.top() + (p.y() - rect.top()) / rect.height() * us.height());
                out.overU = float(os.left() + (p.x() - overRect.left()) / overRect.width() * os.width());
                out.overV = float(os.top() + (p.y() - overRect.top()) / overRect.height() * os.height());
                out.r = static_cast<unsigned char>(tint.redF() * a * 255.f + 0.5f);
                out.g = static_cast<unsigned char>(tint.greenF() * a * 255.f + 0.5f);
                out.b = static_cast<unsigned char>(tint.blueF() * a * 255.f + 0.5f);
                out.a = static_cast<unsigned char>(a * 255.f + 0.5f);
            };
            // a textured rect's strip: top left, bottom left, top right, bottom right
            put(v[0], rect.topLeft());
            put(v[1], rect.bottomLeft());
            put(v[2], rect.topRight());
            put(v[3], rect.bottomRight());
        }
        m_geometry.markVertexDataDirty();
        markDirty(DirtyMaterial | DirtyGeometry);
        return u && o;
    }
    void preprocess() override
    {
        QSGTexture *u = under ? under->texture() : nullptr;
        QSGTexture *o = over ? over->texture() : nullptr;
        if (u != m_material.under || o != m_material.over)
            update();
        for (QSGTexture *t : {u, o})
            if (auto *dynamic = qobject_cast<QSGDynamicTexture *>(t))
                dynamic->updateTexture();
    }

private:
    QSGGeometry m_geometry;
    OverMaterial m_material;
};

} // namespace

LiveTilePicture::LiveTilePicture(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void LiveTilePicture::setTint(const QColor &tint)
{
    assign(m_tint, tint, &LiveTilePicture::tintChanged);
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

QSGNode *LiveTilePicture::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    QSGTextureProvider *provider = m_textureWatch.follow(this, m_source);
    QSGTexture *texture = provider ? provider->texture() : nullptr;
    QSGTextureProvider *overProvider = m_overlayWatch.follow(this, m_overlay);
    if (!texture || width() <= 0 || height() <= 0 || (m_overlay && (!overProvider || !overProvider->texture()))) {
        delete old;
        return nullptr;
    }
    if (m_overlay) {
        auto *node = dynamic_cast<OverPictureNode *>(old);
        if (!node) {
            delete old;
            node = new OverPictureNode;
        }
        node->under = provider;
        node->over = overProvider;
        node->rect = boundingRect();
        node->overRect = m_overlayRect.isEmpty() ? boundingRect() : m_overlayRect;
        node->tint = m_overlayTint;
        node->update();
        return node;
    }
    const bool tinted = m_tint.isValid();
    auto *node = dynamic_cast<PictureNode *>(old);
    if (node && (dynamic_cast<TintedPictureNode *>(node) != nullptr) != tinted) {
        delete node;
        node = nullptr;
    } else if (!node) {
        delete old;
    }
    if (!node)
        node = tinted ? static_cast<PictureNode *>(new TintedPictureNode) : new PlainPictureNode;
    node->provider = provider;
    node->rect = boundingRect();
    node->tint = m_tint;
    node->rim = m_rim;
    node->rimCorner = m_rimCorner;
    node->setTexture(texture);
    return node;
}

void LiveTilePicture::setOverlay(QQuickItem *item)
{
    assign(m_overlay, item, &LiveTilePicture::overlayChanged);
}

void LiveTilePicture::setOverlayRect(const QRectF &rect)
{
    assign(m_overlayRect, rect, &LiveTilePicture::overlayChanged);
}

void LiveTilePicture::setOverlayTint(const QColor &tint)
{
    assign(m_overlayTint, tint, &LiveTilePicture::overlayChanged);
}

} // namespace tavoro
