#include "live_tile_picture.h"

#include "shared/tex_color_material.h"

#include <QSGDynamicTexture>
#include <QSGGeometryNode>
#include <QSGTextureMaterial>
#include <QSGTextureProvider>

#include <utility>

namespace tavoro {
namespace {

// An effect source renders its texture only when a consumer asks before the frame, and a source
// that renders again at another size replaces its texture: both are asked of the provider before
// each frame, so the node never draws with a texture that has gone.
class PictureNode : public QSGGeometryNode {
public:
    explicit PictureNode(const QSGGeometry::AttributeSet &attributes) : m_geometry(attributes, 4)
    {
        setFlag(UsePreprocess);
        setGeometry(&m_geometry);
        m_geometry.setDrawingMode(QSGGeometry::DrawTriangleStrip);
    }
    QPointer<QSGTextureProvider> provider;
    QRectF rect;
    QColor tint;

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
    // the quad over rect, showing the texture's part sub
    virtual void place(const QRectF &sub) = 0;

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
    void place(const QRectF &sub) override { QSGGeometry::updateTexturedRectGeometry(&m_geometry, rect, sub); }

private:
    QSGTextureMaterial m_material;
};

class TintedPictureNode final : public PictureNode {
public:
    TintedPictureNode() : PictureNode(texColorAttributes()) { setMaterial(&m_material); }

protected:
    QSGTexture *texture() const override { return m_material.texture(); }
    void useTexture(QSGTexture *texture) override { m_material.setTexture(texture); }
    void place(const QRectF &sub) override
    {
        auto *v = static_cast<TexColorVertex *>(m_geometry.vertexData());
        // the strip's order, as a textured rect's: top left, bottom left, top right, bottom right
        v[0].set(float(rect.left()), float(rect.top()), float(sub.left()), float(sub.top()), tint);
        v[1].set(float(rect.left()), float(rect.bottom()), float(sub.left()), float(sub.bottom()), tint);
        v[2].set(float(rect.right()), float(rect.top()), float(sub.right()), float(sub.top()), tint);
        v[3].set(float(rect.right()), float(rect.bottom()), float(sub.right()), float(sub.bottom()), tint);
        m_geometry.markVertexDataDirty();
    }

private:
    TexColorMaterial m_material;
};

} // namespace

LiveTilePicture::LiveTilePicture(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void LiveTilePicture::setTint(const QColor &tint)
{
    if (tint == m_tint)
        return;
    m_tint = tint;
    Q_EMIT tintChanged();
    update();
}

void LiveTilePicture::setSource(QQuickItem *item)
{
    if (item == m_source)
        return;
    m_source = item;
    Q_EMIT sourceChanged();
    update();
}

QSGNode *LiveTilePicture::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    QSGTextureProvider *provider = m_textureWatch.follow(this, m_source);
    QSGTexture *texture = provider ? provider->texture() : nullptr;
    if (!texture || width() <= 0 || height() <= 0) {
        delete old;
        return nullptr;
    }
    const bool tinted = m_tint.isValid();
    auto *node = static_cast<PictureNode *>(old);
    if (node && (dynamic_cast<TintedPictureNode *>(node) != nullptr) != tinted) {
        delete node;
        node = nullptr;
    }
    if (!node)
        node = tinted ? static_cast<PictureNode *>(new TintedPictureNode) : new PlainPictureNode;
    node->provider = provider;
    node->rect = boundingRect();
    node->tint = m_tint;
    node->setTexture(texture);
    return node;
}

} // namespace tavoro
