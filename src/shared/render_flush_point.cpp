#include "render_flush_point.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRenderNode>
#include <QSGRendererInterface>

namespace tavoro {
namespace {

class FlushNode final : public QSGRenderNode {
public:
    explicit FlushNode(QQuickWindow *window) : m_window(window) {}
    // draws nothing and changes no state
    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering | DepthAwareRendering; }
    QRectF rect() const override { return {}; }
    void render(const RenderState *) override
    {
        if (m_window->rendererInterface()->graphicsApi() != QSGRendererInterface::OpenGL)
            return;
        // the draws recorded before this point have been sent to GL before render() is called
        if (QOpenGLContext *context = QOpenGLContext::currentContext())
            context->functions()->glFlush();
    }

private:
    QQuickWindow *m_window;
};

} // namespace

RenderFlushPoint::RenderFlushPoint(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

QSGNode *RenderFlushPoint::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    return old ? old : new FlushNode(window());
}

} // namespace tavoro
