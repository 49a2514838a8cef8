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

namespace libmpv {
class EndUnderWay;
}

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
    // The core of a player made elsewhere (GUI thread; never null).
    static std::shared_ptr<MpvCore> adopt(mpv_handle *handle);
    ~MpvCore();
    MpvCore(const MpvCore &) = delete;
    MpvCore &operator=(const MpvCore &) = delete;

    // GUI thread; null once destroyed.
    mpv_handle *handle() const { return m_handle; }
    MpvCoreNotifier *notifier() const { return m_notifier; }
    bool destroyed() const;
    bool hasRenderContext() const;

    // Scene-graph thread with the GL context current. A render context kept for the player's
    // end is taken up by a view of the same window; a view of another one waits for it to go.
    bool attachRenderer(GetProcAddress getProcAddress, void *getProcAddressCtx, const QQuickWindow *window);
    // Scene-graph thread of a window drawn on the GUI thread: the render context is made in a
    // turn of the event loop of its own, kept for this window's next attach, rather than in a
    // frame already holding the UI thread. frameReady() follows, made or not.
    void makeRenderContextAhead(GetProcAddress getProcAddress, void *getProcAddressCtx, QQuickWindow *window);
    void detachRenderer();
    bool render(int fbo, int width, int height, bool flipY);
    // Scene-graph thread: a new picture (not a redraw of the last one) waits to be drawn.
    bool pictureQueued() const;
    // Frees the render context now (a view answering releaseRequested).
    void releaseRenderContext();

    // GUI thread: asks the drawing view for one frame of this size; probeFrame() answers.
    void requestProbeFrame(QSize size, int token);
    // Scene-graph thread: the pending request, taken once.
    std::optional<std::pair<QSize, int>> takeProbeRequest();

    // GUI thread: a view leaves this window while the player may still play. Freed then, the
    // render context would turn video off and wait for the video output, which may itself wait
    // (up to 200 ms) for a frame no view draws, on the thread that draws the window (the UI
    // thread on the basic render loop). It is kept for the player's end, which stops the file
    // first; without an end or a next view it is freed after kKeptRenderContextLimitMs.
    void viewLeaving(QQuickWindow *window);
    bool renderContextKept() const;
    static constexpr int kKeptRenderContextLimitMs = 1000;

    // Where the handle is ended: on the calling thread, or on a thread of its own for a caller
    // that waits in the event loop for handleDestroyed().
    enum class End { here, offThread };
    // GUI thread: destroys the handle at once when no render context exists, otherwise asks the
    // views to free it and destroys the handle right after; handleDestroyed() follows either way
    // (on the GUI thread, once the handle is gone).
    void shutdown(End end = End::here);

private:
    MpvCore() = default;
    // true when the render context went and the handle is now to be ended
    bool freeRenderContextLocked();
    void renderContextFreed(bool endHandle);
    void destroyHandle();
    void handleGone();
    // Scene-graph thread of the kept context's window: frees it once its release is wanted, or
    // at once when the window's GL context goes.
    void releaseKept(bool windowGoing);
    // GUI thread: the kept context is to be freed at its window's next chance.
    void requestKeptRelease();
    // With the GL context of the window current: a render context kept for it.
    void createKept(GetProcAddress getProcAddress, void *getProcAddressCtx, QQuickWindow *window);
    bool createRenderContextLocked(GetProcAddress getProcAddress, void *getProcAddressCtx);
    // Under the lock: the window a kept context belongs to; true for a window not watched yet.
    bool keepForLocked(QQuickWindow *window);
    // The kept context goes with the window's GL context, or at its next frame once wanted.
    void watchKeepingWindow(QQuickWindow *window);
    // no view taking up the kept context in time: freed all the same
    void releaseKeptLater(int kept);
    int keptCount() const;

    mpv_handle *m_handle{nullptr};
    MpvCoreNotifier *m_notifier{nullptr};
    mutable std::mutex m_mutex;
    mpv_render_context *m_renderContext{nullptr};
    int m_renderers{0};
    std::optional<std::pair<QSize, int>> m_probeRequest;
    // the window a leaving view drew in (GUI thread), and the same for comparisons on the
    // scene-graph thread
    QPointer<QQuickWindow> m_keepFor;
    const QQuickWindow *m_keepForWindow{nullptr};
    bool m_keepOnDetach{false};
    bool m_kept{false};
    bool m_keptReleaseWanted{false};
    int m_keptCount{0};
    // From a shutdown that has to wait for the render context until the handle's end has begun,
    // the core holds itself: the calls queued meanwhile hold it weakly, as a queued call must
    // never end the core (at the exit Qt deletes the calls still queued under its own lock,
    // where the notifier's deleteLater would wait on it). The app's close waits for the end.
    std::shared_ptr<MpvCore> m_endingSelf;
    std::unique_ptr<libmpv::EndUnderWay> m_endUnderWay;
    End m_end{End::here};
    bool m_shuttingDown{false};
    bool m_destroying{false};
    bool m_destroyed{false};
};

} // namespace tavoro
