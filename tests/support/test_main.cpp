// gtest main with a Qt application object; offscreen unless a platform is chosen.
#include <QCoreApplication>
#include <QEvent>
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
    // What the last test left queued (a cancelled request's resumption, a deferred delete) runs as
    // the event loop would have run it, and background work still waiting for its turn unwinds,
    // instead of staying parked past the end.
    const auto drain = [] {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    };
    drain();
    tavoro::fw::endBackgroundWaits();
    drain();
    return rc;
}
