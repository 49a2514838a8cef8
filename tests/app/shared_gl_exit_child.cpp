// Child of the shared context test: starts as the app does, draws a window and ends in exit()
// with the application object still there. Exits 0 unless that exit crashes.
#include "app/shared_gl_context.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <cstdlib>

int main(int argc, char **argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    tavoro::requestSharedGlContext();
    QGuiApplication app(argc, argv);
    tavoro::createSharedGlContextInBackground();
    tavoro::installSharedGlContext();
    QQuickWindow window;
    window.resize(64, 64);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 2;
    QTest::qWait(200);
    std::exit(0);
}
