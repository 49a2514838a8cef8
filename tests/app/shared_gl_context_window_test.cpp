// The OpenGL context the windows share (the trailer's web view draws through it): made on a
// worker while start-up goes on, then owned by the GUI thread and shared by every window after.
#include "app/shared_gl_context.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QProcess>
#include <QProcessEnvironment>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

TEST(SharedGlContext, MadeAsideThenSharedByTheNextWindow)
{
    tavoro::createSharedGlContextInBackground();
    tavoro::installSharedGlContext();
    QOpenGLContext *shared = QOpenGLContext::globalShareContext();
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(shared->isValid());
    // as the context Qt itself makes: the GUI thread's, with its share group
    EXPECT_EQ(shared->thread(), QThread::currentThread());
    EXPECT_EQ(shared->shareGroup()->thread(), QThread::currentThread());
    // a second call changes nothing
    tavoro::installSharedGlContext();
    EXPECT_EQ(QOpenGLContext::globalShareContext(), shared);

    QQuickWindow window;
    window.resize(64, 64);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QOpenGLContext *drawing = nullptr;
    ASSERT_TRUE(tavoro::testing::waitUntil([&] {
        drawing = static_cast<QOpenGLContext *>(
            window.rendererInterface()->getResource(&window, QSGRendererInterface::OpenGLContextResource));
        return drawing != nullptr;
    }));
    EXPECT_TRUE(QOpenGLContext::areSharing(drawing, shared));
}

// The app's own order (the context wanted before the application object, made and installed
// after it), then exit() with the application object still there, as the memory benchmark's
// settled exit does: the child ends with its exit code, not a crash among the statics.
TEST(SharedGlContext, AnExitWithTheApplicationStillThereEndsCleanly)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // only the exit is checked here: what the still-open application holds is no leak
    env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    child.setProcessEnvironment(env);
    child.start(QStringLiteral(SHARED_GL_EXIT_CHILD), {});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << child.readAllStandardError().toStdString();
    EXPECT_EQ(child.exitCode(), 0);
}
