// A still copy of another item's texture (a ShaderEffectSource's, a layer's): an ordinary texture,
// copied again each time the source draws anew, for pictures drawn once and shown many times.
// A software renderer (llvmpipe) keeps the scene that last drew into a texture and takes the
// texture for one still being drawn: each frame that read it waited there for all it had drawn
// before. A copy was never drawn into, and is only read.
#pragma once

#include "source_texture_watch.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

namespace tavoro {

class StillProvider;

class TextureStill : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // an item that provides a texture
    Q_PROPERTY(QQuickItem *source READ source WRITE setSource NOTIFY sourceChanged)

public:
    explicit TextureStill(QQuickItem *parent = nullptr);
    ~TextureStill() override;

    QQuickItem *source() const { return m_source; }
    void setSource(QQuickItem *item);

    bool isTextureProvider() const override { return true; }
    QSGTextureProvider *textureProvider() const override;

Q_SIGNALS:
    void sourceChanged();

private Q_SLOTS:
    // called by the window on the render thread as its scene graph goes
    void invalidateSceneGraph();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void releaseResources() override;

private:
    QPointer<QQuickItem> m_source;
    // made and used on the render thread
    mutable StillProvider *m_provider = nullptr;
    SourceTextureWatch m_watch;
};

} // namespace tavoro
