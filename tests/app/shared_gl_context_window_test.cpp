// The OpenGL context the windows share (the trailer's web view draws through it): made on a
// worker while start-up goes on, then owned by the GUI thread and shared by every window after.
#include "app/shared_gl_context.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QOpenGLContext>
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
