#include "mpv_video_item.h"

#include "mpv_core.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QQuickOpenGLUtils>
#include <QQuickWindow>
#include <QPointer>
#include <QRunnable>
#include <QThread>

#include <functional>

namespace tavoro {

namespace {

// A window-sized framebuffer is a few MB that the software rasteriser clears page by page: made
// in the frame that first shows the player, on a window drawn on the UI thread, it held that
// frame up to 7 ms longer. There the view's first frame gets a framebuffer of one pixel (nothing
// is drawn in it: the video comes frames later), its own is made between frames, and the view's
// next frame takes it up.
struct FramebufferMadeAhead {
    std::unique_ptr<QOpenGLFramebufferObject> made;
};

// A first picture makes libmpv compile its shader programs, several milliseconds on a software
// rasteriser; on a window drawn on the UI thread that held the frame showing it. There the
// picture is drawn ahead into a small framebuffer in a turn of its own, and the view's next frame
// draws it again with the programs made. Only that thread touches the state.
struct FirstPictureAhead {
    enum class State { awaited, drawing, drawn };
    State state{State::awaited};
};

// any framebuffer of the view's format will do: the programs do not depend on its size
constexpr QSize kFirstPictureAheadSize(64, 36);

void *mpvVideoItemGetProcAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(QByteArray(name))) : nullptr;
}

class MpvVideoRenderer final : public QQuickFramebufferObject::Renderer {
public:
    ~MpvVideoRenderer() override
    {
        if (m_attached && m_core)
            m_core->detachRenderer();
    }

    void synchronize(QQuickFramebufferObject *item) override
    {
        auto *video = static_cast<MpvVideoItem *>(item);
        if (video->core() != m_core) {
            if (m_attached && m_core)
                m_core->detachRenderer();
            m_attached = false;
            m_contextAsked = false;
            m_firstPicture = std::make_shared<FirstPictureAhead>();
            m_core = video->core();
        }
        m_window = item->window();
        m_item = item;
    }

    QOpenGLFramebufferObject *createFramebufferObject(const QSize &size) override
    {
        if (m_ahead->made && m_ahead->made->size() == size)
            return m_ahead->made.release();
        m_ahead->made.reset();
        const bool first = !m_firstMade;
        m_firstMade = true;
        if (first && drawnOnUiThread()) {
            makeAhead(size);
            return new QOpenGLFramebufferObject(QSize(1, 1), QOpenGLFramebufferObjectFormat());
        }
        return new QOpenGLFramebufferObject(size, QOpenGLFramebufferObjectFormat());
    }

    void render() override
    {
        if (!m_core)
            return;
        QOpenGLFramebufferObject *fbo = framebufferObject();
        if (!m_attached && fbo != m_fboDrawnWithout) {
            // a first framebuffer and the render context are each a frame's one-off cost on the
            // thread that draws the window: the context comes in the next frame
            m_fboDrawnWithout = fbo;
            update();
            return;
        }
        if (!m_attached && !m_contextAsked && drawnOnUiThread()) {
            // drawn on the UI thread: the render context is made between frames, not in this one
            m_contextAsked = true;
            m_core->makeRenderContextAhead(mpvVideoItemGetProcAddress, nullptr, m_window);
            return;
        }
        if (!m_attached)
            m_attached = m_core->attachRenderer(mpvVideoItemGetProcAddress, nullptr, m_window);
        if (m_attached && m_firstPicture->state != FirstPictureAhead::State::drawn && drawnOnUiThread()) {
            if (m_firstPicture->state == FirstPictureAhead::State::drawing)
                return;
            if (m_core->pictureQueued()) {
                drawFirstPictureAhead();
                return;
            }
        }
        if (m_attached && fbo)
            m_core->render(int(fbo->handle()), fbo->width(), fbo->height(), false);
        if (m_attached)
            renderProbeFrame();
        // libmpv leaves its own GL state behind
        if (m_window)
            QQuickOpenGLUtils::resetOpenGLState();
    }

private:
    // the window's render loop draws on the UI thread (the basic loop), where a frame's one-off
    // costs hold the UI
    bool drawnOnUiThread() const { return m_window && m_window->thread() == QThread::currentThread(); }

    // The view's next frame asks for a framebuffer of its size again and takes this one (or,
    // when the window drew nothing in between, makes its own then).
    void makeAhead(QSize size)
    {
        betweenFrames([ahead = m_ahead, size] {
            ahead->made = std::make_unique<QOpenGLFramebufferObject>(size, QOpenGLFramebufferObjectFormat());
        });
    }

    // The view's next frame draws the picture, made ahead or not.
    void drawFirstPictureAhead()
    {
        m_firstPicture->state = FirstPictureAhead::State::drawing;
        betweenFrames([weakCore = std::weak_ptr(m_core)] {
            auto core = weakCore.lock();
            if (!core)
                return;
            // twice: the view's next frame redraws this picture, and libmpv redraws with
            // programs of its own
            QOpenGLFramebufferObject small(kFirstPictureAheadSize, QOpenGLFramebufferObjectFormat());
            for (int drawn = 0; drawn < 2; ++drawn)
                core->render(int(small.handle()), small.width(), small.height(), false);
            QQuickOpenGLUtils::resetOpenGLState();
        }, [ahead = m_firstPicture] { ahead->state = FirstPictureAhead::State::drawn; });
    }

    // In a turn of the event loop of its own: `job` with the window's GL context current (not run
    // while the window is not shown), then `done`, then the view's next frame.
    void betweenFrames(std::function<void()> job, std::function<void()> done = {})
    {
        QMetaObject::invokeMethod(m_window, [window = QPointer(m_window), item = m_item, job = std::move(job),
                                             done = std::move(done)] {
            if (!window || !item)
                return;
            if (window->isExposed())
                window->scheduleRenderJob(QRunnable::create(job), QQuickWindow::NoStage);
            if (done)
                done();
            item->update();
        }, Qt::QueuedConnection);
    }

    // The black-bar probe reads a small copy of the frame, scaled by the GPU, instead of a
    // full-size screenshot.
    void renderProbeFrame()
    {
        const auto request = m_core->takeProbeRequest();
        if (!request)
            return;
        QOpenGLFramebufferObject small(request->first);
        QImage frame;
        if (m_core->render(int(small.handle()), small.width(), small.height(), false))
            frame = small.toImage(false);
        Q_EMIT m_core->notifier()->probeFrame(frame, request->second);
    }

    std::shared_ptr<MpvCore> m_core;
    QQuickWindow *m_window{nullptr};
    QPointer<QQuickItem> m_item;
    std::shared_ptr<FramebufferMadeAhead> m_ahead{std::make_shared<FramebufferMadeAhead>()};
    std::shared_ptr<FirstPictureAhead> m_firstPicture{std::make_shared<FirstPictureAhead>()};
    bool m_firstMade{false};
    const QOpenGLFramebufferObject *m_fboDrawnWithout{nullptr};
    bool m_attached{false};
    bool m_contextAsked{false};
};

class MpvReleaseRenderContextJob final : public QRunnable {
public:
    explicit MpvReleaseRenderContextJob(std::shared_ptr<MpvCore> core) : m_core(std::move(core)) {}
    void run() override { m_core->releaseRenderContext(); }

private:
    std::shared_ptr<MpvCore> m_core;
};

} // namespace

MpvVideoItem::MpvVideoItem(std::shared_ptr<MpvCore> core, QQuickItem *parent)
    : QQuickFramebufferObject(parent)
    , m_core(std::move(core))
{
    setTextureFollowsItemSize(true);
    if (m_core) {
        connect(m_core->notifier(), &MpvCoreNotifier::frameReady, this, &QQuickItem::update);
        connect(m_core->notifier(), &MpvCoreNotifier::releaseRequested, this, &MpvVideoItem::releaseRenderContext);
    }
}

MpvVideoItem::~MpvVideoItem()
{
    // deleted while still shown: its renderer goes at the window's next sync
    if (m_core && window())
        m_core->viewLeaving(window());
}

void MpvVideoItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemSceneChange) {
        // leaving its window (a page that goes unparents its items first): the renderer goes
        // at the window's next sync, while the player may still play
        if (m_core && m_shownIn && value.window != m_shownIn)
            m_core->viewLeaving(m_shownIn);
        m_shownIn = value.window;
    }
    QQuickFramebufferObject::itemChange(change, value);
}

QQuickFramebufferObject::Renderer *MpvVideoItem::createRenderer() const
{
    return new MpvVideoRenderer;
}

void MpvVideoItem::releaseRenderContext()
{
    // the render context must be freed on the scene-graph thread with its GL context current
    if (!m_core || !window())
        return;
    window()->scheduleRenderJob(new MpvReleaseRenderContextJob(m_core), QQuickWindow::NoStage);
    window()->update();
}

} // namespace tavoro
