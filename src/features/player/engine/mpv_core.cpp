#include "mpv_core.h"

#include <mpv/client.h>
#include <mpv/render_gl.h>

#include <QMetaObject>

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

bool MpvCore::attachRenderer(GetProcAddress getProcAddress, void *getProcAddressCtx)
{
    bool created = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_shuttingDown || m_destroyed || !m_handle)
            return false;
        if (!m_renderContext) {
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
            created = true;
        }
        ++m_renderers;
    }
    if (created)
        QMetaObject::invokeMethod(m_notifier, [n = m_notifier] { Q_EMIT n->renderContextReady(); }, Qt::QueuedConnection);
    return true;
}

void MpvCore::detachRenderer()
{
    std::lock_guard lock(m_mutex);
    if (m_renderers > 0)
        --m_renderers;
    if (m_renderers == 0)
        freeRenderContextLocked();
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
    std::lock_guard lock(m_mutex);
    freeRenderContextLocked();
}

void MpvCore::freeRenderContextLocked()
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
    if (m_shuttingDown && !m_destroyed) {
        // finish on the GUI thread so the render thread never waits for libmpv to wind down
        QMetaObject::invokeMethod(m_notifier, [self = shared_from_this()] { self->destroyHandle(); },
                                  Qt::QueuedConnection);
    }
}

void MpvCore::shutdown()
{
    bool destroyNow = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_shuttingDown)
            return;
        m_shuttingDown = true;
        destroyNow = m_renderContext == nullptr;
    }
    if (destroyNow)
        destroyHandle();
    else
        Q_EMIT m_notifier->releaseRequested();
}

void MpvCore::destroyHandle()
{
    mpv_handle *handle = nullptr;
    {
        std::lock_guard lock(m_mutex);
        if (m_destroyed || m_renderContext)
            return;
        m_destroyed = true;
        handle = m_handle;
        m_handle = nullptr;
    }
    if (handle) {
        mpv_set_wakeup_callback(handle, nullptr, nullptr);
        mpv_terminate_destroy(handle);
    }
    Q_EMIT m_notifier->handleDestroyed();
}

} // namespace tavoro
