#include "catalog_compute_gate.h"

#include "framework/freed_memory.h"

#include <QMetaObject>
#include <QThread>

#include <cstdio>

namespace tavoro {

struct CatalogComputeGate::WaiterAwaiter {
    std::shared_ptr<Waiter> waiter;
    bool await_ready() const noexcept { return waiter->granted; }
    void await_suspend(std::coroutine_handle<> h) { waiter->handle = h; }
    void await_resume() const noexcept {}
};

namespace {
// a catalogue-wide read or match of a 100k list runs a few hundred ms and leaves tens of MB
// freed in its worker's arena; kept until the gate falls idle, each such job's room adds up while
// the home page takes a new catalogue
constexpr fw::Millis kLongJob{200};
// A pass holds each arena's lock while it walks that arena's free room, the UI thread's too: a
// page filling from short reads let the gate fall idle a dozen times in a second, and a pass
// begun at each held a frame's freeing up for milliseconds. One pass once the reads have settled.
constexpr fw::Millis kSettledRelease{1000};

fw::Millis computeGateOrigin()
{
    return fw::Clock::instance().monotonic();
}
} // namespace

CatalogComputeGate::CatalogComputeGate(int processorCount, std::optional<fw::CancelToken> waitsEnded)
    : m_maxConcurrency(slotsForProcessors(processorCount > 0 ? processorCount : QThread::idealThreadCount()))
    , m_waitsEnded(std::move(waitsEnded))
    , m_pool(m_maxConcurrency)
{
    m_origin = computeGateOrigin();
}

CatalogComputeGate::~CatalogComputeGate() = default;

CatalogComputeGate &CatalogComputeGate::instance()
{
    // Never deleted; its threads are joined with the application, before statics go away.
    static auto *gate = [] {
        auto *created = new CatalogComputeGate();
        created->m_pool.shutDownWithApplication();
        return created;
    }();
    return *gate;
}

int CatalogComputeGate::slotsForProcessors(int processorCount)
{
    if (processorCount <= 3)
        return 1;
    if (processorCount <= 6)
        return 2;
    return 3;
}

fw::Millis CatalogComputeGate::now() const
{
    return fw::Clock::instance().monotonic() - m_origin;
}

void CatalogComputeGate::setLogSink(std::function<void(const QString &)> sink)
{
    m_logSink = std::move(sink);
}

void CatalogComputeGate::log(const QString &line) const
{
    if (m_logSink) {
        m_logSink(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

QCoro::Task<> CatalogComputeGate::awaitQuiet()
{
    const fw::CancelToken ended = m_waitsEnded ? *m_waitsEnded : fw::backgroundWaits();
    for (;;) {
        const bool busy = m_active > 0 || !m_waiters.empty();
        const fw::Millis since = now() - m_lastActivity;
        if (!busy && since >= kBackgroundQuietPeriod)
            co_return;
        co_await fw::Clock::instance().delay(busy ? kBackgroundQuietPeriod : kBackgroundQuietPeriod - since, ended);
    }
}

void CatalogComputeGate::releaseWhenSettled()
{
    // no polling while jobs run: the next fall into idleness arms it again
    const bool busy = m_active > 0 || !m_waiters.empty();
    if (busy)
        return;
    const fw::Millis since = now() - m_lastActivity;
    if (since >= kSettledRelease) {
        fw::releaseFreedMemorySoon();
        return;
    }
    m_settledRelease.start(kSettledRelease - since, [this] { releaseWhenSettled(); });
}

QCoro::Task<CatalogComputeGate::Admission> CatalogComputeGate::enter(GatePriority priority)
{
    if (priority == GatePriority::background)
        co_await awaitQuiet();
    Admission admission;
    admission.requestedAt = now();
    m_lastActivity = admission.requestedAt;
    if (m_active < m_maxConcurrency) {
        ++m_active;
    } else {
        auto waiter = std::make_shared<Waiter>();
        if (priority == GatePriority::urgent)
            m_waiters.push_front(waiter);
        else
            m_waiters.push_back(waiter);
        WaiterAwaiter awaiter{waiter};
        co_await awaiter;
    }
    admission.startedAt = now();
    co_return admission;
}

void CatalogComputeGate::leave(const QString &label, const Admission &admission)
{
    const fw::Millis ended = now();
    m_lastActivity = ended;
    if (!m_waiters.empty()) {
        // The slot passes straight to the next job; m_active stays.
        std::shared_ptr<Waiter> next = m_waiters.front();
        m_waiters.pop_front();
        next->granted = true;
        QMetaObject::invokeMethod(&m_context, [next] {
            if (next->handle)
                next->handle.resume();
        }, Qt::QueuedConnection);
    } else {
        --m_active;
    }
    // the jobs' workers leave their freed memory in their arenas: it goes back after a long job
    // (a build, a catalogue-wide pass), which frees the most, and once the gate has stayed idle
    if (ended - admission.startedAt >= kLongJob)
        fw::releaseFreedMemorySoon();
    else if (m_active == 0)
        releaseWhenSettled();
    log(QStringLiteral("[GATE] %1 waited=%2ms ran=%3ms active=%4 queued=%5")
            .arg(label)
            .arg((admission.startedAt - admission.requestedAt).count())
            .arg((ended - admission.startedAt).count())
            .arg(m_active)
            .arg(m_waiters.size()));
}

} // namespace tavoro
