// The one process-wide limit on heavy background computations (catalogue builds, list decoding,
// grouping, home and discovery rows, ...): 1, 2 or 3 jobs at once by processor count. Urgent
// jobs go to the front of the queue; background jobs wait until the gate has been idle for 3 s.
// All gate calls run on the main thread; only the jobs' workers run in parallel.
#pragma once

#include "framework/background_job.h"
#include "framework/clock.h"
#include "framework/worker_pool.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace tavoro {

enum class GatePriority { normal, urgent, background };

class CatalogComputeGate {
public:
    static constexpr fw::Millis kBackgroundQuietPeriod{3000};

    // processorCount <= 0 asks the platform. A background job's wait for quiet ends with
    // fw::ClockStopped once waitsEnded is cancelled; without one, at the end of the background
    // waits of the session under way when it began (fw::backgroundWaits()).
    explicit CatalogComputeGate(int processorCount = 0, std::optional<fw::CancelToken> waitsEnded = std::nullopt);
    ~CatalogComputeGate();
    CatalogComputeGate(const CatalogComputeGate &) = delete;
    CatalogComputeGate &operator=(const CatalogComputeGate &) = delete;

    // Created at first use with the platform's processor count; lives for the process.
    static CatalogComputeGate &instance();
    static int slotsForProcessors(int processorCount);

    // Runs job() (an awaitable task factory) in a slot; gives its result or failure unchanged.
    // g++ 12 may destroy a lambda with captures twice when it is built inside a co_await
    // operand: name the task first, `auto t = gate.run(fn, ...); co_await std::move(t);`.
    template<typename Job>
    auto run(Job job, QString label, GatePriority priority = GatePriority::normal) -> std::invoke_result_t<Job &>
    {
        using R = typename std::invoke_result_t<Job &>::value_type;
        const Admission admission = co_await enter(priority);
        if constexpr (std::is_void_v<R>) {
            try {
                co_await job();
            } catch (...) {
                leave(label, admission);
                throw;
            }
            leave(label, admission);
        } else {
            std::optional<R> result;
            try {
                result.emplace(co_await job());
            } catch (...) {
                leave(label, admission);
                throw;
            }
            leave(label, admission);
            co_return std::move(*result);
        }
    }

    // Runs fn(message) on a fresh worker of the gate's pool.
    template<typename Input, typename Fn>
    auto compute(Fn fn, Input message, QString label, GatePriority priority = GatePriority::normal)
    {
        return run(
            [this, fn = std::move(fn), message = std::move(message)]() mutable {
                return fw::runInBackground(m_pool, std::move(message), std::move(fn));
            },
            std::move(label), priority);
    }

    // Completes when no job runs or waits and 3 s have passed since the last request or end;
    // throws fw::ClockStopped when background waits end first.
    QCoro::Task<> awaitQuiet();

    int maxConcurrency() const { return m_maxConcurrency; }
    bool hasSpareSlot() const { return m_maxConcurrency > 1; }
    int active() const { return m_active; }
    int queued() const { return int(m_waiters.size()); }

    // Where the "[GATE] ..." lines go; the console by default.
    void setLogSink(std::function<void(const QString &)> sink);

    // ---- steps of a job, public for the template above
    struct Admission {
        fw::Millis requestedAt{0};
        fw::Millis startedAt{0};
    };
    QCoro::Task<Admission> enter(GatePriority priority);
    void leave(const QString &label, const Admission &admission);

private:
    struct Waiter {
        std::coroutine_handle<> handle;
        bool granted{false};
    };
    struct WaiterAwaiter;

    fw::Millis now() const;
    void log(const QString &line) const;
    // on falling idle: gives freed memory back once the gate has stayed idle a while
    void releaseWhenSettled();

    int m_maxConcurrency;
    int m_active{0};
    std::deque<std::shared_ptr<Waiter>> m_waiters;
    fw::Millis m_origin{0};
    fw::Millis m_lastActivity{0};
    std::function<void(const QString &)> m_logSink;
    std::optional<fw::CancelToken> m_waitsEnded;
    QObject m_context;
    fw::Timer m_settledRelease;
    fw::WorkerPool m_pool;
};

// ---- the process-wide gate by the names its callers use

template<typename Job>
auto runGatedCatalogIsolate(Job job, QString label, bool background = false, bool urgent = false)
{
    const GatePriority priority = urgent ? GatePriority::urgent
                                         : (background ? GatePriority::background : GatePriority::normal);
    return CatalogComputeGate::instance().run(std::move(job), std::move(label), priority);
}

template<typename Fn, typename Input>
auto gatedCatalogCompute(Fn callback, Input message, QString label)
{
    return CatalogComputeGate::instance().compute(std::move(callback), std::move(message), std::move(label));
}

// The same as an urgent job (it goes before waiting jobs that are not urgent).
template<typename Fn, typename Input>
auto gatedCatalogComputeUrgent(Fn callback, Input message, QString label)
{
    return CatalogComputeGate::instance().compute(std::move(callback), std::move(message), std::move(label),
                                                  GatePriority::urgent);
}

inline QCoro::Task<> awaitCatalogIsolateQuiet()
{
    return CatalogComputeGate::instance().awaitQuiet();
}

inline bool catalogIsolateHasSpareSlot()
{
    return CatalogComputeGate::instance().hasSpareSlot();
}

} // namespace tavoro
