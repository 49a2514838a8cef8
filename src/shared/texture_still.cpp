#include "texture_still.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGDynamicTexture>
#include <QSGNode>
#include <QSGTexture>
#include <qsgtexture_platform.h>
#include <QSGRendererInterface>
#include <QSGTextureProvider>

#include <QRunnable>

#include <memory>

namespace tavoro {

// The copy, or the source's own texture until there is one (or where none can be made).
class StillProvider : public QSGTextureProvider {
public:
    QSGTexture *texture() const override { return m_copy ? m_copy.get() : m_source.data(); }

    void showSource(QSGTexture *source)
    {
        if (m_copy || m_source != source) {
            retire();
            m_source = source;
            Q_EMIT textureChanged();
        }
    }
    void showCopy(QSGTexture *copy)
    {
        retire();
        m_copy.reset(copy);
        Q_EMIT textureChanged();
    }
    // a copy let go is deleted a frame later: the pictures drawn from it this frame, whose
    // nodes took it before this one's preprocess, have moved to the new one by then
    void dropRetired() { m_retired.reset(); }

private:
    void retire()
    {
        if (m_copy)
            m_retired = std::move(m_copy);
    }

    QPointer<QSGTexture> m_source;
    std::unique_ptr<QSGTexture> m_copy;
    std::unique_ptr<QSGTexture> m_retired;
};

namespace {

// The texture's pixels, top row first, premultiplied; null where it cannot be read.
QImage readBack(QQuickWindow *window, QSGTexture *texture)
{
    auto *gl = texture->nativeInterface<QNativeInterface::QSGOpenGLTexture>();
    QOpenGLContext *context = QOpenGLContext::currentContext();
    const QSize size = texture->textureSize();
    if (!gl || !context || size.isEmpty())
        return {};
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    // what the renderer has recorded (the source's own drawing) is sent to GL first
    window->beginExternalCommands();
    QOpenGLFunctions *f = context->functions();
    GLint bound = 0;
    f->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    GLuint framebuffer = 0;
    f->glGenFramebuffers(1, &framebuffer);
    f->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    f->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl->nativeTexture(), 0);
    const bool complete = f->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
        f->glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    }
    f->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    f->glDeleteFramebuffers(1, &framebuffer);
    window->endExternalCommands();
    if (!complete)
        return {};
    // GL's rows run bottom up; the texture's own sub-rect says which way its picture stands
    const QRectF sub = texture->normalizedTextureSubRect();
    return image.mirrored(sub.left() > sub.right(), sub.top() > sub.bottom());
}

// Told by a layer that what it shows has changed
class Staleness : public QObject {
    Q_OBJECT
public:
    bool stale = true;
public Q_SLOTS:
    void mark() { stale = true; }
};

// In the scene so that it is preprocessed each frame: the source draws itself if it has to,
// and a copy is made of each new drawing of it.
class StillNode final : public QSGNode {
public:
    StillNode(QQuickWindow *window, StillProvider *out) : m_window(window), m_out(out) { setFlag(UsePreprocess); }

    void follow(QSGTextureProvider *source) { m_source = source; }

    void preprocess() override
    {
        m_out->dropRetired();
        QSGTexture *texture = m_source ? m_source->texture() : nullptr;
        if (texture != m_watched) {
            QObject::disconnect(m_redrawn);
            m_watched = texture;
            m_staleness.stale = true;
            // a layer says so when what it shows has changed (and draws it again when asked)
            if (texture && texture->metaObject()->indexOfSignal("updateRequested()") >= 0)
                m_redrawn = QObject::connect(texture, SIGNAL(updateRequested()), &m_staleness, SLOT(mark()), Qt::DirectConnection);
        }
        if (!texture) {
            m_out->showSource(nullptr);
            return;
        }
        if (auto *dynamic = qobject_cast<QSGDynamicTexture *>(texture))
            dynamic->updateTexture();
        if (!m_staleness.stale)
            return;
        m_staleness.stale = false;
        const QImage image = m_window->rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGL ? readBack(m_window, texture)
                                                                                                          : QImage();
        if (image.isNull()) {
            m_out->showSource(texture);
            return;
        }
        QSGTexture *copy = m_window->createTextureFromImage(image);
        copy->setFiltering(texture->filtering());
        m_out->showCopy(copy);
    }

private:
    QQuickWindow *m_window;
    StillProvider *m_out;
    QPointer<QSGTextureProvider> m_source;
    QPointer<QSGTexture> m_watched;
    QMetaObject::Connection m_redrawn;
    Staleness m_staleness;
};

} // namespace

TextureStill::TextureStill(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

TextureStill::~TextureStill()
{
    // removed from its window as it goes, the item's own releaseResources is no longer called
    releaseResources();
}

void TextureStill::setSource(QQuickItem *item)
{
    if (m_source == item)
        return;
    m_source = item;
    Q_EMIT sourceChanged();
    update();
}

QSGTextureProvider *TextureStill::textureProvider() const
{
    if (!m_provider)
        m_provider = new StillProvider;
    return m_provider;
}

QSGNode *TextureStill::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<StillNode *>(old);
    if (!node)
        node = new StillNode(window(), static_cast<StillProvider *>(textureProvider()));
    node->follow(m_watch.follow(this, m_source));
    return node;
}

namespace {

// Deletes a provider on the render thread once the frame's nodes have let go of its textures, or
// as the window drops the job unrun when it goes first.
class DropProvider final : public QRunnable {
public:
    explicit DropProvider(StillProvider *provider) : m_provider(provider) {}
    ~DropProvider() override { delete m_provider; }
    void run() override {}

private:
    StillProvider *m_provider;
};

} // namespace

void TextureStill::releaseResources()
{
    if (m_provider && window())
        window()->scheduleRenderJob(new DropProvider(m_provider), QQuickWindow::AfterSynchronizingStage);
    else
        delete m_provider;
    m_provider = nullptr;
}

void TextureStill::invalidateSceneGraph()
{
    delete m_provider;
    m_provider = nullptr;
}

} // namespace tavoro

#include "texture_still.moc"
