#include "live_tile_picture.h"

#include "shared/tex_color_material.h"

#include <QSGDynamicTexture>
#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>
#include <QSGTextureMaterial>
#include <QSGTextureProvider>
#include <QMatrix4x4>
#include <QSGMaterialShader>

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

// The rect less the core (a rect inside it): the bands above and below it across the whole
// width, and those to either side of it; all of the rect without a core.
QList<QRectF> aroundCore(const QRectF &rect, const QRectF &core)
{
    if (core.isEmpty() || !rect.contains(core))
        return {rect};
    QList<QRectF> out;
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
        const float a = float(c.alphaF()) * alpha;
        return {float(c.redF()) * a, float(c.greenF()) * a, float(c.blueF()) * a, a};
    }
    // this over what is beneath
    Premultiplied over(const Premultiplied &beneath) const
    {
        const float k = 1.f - a;
        return {r + beneath.r * k, g + beneath.g * k, b + beneath.b * k, a + beneath.a * k};
    }
};

// The core's plain colours: a strip down it with a row of two points at its top and bottom and
// at each of the overlay's points between, which the fill runs straight between as the
// overlay's alpha does.
class CoreNode final : public QSGGeometryNode {
public:
    CoreNode() : m_geometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0)
    {
        m_geometry.setDrawingMode(QSGGeometry::DrawTriangles);
        setGeometry(&m_geometry);
        setMaterial(&m_material);
    }
    void place(const QRectF &core, const Premultiplied &under, const QColor &tint, const QList<QPointF> &overlay)
    {
        QList<qreal> rows{core.top()};
        for (const QPointF &p : overlay)
            if (p.x() > core.top() && p.x() < core.bottom())
                rows.append(p.x());
        rows.append(core.bottom());
        const auto alphaAt = [&](qreal y) -> float {
            if (overlay.isEmpty())
                return 0.f;
            if (y <= overlay.first().x())
                return float(overlay.first().y());
            for (qsizetype i = 1; i < overlay.size(); ++i) {
                const QPointF a = overlay[i - 1], b = overlay[i];
                if (y <= b.x())
                    return float(b.x() > a.x() ? a.y() + (b.y() - a.y()) * (y - a.x()) / (b.x() - a.x()) : b.y());
            }
            return float(overlay.last().y());
        };
        m_vertices.resize(std::size_t(rows.size() - 1) * 6);
        QSGGeometry::ColoredPoint2D *v = m_vertices.data();
        const auto put = [&](QSGGeometry::ColoredPoint2D &out, qreal x, qreal y) {
            const Premultiplied c = Premultiplied::of(tint, alphaAt(y)).over(under);
            const auto byte = [](float f) { return static_cast<uchar>(std::clamp(f, 0.f, 1.f) * 255.f + 0.5f); };
            out.set(float(x), float(y), byte(c.r), byte(c.g), byte(c.b), byte(c.a));
        };
        int i = 0;
        for (qsizetype k = 1; k < rows.size(); ++k) {
            const qreal t = rows[k - 1], b = rows[k];
            // two triangles: top left, bottom left, top right; top right, bottom left, bottom right
            put(v[i++], core.left(), t);
            put(v[i++], core.left(), b);
            put(v[i++], core.right(), t);
            put(v[i++], core.right(), t);
            put(v[i++], core.left(), b);
            put(v[i++], core.right(), b);
        }
        show(m_shown);
    }
    // drawn only with the pictures around it
    void show(bool shown)
    {
        m_shown = shown;
        m_geometry.allocate(shown ? int(m_vertices.size()) : 0);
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

class OverPictureNode final : public QSGGeometryNode {
public:
    OverPictureNode() : m_geometry(overAttributes(), 0)
    {
        setFlag(UsePreprocess);
        m_geometry.setDrawingMode(QSGGeometry::DrawTriangles);
        setGeometry(&m_geometry);
        setMaterial(&m_material);
    }
    QPointer<QSGTextureProvider> under;
    QPointer<QSGTextureProvider> over;
    QRectF rect;
    QRectF overRect;
    QColor tint;
    // drawn by the child (CoreNode), none when empty
    QRectF core;

    // false: a texture is missing, and nothing is drawn
    bool update()
    {
        QSGTexture *u = under ? under->texture() : nullptr;
        QSGTexture *o = over ? over->texture() : nullptr;
        m_material.under = u;
        m_material.over = o;
        const QList<QRectF> pieces = aroundCore(rect, core);
        m_geometry.allocate(u && o ? int(pieces.size()) * 6 : 0);
        if (u && o) {
            u->setFiltering(QSGTexture::Linear);
            o->setFiltering(QSGTexture::Linear);
            const QRectF us = u->normalizedTextureSubRect(), os = o->normalizedTextureSubRect();
            const float a = float(tint.alphaF());
            auto *v = static_cast<OverVertex *>(m_geometry.vertexData());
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
            int i = 0;
            for (const QRectF &p : pieces)
                for (const QPointF corner : {p.topLeft(), p.bottomLeft(), p.topRight(), p.topRight(), p.bottomLeft(), p.bottomRight()})
                    put(v[i++], corner);
        }
        m_geometry.markVertexDataDirty();
        markDirty(DirtyMaterial | DirtyGeometry);
        if (auto *coreNode = static_cast<CoreNode *>(firstChild()))
            coreNode->show(u && o);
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

void LiveTilePicture::setOverlayTintFrom(LiveLogoTint *tint)
{
    follow(m_overlayTintFrom, m_overlayTintWatch, tint, &LiveTilePicture::overlayChanged);
}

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

QSGNode *LiveTilePicture::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    QSGTextureProvider *provider = m_textureWatch.follow(this, m_source);
    QSGTexture *texture = provider ? provider->texture() : nullptr;
    QSGTextureProvider *overProvider = m_overlayWatch.follow(this, m_overlay);
    if (!texture || width() <= 0 || height() <= 0 || (m_overlay && (!overProvider || !overProvider->texture()))) {
        delete old;
        return nullptr;
    }
    if (m_overlay && !m_ringDrawn) {
        // the core alone, drawn while both pictures are there, as the ring drawn apart is
        const QRectF core = boundingRect().contains(m_core) ? m_core : QRectF();
        if (!m_coreDrawn || core.isEmpty()) {
            delete old;
            return nullptr;
        }
        auto *node = dynamic_cast<CoreNode *>(old);
        if (!node) {
            delete old;
            node = new CoreNode;
        }
        placeCore(node, core, shownOverlayTint());
        return node;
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
        node->tint = shownOverlayTint();
        node->core = boundingRect().contains(m_core) ? m_core : QRectF();
        node->update();
        auto *core = static_cast<CoreNode *>(node->firstChild());
        if (node->core.isEmpty() || !m_coreDrawn) {
            delete core;
        } else {
            if (!core) {
                core = new CoreNode;
                node->appendChildNode(core);
            }
            placeCore(core, node->core, node->tint);
        }
        return node;
    }
    const QColor tint = shownTint();
    const bool tinted = tint.isValid();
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
    node->tint = tint;
    node->rim = m_rim;
    node->rimCorner = m_rimCorner;
    node->setTexture(texture);
    return node;
}

void LiveTilePicture::placeCore(QSGNode *node, const QRectF &core, const QColor &tint) const
{
    Premultiplied under;
    for (const QVariant &layer : m_coreLayers)
        under = Premultiplied::of(layer.value<QColor>()).over(under);
    QList<QPointF> overlay;
    for (const QVariant &point : m_coreOverlay)
        overlay.append(point.toPointF());
    std::sort(overlay.begin(), overlay.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
    auto *coreNode = static_cast<CoreNode *>(node);
    coreNode->place(core, under, tint, overlay);
}

void LiveTilePicture::setRingDrawn(bool drawn)
{
    assign(m_ringDrawn, drawn, &LiveTilePicture::overlayChanged);
}

void LiveTilePicture::setCoreDrawn(bool drawn)
{
    assign(m_coreDrawn, drawn, &LiveTilePicture::overlayChanged);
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

void LiveTilePicture::setOverlayOpacity(qreal opacity)
{
    assign(m_overlayOpacity, opacity, &LiveTilePicture::overlayChanged);
}

QColor LiveTilePicture::shownOverlayTint() const
{
    const QColor tint = m_overlayTintFrom ? m_overlayTintFrom->tint() : m_overlayTint;
    QColor shown = tint.isValid() ? tint.toRgb() : QColor(Qt::black);
    if (m_overlayOpacity != 1)
        shown.setAlphaF(float(shown.alphaF() * m_overlayOpacity));
    return shown;
}

void LiveTilePicture::setCore(const QRectF &rect)
{
    assign(m_core, rect, &LiveTilePicture::overlayChanged);
}

void LiveTilePicture::setCoreLayers(const QVariantList &colors)
{
    assign(m_coreLayers, colors, &LiveTilePicture::overlayChanged);
}

void LiveTilePicture::setCoreOverlay(const QVariantList &points)
{
    assign(m_coreOverlay, points, &LiveTilePicture::overlayChanged);
}

} // namespace tavoro
