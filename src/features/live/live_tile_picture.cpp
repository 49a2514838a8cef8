#include "live_tile_picture.h"

#include <QSGDynamicTexture>
#include <QSGGeometryNode>
#include <QSGTextureMaterial>
#include <QSGTextureProvider>

namespace tavoro {
namespace {

// An effect source renders its texture only when a consumer asks before the frame, and a source
// that renders again at another size replaces its texture: both are asked of the provider before
// each frame, so the node never draws with a texture that has gone.
class PictureNode : public QSGGeometryNode {
public:
    PictureNode() : m_geometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 4)
    {
        setFlag(UsePreprocess);
        setGeometry(&m_geometry);
        setMaterial(&m_material);
    }
    QPointer<QSGTextureProvider> provider;
    QRectF rect;

    void setTexture(QSGTexture *texture)
    {
        texture->setFiltering(QSGTexture::Linear);
        m_material.setTexture(texture);
        m_material.setFiltering(QSGTexture::Linear);
        QSGGeometry::updateTexturedRectGeometry(&m_geometry, rect, texture->normalizedTextureSubRect());
        markDirty(DirtyMaterial | DirtyGeometry);
    }
    void preprocess() override
    {
        QSGTexture *current = provider ? provider->texture() : nullptr;
        if (m_material.texture() != current) {
            if (current) {
                setTexture(current);
            } else {
                // nothing to draw until the item's next update
                m_material.setTexture(nullptr);
                QSGGeometry::updateTexturedRectGeometry(&m_geometry, QRectF(), QRectF());
                markDirty(DirtyMaterial | DirtyGeometry);
            }
        }
        if (auto *dynamic = qobject_cast<QSGDynamicTexture *>(current))
            dynamic->updateTexture();
    }

private:
    QSGGeometry m_geometry;
    QSGTextureMaterial m_material;
};

} // namespace

LiveTilePicture::LiveTilePicture(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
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
    auto *node = static_cast<PictureNode *>(old);
    if (!node)
        node = new PictureNode;
    node->provider = provider;
    node->rect = boundingRect();
    node->setTexture(texture);
    return node;
}

} // namespace tavoro
