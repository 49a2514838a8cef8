#include "test_support.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <thread>

namespace tavoro::testing {

namespace {

// How many times slower than on an idle machine things run now: the load per core, 1 to 4. Read
// at most twice a second.
double patience()
{
    static QElapsedTimer since;
    static double last = 1;
    if (since.isValid() && since.elapsed() < 500)
        return last;
    since.start();
    static const double cores = std::max(1U, std::thread::hardware_concurrency());
    double load = 0;
    last = getloadavg(&load, 1) == 1 ? std::clamp(load / cores, 1.0, 4.0) : 1.0;
    return last;
}

} // namespace

bool waitUntil(const std::function<bool()> &pred, std::chrono::milliseconds timeout)
{
    // A limit guards against a hang; speed is measured by the benchmarks. On a machine loaded past
    // its cores what the wait watches runs that much slower, so only a share of the time counts.
    QElapsedTimer timer;
    timer.start();
    double counted = 0;
    qint64 seen = 0;
    // Between checks the thread sleeps until its next event, or a tick of a few ms when nothing
    // comes (the predicate may watch another thread): a loop that only polled would keep a core
    // busy that the render thread and the test program beside this one need.
    QTimer tick;
    tick.setInterval(5);
    tick.start();
    while (!pred()) {
        const qint64 now = timer.elapsed();
        counted += double(now - seen) / patience();
        seen = now;
        if (counted > double(timeout.count()))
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

ScopedZone::ScopedZone(const QByteArray &rule)
{
    if (qEnvironmentVariableIsSet("TZ"))
        m_previous = qgetenv("TZ");
    qputenv("TZ", rule);
    tzset();
}

namespace {

// a POSIX rule, so no zone files are needed; its sign is west of UTC
QByteArray middayRule()
{
    const int ahead = 12 - QDateTime::currentDateTimeUtc().time().hour();
    return QStringLiteral("<MID>%1%2").arg(ahead > 0 ? QLatin1Char('-') : QLatin1Char('+')).arg(std::abs(ahead)).toLatin1();
}

} // namespace

ScopedMiddayZone::ScopedMiddayZone() : ScopedZone(middayRule()) {}

ScopedZone::~ScopedZone()
{
    if (m_previous)
        qputenv("TZ", *m_previous);
    else
        qunsetenv("TZ");
    tzset();
}

} // namespace tavoro::testing
