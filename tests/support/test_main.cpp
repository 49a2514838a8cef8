// gtest main with a Qt application object; offscreen unless a platform is chosen.
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include "framework/clock.h"

#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qgetenv("QT_QPA_PLATFORM") == "xcb")
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const int rc = RUN_ALL_TESTS();
    // Background work still waiting for its turn unwinds now, not parked past the end.
    tavoro::fw::endBackgroundWaits();
    return rc;
}
