// A grid tile's shared picture of its resting surfaces, shown as a plain texture: one blended
// textured quad with the node's opacity, the cheapest fill a software renderer has.
#pragma once

#include "shared/source_texture_watch.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

namespace tavoro {

class LiveTilePicture : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // an item that provides a texture (a ShaderEffectSource, a layer)
    Q_PROPERTY(QQuickItem *source READ source WRITE setSource NOTIFY sourceChanged)

public:
    explicit LiveTilePicture(QQuickItem *parent = nullptr);

    QQuickItem *source() const { return m_source; }
    void setSource(QQuickItem *item);

Q_SIGNALS:
    void sourceChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    QPointer<QQuickItem> m_source;
    SourceTextureWatch m_textureWatch;
};

} // namespace tavoro
