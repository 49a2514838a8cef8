// gtest main with a Qt application object; offscreen unless a platform is chosen.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QEvent>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QThread>

#include "framework/clock.h"
#include "framework/http_network_exchange.h"
#include "framework/worker_pool.h"
#include "case_names.h"
#include "gl_driver_kept.h"
#include "own_cache_home.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <clocale>

// A program whose process must be made ready as an executable's is, before its application
// object, defines this (the journeys: as TavoroTV's); others get nothing done.
__attribute__((weak)) void tavoroTestBeforeApplication() {}

namespace {
// Each test is a session of its own: one that ended its background waits (as the app does at
// its quit) leaves the next test's waiting again.
class BackgroundWaitsPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override { tavoro::fw::beginBackgroundWaits(); }
};
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qgetenv("QT_QPA_PLATFORM") == "xcb")
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    // grey glyph smoothing, as the app's start asks for (screenshots match the app)
    if (!qEnvironmentVariableIsSet("QSG_DISTANCEFIELD_ANTIALIASING"))
        qputenv("QSG_DISTANCEFIELD_ANTIALIASING", "gray");
    if (qEnvironmentVariableIsEmpty("TAVORO_BACKEND_URL"))
        tavoro::testing::useClosedBackend();
    if (qEnvironmentVariableIsEmpty("TAVORO_TMDB_URL"))
        tavoro::testing::useClosedTmdb();
    // and the video site of trailers (its search and its player)
    if (qEnvironmentVariableIsEmpty("TAVORO_VIDEO_SITE_URL"))
        qputenv("TAVORO_VIDEO_SITE_URL", tavoro::testing::kClosedBackendUrl);
    const OwnCacheHome cacheHome;
    ::testing::InitGoogleTest(&argc, argv);
    tavoro::testing::registerCaseNameCheck();
    ::testing::UnitTest::GetInstance()->listeners().Append(new BackgroundWaitsPerTest);
    tavoroTestBeforeApplication();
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
    // Jobs still running or queued on worker threads finish and their callers resume; settled
    // when the pools stay idle across a round of the queue.
    const auto settle = [&drain](std::chrono::seconds limit) {
        QDeadlineTimer deadline(limit);
        for (int idleRounds = 0; idleRounds < 2 && !deadline.hasExpired();) {
            drain();
            idleRounds = tavoro::fw::WorkerPool::allIdle() ? idleRounds + 1 : 0;
            if (idleRounds == 0)
                QThread::msleep(2);
        }
    };
    settle(std::chrono::seconds(30));
    // Requests still waiting for an answer (one sent while the above ran, a server that never
    // answers) get a little while, then end as cancelled, and their callers unwind. What those do
    // next settles in turn: jobs queued behind them start requests of their own as they end.
    for (int round = 0; round < 200; ++round) {
        QDeadlineTimer answered(std::chrono::seconds(round == 0 ? 3 : 1));
        while (tavoro::fw::httpExchangesRunningHere() > 0 && !answered.hasExpired()) {
            drain();
            QThread::msleep(2);
        }
        if (tavoro::fw::httpExchangesRunningHere() > 0)
            tavoro::fw::cancelHttpExchangesRunningHere(QStringLiteral("the test program ends"));
        settle(std::chrono::seconds(10));
        // the last turn may have queued the resumption of a request that ended in it
        drain();
        if (tavoro::fw::httpExchangesRunningHere() == 0)
            break;
    }
    tavoro::testing::keepGlDriverLoaded();
    return rc;
}
