// One libmpv handle and its OpenGL render context, shared by the engine (GUI thread) and the
// video views' renderers (scene-graph thread). The render context is created, used and freed
// on the scene-graph thread; the handle is destroyed only after the render context is gone.
#pragma once

#include <QImage>
#include <QObject>
#include <QSize>

#include <memory>
#include <mutex>
#include <optional>

struct mpv_handle;
struct mpv_render_context;

namespace tavoro {

// Lives on the GUI thread; libmpv's callbacks reach the GUI thread through its queued signals.
class MpvCoreNotifier : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void eventsPending();
    void frameReady();
    void renderContextReady();
    void releaseRequested();
    void handleDestroyed();
    // A downscaled copy of the current frame asked for with requestProbeFrame (null when no
    // view draws the picture).
    void probeFrame(const QImage &frame, int token);
};

class MpvCore : public std::enable_shared_from_this<MpvCore> {
public:
    using GetProcAddress = void *(*)(void *ctx, const char *name);

    // Nothing when libmpv refuses to create a player (for instance a non-C numeric locale).
    static std::shared_ptr<MpvCore> create();
    ~MpvCore();
    MpvCore(const MpvCore &) = delete;
    MpvCore &operator=(const MpvCore &) = delete;

    // GUI thread; null once destroyed.
    mpv_handle *handle() const { return m_handle; }
    MpvCoreNotifier *notifier() const { return m_notifier; }
    bool destroyed() const;
    bool hasRenderContext() const;

    // Scene-graph thread with the GL context current.
    bool attachRenderer(GetProcAddress getProcAddress, void *getProcAddressCtx);
    void detachRenderer();
    bool render(int fbo, int width, int height, bool flipY);
    // Frees the render context now (a view answering releaseRequested).
    void releaseRenderContext();

    // GUI thread: asks the drawing view for one frame of this size; probeFrame() answers.
    void requestProbeFrame(QSize size, int token);
    // Scene-graph thread: the pending request, taken once.
    std::optional<std::pair<QSize, int>> takeProbeRequest();

    // GUI thread: destroys the handle at once when no render context exists, otherwise asks the
    // views to free it and destroys the handle right after; handleDestroyed() follows either way.
    void shutdown();

private:
    MpvCore() = default;
    void freeRenderContextLocked();
    void destroyHandle();

    mpv_handle *m_handle{nullptr};
    MpvCoreNotifier *m_notifier{nullptr};
    mutable std::mutex m_mutex;
    mpv_render_context *m_renderContext{nullptr};
    int m_renderers{0};
    std::optional<std::pair<QSize, int>> m_probeRequest;
    bool m_shuttingDown{false};
    bool m_destroyed{false};
};

} // namespace tavoro
