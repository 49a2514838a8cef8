#include "test_support.h"

#include <QDateTime>
#include <QTimer>

#include <cstdlib>
#include <ctime>
#include <stdexcept>

namespace tavoro::testing {

bool waitUntil(const std::function<bool()> &pred, std::chrono::milliseconds timeout)
{
    QElapsedTimer timer;
    timer.start();
    // Between checks the thread sleeps until its next event, or a tick of a few ms when nothing
    // comes (the predicate may watch another thread): a loop that only polled would keep a core
    // busy that the render thread and the test program beside this one need.
    QTimer tick;
    tick.setInterval(5);
    tick.start();
    while (!pred()) {
        if (timer.elapsed() > timeout.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void runTask(QCoro::Task<> task, std::chrono::milliseconds timeout)
{
    bool done = false;
    std::exception_ptr error;
    auto wrapper = [](QCoro::Task<> t, bool &finished, std::exception_ptr &err) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (...) {
            err = std::current_exception();
        }
        finished = true;
    };
    auto w = wrapper(std::move(task), done, error);
    waitUntil([&] { return done; }, timeout);
    if (error)
        std::rethrow_exception(error);
    if (!done)
        throw std::runtime_error("task did not finish in time");
}

TempDir::TempDir()
{
    m_dir.setAutoRemove(true);
}

ScopedMiddayZone::ScopedMiddayZone()
{
    if (qEnvironmentVariableIsSet("TZ"))
        m_previous = qgetenv("TZ");
    // a POSIX rule, so no zone files are needed; its sign is west of UTC
    const int ahead = 12 - QDateTime::currentDateTimeUtc().time().hour();
    qputenv("TZ", QStringLiteral("<MID>%1%2").arg(ahead > 0 ? QLatin1Char('-') : QLatin1Char('+')).arg(std::abs(ahead)).toLatin1());
    tzset();
}

ScopedMiddayZone::~ScopedMiddayZone()
{
    if (m_previous)
        qputenv("TZ", *m_previous);
    else
        qunsetenv("TZ");
    tzset();
}

} // namespace tavoro::testing
