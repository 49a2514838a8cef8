// A point in the drawing order where what the window has drawn so far is handed to the renderer
// at once. A software renderer (llvmpipe) bins a frame's draws and rasterises them only when the
// frame is swapped; handed the costliest layers (a grid's glass under all its tiles) early, its
// threads fill them while the rest of the frame is still being sent, instead of after it.
#pragma once

#include <QQmlEngine>
#include <QQuickItem>

namespace tavoro {

class RenderFlushPoint : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit RenderFlushPoint(QQuickItem *parent = nullptr);

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
};

} // namespace tavoro
