#include "shared_gl_context.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QThread>

#include <memory>
#include <thread>

// Qt's own setter (exported by Qt Gui): Qt::AA_ShareOpenGLContexts calls it inside the
// application object's constructor, which would make the context, and start the driver, there.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace tavoro {

namespace {

struct SharedContext {
    std::thread worker;
    std::unique_ptr<QOpenGLContext> made;
    bool wanted{false};
    bool started{false};
    bool installed{false};
};

// Never destroyed: the context goes in the application's post routine, while Qt is whole. A
// process ending in exit() with the application object still there runs no post routine, and a
// context destroyed among the statics after Qt's own crashed; it is left to the system instead.
SharedContext &shared()
{
    static auto *state = new SharedContext;
    return *state;
}

// Runs on the worker, or on the GUI thread when nobody started one.
std::unique_ptr<QOpenGLContext> makeContext(QThread *guiThread)
{
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(QSurfaceFormat::defaultFormat());
    if (!context->create())
        return nullptr;
    // the GUI thread owns it (and its share group) from here on
    if (context->thread() != guiThread) {
        context->shareGroup()->moveToThread(guiThread);
        context->moveToThread(guiThread);
    }
    return context;
}

void dropSharedContext()
{
    SharedContext &state = shared();
    if (state.worker.joinable())
        state.worker.join();
    if (state.installed)
        qt_gl_set_global_share_context(nullptr);
    state.made.reset();
}

} // namespace

void requestSharedGlContext()
{
    shared().wanted = true;
}

void createSharedGlContextInBackground()
{
    SharedContext &state = shared();
    state.wanted = true;
    if (state.started || !QCoreApplication::instance())
        return;
    state.started = true;
    // before the application object goes, the driver's worker has ended and the context is gone
    qAddPostRoutine(dropSharedContext);
    QThread *guiThread = QCoreApplication::instance()->thread();
    state.worker = std::thread([guiThread, &state] {
        QElapsedTimer clock;
        clock.start();
        state.made = makeContext(guiThread);
        qInfo().noquote() << "[COLD] shared OpenGL context made in" << clock.elapsed() << "ms";
    });
}

void startWantedSharedGlContext()
{
    if (shared().wanted)
        createSharedGlContextInBackground();
}

void installSharedGlContext()
{
    SharedContext &state = shared();
    if (state.installed || !state.wanted)
        return;
    if (!state.started) {
        state.started = true;
        qAddPostRoutine(dropSharedContext);
        state.made = makeContext(QCoreApplication::instance()->thread());
    }
    if (state.worker.joinable()) {
        QElapsedTimer clock;
        clock.start();
        state.worker.join();
        qInfo().noquote() << "[COLD] waited" << clock.elapsed() << "ms for the shared OpenGL context";
    }
    state.installed = true;
    if (!state.made) {
        qWarning().noquote() << "[GL] no shared OpenGL context: the trailer's web view cannot draw";
        return;
    }
    // The web engine shares with it as with the one the attribute makes; the attribute itself can
    // only be set before the application object (Qt warns), and nothing of ours reads it.
    qt_gl_set_global_share_context(state.made.get());
}

} // namespace tavoro
