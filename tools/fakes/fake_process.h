// The main loop of a fake run as its own process: serves until SIGINT or SIGTERM, then stops
// the server (its stop ends the connections it still holds) before the process ends.
#pragma once

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace tavoro::fakes {

namespace detail {
inline volatile std::sig_atomic_t g_stopRequested = 0;
inline volatile std::sig_atomic_t g_serving = 0;
// Before the loop runs (while ffmpeg makes the media, say) nothing would look at the flag: the
// process ends at once, as a signalled process does; ffmpeg children end with it
// (fakeRunFfmpeg), and their half-made files never take the finished file's name.
inline void requestStop(int signal)
{
    if (!g_serving)
        _exit(128 + signal);
    g_stopRequested = 1;
}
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
    detail::g_serving = 1;
    const int rc = app.exec();
    // the stop waits for requests in flight, a client's idle keep-alive connection among them
    // (seconds); whatever is still open by then the process's end closes
    std::thread([rc] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::fflush(nullptr);
        _exit(rc);
    }).detach();
    server.stop();
    return rc;
}

} // namespace tavoro::fakes
