// The main loop of a fake run as its own process: serves until SIGINT or SIGTERM, then stops
// the server (its stop ends the connections it still holds) before the process ends.
#pragma once

#include <QCoreApplication>
#include <QTimer>

#include <csignal>

namespace tavoro::fakes {

namespace detail {
inline volatile std::sig_atomic_t g_stopRequested = 0;
inline void requestStop(int) { g_stopRequested = 1; }
} // namespace detail

// Called before the program announces its address: whoever reads it may ask it to stop at once,
// and a SIGTERM before the handler is in place would kill it instead of stopping it.
inline void catchStopSignals()
{
    std::signal(SIGINT, detail::requestStop);
    std::signal(SIGTERM, detail::requestStop);
}

// Runs app's event loop until a signal asks to stop; then server.stop(). Returns the loop's code.
template<typename Server>
int serveUntilSignalled(QCoreApplication &app, Server &server)
{
    catchStopSignals();
    // a signal handler may only set a flag: the loop looks at it
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&app] {
        if (detail::g_stopRequested)
            app.quit();
    });
    poll.start(200);
    const int rc = app.exec();
    server.stop();
    return rc;
}

} // namespace tavoro::fakes
