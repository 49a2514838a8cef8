#include "mpv_core.h"

#include "core/libmpv/libmpv_loader.h"

#include <mpv/client.h>
#include <mpv/render_gl.h>

#include <QFutureWatcher>
#include <QMetaObject>
#include <QQuickWindow>
#include <QRunnable>
#include <QThread>
#include <QTimer>

namespace tavoro {

namespace {

void mpvCoreWakeup(void *ctx)
{
    auto *notifier = static_cast<MpvCoreNotifier *>(ctx);
    QMetaObject::invokeMethod(notifier, [notifier] { Q_EMIT notifier->eventsPending(); }, Qt::QueuedConnection);
}

void mpvCoreRenderUpdate(void *ctx)
{
    auto *notifier = static_cast<MpvCoreNotifier *>(ctx);
    QMetaObject::invokeMethod(notifier, [notifier] { Q_EMIT notifier->frameReady(); }, Qt::QueuedConnection);
}

} // namespace

std::shared_ptr<MpvCore> MpvCore::create()
{
    mpv_handle *handle = mpv_create();
    if (!handle)
        return nullptr;
    return adopt(handle);
}

std::shared_ptr<MpvCore> MpvCore::adopt(mpv_handle *handle)
{
    std::shared_ptr<MpvCore> core(new MpvCore);
    core->m_handle = handle;
    core->m_notifier = new MpvCoreNotifier;
    mpv_set_wakeup_callback(handle, mpvCoreWakeup, core->m_notifier);
    return core;
}

MpvCore::~MpvCore()
{
    bool renderContextLeft = false;
    {
        std::lock_guard lock(m_mutex);
        renderContextLeft = m_renderContext != nullptr;
    }
    // a render context can only be freed with its GL context current; destroying the player
    // under it would be undefined, so both are left alone in that (unexpected) case
    if (m_handle && !renderContextLeft) {
        mpv_set_wakeup_callback(m_handle, nullptr, nullptr);
        mpv_terminate_destroy(m_handle);
        m_handle = nullptr;
    }
    // the notifier may still have queued calls; let its own thread delete it
    m_notifier->deleteLater();
}

bool MpvCore::destroyed() const
{
    std::lock_guard lock(m_mutex);
    return m_destroyed;
}

bool MpvCore::hasRenderContext() const
{
    std::lock_guard lock(m_mutex);
    return m_renderContext != nullptr;
}

bool MpvCore::attachRenderer(GetProcAddress getProcAddress, void *getProcAddressCtx, const QQuickWindow *window)
{
    bool created = false;
    bool otherWindow = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_shuttingDown || m_destroyed || !m_handle)
            return false;
        m_keepOnDetach = false;
        if (m_kept && window != m_keepForWindow) {
            // a kept render context belongs to its window's GL context: freed there first
            m_keptReleaseWanted = true;
            otherWindow = true;
        } else if (m_kept) {
            m_kept = false;
            m_keptReleaseWanted = false;
        }
        if (!otherWindow && !m_renderContext) {
            if (!createRenderContextLocked(getProcAddress, getProcAddressCtx))
                return false;
            created = true;
        }
        if (!otherWindow)
            ++m_renderers;
    }
    if (otherWindow) {
        QMetaObject::invokeMethod(m_notifier, [weak = weak_from_this()] {
            if (auto self = weak.lock())
                self->requestKeptRelease();
        }, Qt::QueuedConnection);
        return false;
    }
    if (created)
        QMetaObject::invokeMethod(m_notifier, [n = m_notifier] { Q_EMIT n->renderContextReady(); }, Qt::QueuedConnection);
    return true;
}

bool MpvCore::createRenderContextLocked(GetProcAddress getProcAddress, void *getProcAddressCtx)
{
    mpv_opengl_init_params glInit{getProcAddress, getProcAddressCtx};
    const char *apiType = MPV_RENDER_API_TYPE_OPENGL;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(apiType)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_create(&m_renderContext, m_handle, params) < 0) {
        m_renderContext = nullptr;
        return false;
    }
    mpv_render_context_set_update_callback(m_renderContext, mpvCoreRenderUpdate, m_notifier);
    return true;
}

void MpvCore::makeRenderContextAhead(GetProcAddress getProcAddress, void *getProcAddressCtx, QQuickWindow *window)
{
    QMetaObject::invokeMethod(m_notifier, [weak = weak_from_this(), getProcAddress, getProcAddressCtx, window = QPointer(window)] {
        auto self = weak.lock();
        if (!self)
            return;
        // run at once with the window's GL context current (a hidden window runs nothing)
        if (window && window->isExposed()) {
            window->scheduleRenderJob(QRunnable::create([weak, getProcAddress, getProcAddressCtx, window] {
                if (auto self = weak.lock(); self && window)
                    self->createKept(getProcAddress, getProcAddressCtx, window);
            }), QQuickWindow::NoStage);
        }
        // the view attaches at its next frame, to this context or to one of its own
        Q_EMIT self->m_notifier->frameReady();
    }, Qt::QueuedConnection);
}

void MpvCore::createKept(GetProcAddress getProcAddress, void *getProcAddressCtx, QQuickWindow *window)
{
    int kept = 0;
    bool watch = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_shuttingDown || m_destroyed || !m_handle || m_renderContext)
            return;
        if (!createRenderContextLocked(getProcAddress, getProcAddressCtx))
            return;
        m_kept = true;
        m_keptReleaseWanted = false;
        kept = ++m_keptCount;
        watch = keepForLocked(window);
    }
    if (watch)
        watchKeepingWindow(window);
    releaseKeptLater(kept);
    QMetaObject::invokeMethod(m_notifier, [n = m_notifier] { Q_EMIT n->renderContextReady(); }, Qt::QueuedConnection);
}

void MpvCore::releaseKeptLater(int kept)
{
    QMetaObject::invokeMethod(m_notifier, [weak = weak_from_this(), n = m_notifier, kept] {
        QTimer::singleShot(kKeptRenderContextLimitMs, n, [weak, kept] {
            auto self = weak.lock();
            if (self && self->keptCount() == kept)
                self->requestKeptRelease();
        });
    }, Qt::QueuedConnection);
}

void MpvCore::detachRenderer()
{
    bool endHandle = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_renderers > 0)
            --m_renderers;
        if (m_renderers > 0)
            return;
        if (m_renderContext && m_keepOnDetach && !m_shuttingDown) {
            m_keepOnDetach = false;
            m_kept = true;
            // no end and no next view in time: freed all the same
            releaseKeptLater(++m_keptCount);
            return;
        }
        endHandle = freeRenderContextLocked();
    }
    renderContextFreed(endHandle);
}

void MpvCore::viewLeaving(QQuickWindow *window)
{
    if (!window)
        return;
    {
        std::lock_guard lock(m_mutex);
        if (m_shuttingDown || !m_renderContext)
            return;
        m_keepOnDetach = true;
        if (!keepForLocked(window))
            return;
    }
    watchKeepingWindow(window);
}

bool MpvCore::keepForLocked(QQuickWindow *window)
{
    if (m_keepFor == window)
        return false;
    m_keepFor = window;
    m_keepForWindow = window;
    return true;
}

void MpvCore::watchKeepingWindow(QQuickWindow *window)
{
    // The window's GL context going takes a kept render context with it; a kept one whose
    // release waits (its window was not shown then) goes at the window's next frame.
    QObject::connect(window, &QQuickWindow::sceneGraphInvalidated, m_notifier, [weak = weak_from_this()] {
        if (auto self = weak.lock())
            self->releaseKept(true);
    }, Qt::DirectConnection);
    QObject::connect(window, &QQuickWindow::beforeSynchronizing, m_notifier, [weak = weak_from_this()] {
        if (auto self = weak.lock())
            self->releaseKept(false);
    }, Qt::DirectConnection);
}

bool MpvCore::renderContextKept() const
{
    std::lock_guard lock(m_mutex);
    return m_kept;
}

int MpvCore::keptCount() const
{
    std::lock_guard lock(m_mutex);
    return m_keptCount;
}

void MpvCore::requestKeptRelease()
{
    QQuickWindow *window = nullptr;
    {
        std::lock_guard lock(m_mutex);
        if (!m_kept)
            return;
        m_keptReleaseWanted = true;
        window = m_keepFor;
    }
    // without its window the kept context went with the window's GL context
    if (!window)
        return;
    if (window->isExposed()) {
        window->scheduleRenderJob(QRunnable::create([weak = weak_from_this()] {
            if (auto self = weak.lock())
                self->releaseKept(false);
        }), QQuickWindow::NoStage);
    }
    window->update();
}

void MpvCore::releaseKept(bool windowGoing)
{
    bool endHandle = false;
    {
        std::lock_guard lock(m_mutex);
        if (!m_kept || m_renderers > 0 || (!windowGoing && !m_keptReleaseWanted))
            return;
        endHandle = freeRenderContextLocked();
    }
    renderContextFreed(endHandle);
}

bool MpvCore::render(int fbo, int width, int height, bool flipY)
{
    std::lock_guard lock(m_mutex);
    if (!m_renderContext)
        return false;
    mpv_opengl_fbo target{fbo, width, height, 0};
    int flip = flipY ? 1 : 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &target},
        {MPV_RENDER_PARAM_FLIP_Y, &flip},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    return mpv_render_context_render(m_renderContext, params) >= 0;
}

bool MpvCore::pictureQueued() const
{
    std::lock_guard lock(m_mutex);
    if (!m_renderContext)
        return false;
    mpv_render_frame_info info{};
    if (mpv_render_context_get_info(m_renderContext, {MPV_RENDER_PARAM_NEXT_FRAME_INFO, &info}) < 0)
        return false;
    return (info.flags & MPV_RENDER_FRAME_INFO_PRESENT) && !(info.flags & MPV_RENDER_FRAME_INFO_REDRAW);
}

void MpvCore::requestProbeFrame(QSize size, int token)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_renderContext) {
            m_probeRequest = std::make_pair(size, token);
            token = 0;
        }
    }
    if (token != 0) {
        // nothing draws the picture: answer at once so the probe does not wait
        QMetaObject::invokeMethod(m_notifier, [n = m_notifier, token] { Q_EMIT n->probeFrame(QImage(), token); },
                                  Qt::QueuedConnection);
        return;
    }
    Q_EMIT m_notifier->frameReady();
}

std::optional<std::pair<QSize, int>> MpvCore::takeProbeRequest()
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_probeRequest, std::nullopt);
}

void MpvCore::releaseRenderContext()
{
    bool endHandle = false;
    {
        std::lock_guard lock(m_mutex);
        endHandle = freeRenderContextLocked();
    }
    renderContextFreed(endHandle);
}

bool MpvCore::freeRenderContextLocked()
{
    if (m_renderContext) {
        // A frame handed to a view that no longer draws keeps the video output waiting (up to
        // 200 ms) for it to be drawn, and the free below waits for that output: the frame is
        // taken as drawn first, without drawing or waiting for its time.
        int skip = 1;
        int block = 0;
        mpv_render_param taken[] = {
            {MPV_RENDER_PARAM_SKIP_RENDERING, &skip},
            {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        mpv_render_context_render(m_renderContext, taken);
        mpv_render_context_set_update_callback(m_renderContext, nullptr, nullptr);
        mpv_render_context_free(m_renderContext);
        m_renderContext = nullptr;
    }
    m_kept = false;
    m_keptReleaseWanted = false;
    return m_shuttingDown && !m_destroying;
}

void MpvCore::renderContextFreed(bool endHandle)
{
    if (!endHandle)
        return;
    if (QThread::currentThread() == m_notifier->thread()) {
        destroyHandle();
        return;
    }
    // finish on the GUI thread so the render thread never waits for libmpv to wind down
    QMetaObject::invokeMethod(m_notifier, [weak = weak_from_this()] {
        if (auto self = weak.lock())
            self->destroyHandle();
    }, Qt::QueuedConnection);
}

void MpvCore::shutdown(End end)
{
    bool destroyNow = false;
    bool kept = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_shuttingDown)
            return;
        m_shuttingDown = true;
        m_end = end;
        destroyNow = m_renderContext == nullptr;
        kept = m_kept;
        if (!destroyNow) {
            m_endingSelf = shared_from_this();
            m_endUnderWay = std::make_unique<libmpv::EndUnderWay>();
        }
    }
    if (destroyNow) {
        destroyHandle();
        return;
    }
    Q_EMIT m_notifier->releaseRequested();
    // no view is left to answer for a kept one
    if (kept)
        requestKeptRelease();
}

void MpvCore::destroyHandle()
{
    // whoever dropped the core while its render context went let it live until here
    std::shared_ptr<MpvCore> keep;
    mpv_handle *handle = nullptr;
    End end = End::here;
    {
        std::lock_guard lock(m_mutex);
        if (m_destroying || m_renderContext)
            return;
        m_destroying = true;
        handle = std::exchange(m_handle, nullptr);
        end = m_end;
        keep = std::move(m_endingSelf);
    }
    if (!handle) {
        handleGone();
        return;
    }
    mpv_set_wakeup_callback(handle, nullptr, nullptr);
    if (end == End::here) {
        mpv_terminate_destroy(handle);
        handleGone();
        return;
    }
    // libmpv's end waits for its playback thread, which may be in the middle of a read or a
    // decode: not on this thread. The report holds the core weakly (whoever waits for it holds
    // the core).
    auto *watcher = new QFutureWatcher<void>(m_notifier);
    QObject::connect(watcher, &QFutureWatcherBase::finished, m_notifier, [weak = weak_from_this(), watcher] {
        watcher->deleteLater();
        if (auto self = weak.lock())
            self->handleGone();
    });
    watcher->setFuture(libmpv::endOffThread(handle));
}

void MpvCore::handleGone()
{
    std::unique_ptr<libmpv::EndUnderWay> ended;
    {
        std::lock_guard lock(m_mutex);
        m_destroyed = true;
        ended = std::move(m_endUnderWay);
    }
    Q_EMIT m_notifier->handleDestroyed();
}

} // namespace tavoro
