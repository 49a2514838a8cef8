// A grid tile's shared picture of its resting surfaces, shown as a plain texture: one blended
// textured quad with the node's opacity, the cheapest fill a software renderer has. Tinted, the
// picture's white takes the tint (its colour and alpha): tiles of other colours show one picture
// in one draw, as the tint rides on the quad's corners.
#pragma once

#include "shared/source_texture_watch.h"

#include <QColor>

#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

namespace tavoro {

class LiveTilePicture : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // an item that provides a texture (a ShaderEffectSource, a layer)
    Q_PROPERTY(QQuickItem *source READ source WRITE setSource NOTIFY sourceChanged)
    // unset: the picture as it is
    Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY tintChanged)

public:
    explicit LiveTilePicture(QQuickItem *parent = nullptr);

    QQuickItem *source() const { return m_source; }
    void setSource(QQuickItem *item);
    QColor tint() const { return m_tint; }
    void setTint(const QColor &tint);

Q_SIGNALS:
    void sourceChanged();
    void tintChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    QPointer<QQuickItem> m_source;
    QColor m_tint;
    SourceTextureWatch m_textureWatch;
};

} // namespace tavoro
