// One libmpv handle and its OpenGL render context, shared by the engine (GUI thread) and the
// video views' renderers (scene-graph thread). The render context is created, used and freed
// on the scene-graph thread; the handle is destroyed only after the render context is gone.
#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>

#include <memory>
#include <mutex>
#include <optional>

struct mpv_handle;
struct mpv_render_context;
class QQuickWindow;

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

    // Scene-graph thread with the GL context current; window is the renderer's.
    bool attachRenderer(GetProcAddress getProcAddress, void *getProcAddressCtx, const QQuickWindow *window);
    // The last renderer's going frees the render context, unless its view left with viewLeaving().
    void detachRenderer();
    bool render(int fbo, int width, int height, bool flipY);
    // Frees the render context now (a view answering releaseRequested).
    void releaseRenderContext();

    // GUI thread: a view in this window goes away. Should it be the last, its render context
    // is kept when its renderer goes, and freed on the window's render thread once the player
    // has stopped (at shutdown) or after kKeptRenderContextLimit without a next view: freed
    // while the picture still plays, libmpv would wait up to its 200 ms frame time-out for a
    // frame nobody draws, on the thread that renders the window (the UI thread on the basic loop).
    void viewLeaving(QQuickWindow *window);
    bool renderContextKept() const;
    static constexpr int kKeptRenderContextLimitMs = 1000;

    // GUI thread: asks the drawing view for one frame of this size; probeFrame() answers.
    void requestProbeFrame(QSize size, int token);
    // Scene-graph thread: the pending request, taken once.
    std::optional<std::pair<QSize, int>> takeProbeRequest();

    // GUI thread: destroys the handle (on a thread of its own) at once when no render context
    // exists, otherwise asks the views to free it and destroys the handle right after;
    // handleDestroyed() follows on the GUI thread either way, once the handle is gone.
    void shutdown();

private:
    MpvCore() = default;
    void freeRenderContextLocked();
    void destroyHandle();
    void handleGone();
    // GUI thread: frees a kept render context with the window's GL context current.
    void releaseKeptOnWindow();
    // Scene-graph thread: frees the render context if it is still kept and unused.
    void releaseKept();

    mpv_handle *m_handle{nullptr};
    QPointer<MpvCoreNotifier> m_notifier;
    mutable std::mutex m_mutex;
    mpv_render_context *m_renderContext{nullptr};
    int m_renderers{0};
    std::optional<std::pair<QSize, int>> m_probeRequest;
    // the window of the view that left last, and whether its render context is kept
    QPointer<QQuickWindow> m_keepFor;
    const QQuickWindow *m_keepForWindow{nullptr};
    bool m_keepOnDetach{false};
    bool m_kept{false};
    bool m_shuttingDown{false};
    bool m_destroying{false};
    bool m_destroyed{false};
};

} // namespace tavoro
