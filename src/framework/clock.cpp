#include "clock.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <mutex>
#include <utility>
#include <vector>

namespace tavoro::fw {

namespace {
SystemClock &systemClock()
{
    static SystemClock clock;
    return clock;
}
Clock *g_clock = nullptr;
} // namespace

Clock &Clock::instance()
{
    return g_clock ? *g_clock : systemClock();
}

void Clock::setInstance(Clock *clock)
{
    g_clock = clock;
}

namespace {
struct DelayAwaiter {
    Clock *clock;
    Millis duration;
    bool stopped{false};
    bool await_ready() const noexcept { return duration.count() <= 0; }
    bool await_suspend(std::coroutine_handle<> handle)
    {
        const TimerId id = clock->scheduleWaiter(duration, [handle] { handle.resume(); }, [this, handle] {
            stopped = true;
            handle.resume();
        });
        stopped = id == 0;
        return !stopped;
    }
    void await_resume() const
    {
        if (stopped)
            throw ClockStopped();
    }
};
struct CancellableDelayAwaiter {
    struct Wait {
        bool done{false};
        bool stopped{false};
        TimerId id{0};
        std::uint64_t cancelHook{0};
    };
    Clock *clock;
    Millis duration;
    CancelToken cancel;
    std::shared_ptr<Wait> wait{std::make_shared<Wait>()};

    bool await_ready() const noexcept { return cancel.isCancelled() || duration.count() <= 0; }
    bool await_suspend(std::coroutine_handle<> handle)
    {
        const std::shared_ptr<Wait> w = wait;
        // A wait that ends by itself drops its hook: the token may outlive many waits.
        const auto stop = [w, handle, token = cancel] {
            if (w->done)
                return;
            w->done = true;
            w->stopped = true;
            token.removeOnCancel(w->cancelHook);
            handle.resume();
        };
        w->id = clock->scheduleWaiter(duration, [w, handle, token = cancel] {
            if (w->done)
                return;
            w->done = true;
            token.removeOnCancel(w->cancelHook);
            handle.resume();
        }, stop);
        if (w->id == 0) {
            w->stopped = true;
            return false;
        }
        // the token may be cancelled after the clock has gone (a test's fake clock)
        w->cancelHook = cancel.onCancel([w, c = ClockHandle(*clock), stop] {
            if (!w->done)
                c.cancel(w->id);
            stop();
        });
        return true;
    }
    void await_resume() const
    {
        if (wait->stopped || cancel.isCancelled())
            throw ClockStopped();
    }
};
} // namespace

TimerId Clock::scheduleWaiter(Millis delay, std::function<void()> resume, std::function<void()>)
{
    return schedule(delay, std::move(resume));
}

QCoro::Task<> Clock::delay(Millis duration)
{
    // Named first: g++ 12 destroys a braced temporary awaiter twice.
    DelayAwaiter awaiter{this, duration};
    co_await awaiter;
}

QCoro::Task<> Clock::delay(Millis duration, CancelToken cancel)
{
    CancellableDelayAwaiter awaiter{this, duration, std::move(cancel)};
    co_await awaiter;
}

namespace {
struct BackgroundWaits {
    std::mutex lock;
    CancelToken token;
};
BackgroundWaits &backgroundWaitsState()
{
    // Never deleted: waits may still be asked for while statics go away.
    static auto *state = new BackgroundWaits;
    return *state;
}
} // namespace

CancelToken backgroundWaits()
{
    BackgroundWaits &s = backgroundWaitsState();
    const std::lock_guard guard(s.lock);
    return s.token;
}

void endBackgroundWaits()
{
    backgroundWaits().cancel();
}

void beginBackgroundWaits()
{
    BackgroundWaits &s = backgroundWaitsState();
    const std::lock_guard guard(s.lock);
    if (s.token.isCancelled())
        s.token = CancelToken();
}

void Timer::start(Millis delay, std::function<void()> fn, Clock &clock)
{
    stop();
    m_clock = ClockHandle(clock);
    m_fn = std::move(fn);
    m_interval = delay;
    m_periodic = false;
    arm();
}

void Timer::startPeriodic(Millis interval, std::function<void()> fn, Clock &clock)
{
    start(interval, std::move(fn), clock);
    m_periodic = true;
}

void Timer::arm()
{
    Clock *clock = m_clock.get();
    if (!clock) {
        m_id = 0;
        return;
    }
    m_id = clock->schedule(m_interval, [this] {
        m_id = 0;
        // Re-arm before calling so the callback may stop() the timer.
        if (m_periodic)
            arm();
        auto fn = m_fn;
        fn();
    });
}

void Timer::stop()
{
    if (m_id != 0)
        m_clock.cancel(m_id);
    m_id = 0;
}

SystemClock::~SystemClock()
{
    retire();
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

Millis SystemClock::monotonic() const
{
#ifdef CLOCK_BOOTTIME
    // Keeps counting while the machine sleeps: a pause or time-out spanning a suspend has passed.
    timespec ts{};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) == 0)
        return Millis(qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000);
#endif
    return std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now().time_since_epoch());
}

TimerId SystemClock::schedule(Millis delay, std::function<void()> fn, const QObject *context)
{
    const TimerId id = m_next++;
    // A call still pending when the application goes is dropped with it, its captures freed;
    // without a parent it stayed for ever.
    QCoreApplication *app = QCoreApplication::instance();
    auto *timer = new QTimer(app && app->thread() == QThread::currentThread() ? app : nullptr);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QPointer<const QObject> guard(context);
    const bool hasContext = context != nullptr;
    QObject::connect(timer, &QTimer::timeout, timer, [this, id, timer, guard, hasContext, fn = std::move(fn)] {
        // a timer cancelled in this turn of the event loop may still deliver its timeout
        if (m_timers.erase(id) == 0)
            return;
        timer->deleteLater();
        if (hasContext && !guard)
            return;
        fn();
    });
    m_timers.emplace(id, timer);
    timer->start(std::max<qint64>(0, delay.count()));
    return id;
}

void SystemClock::cancel(TimerId id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    // At once, not deleteLater(): a cancel just before the event loop stops would leave the timer
    // and the callback it holds for ever. Its own timeout never gets here (it is erased first).
    QPointer<QObject> timer = it->second;
    m_timers.erase(it);
    delete timer.data();
}

FakeClock::FakeClock(QDateTime start)
    : m_start(std::move(start))
{
}

FakeClock::~FakeClock()
{
    retire();
    // destroyed outside the map: a callback's captures may stop timers armed on this clock
    auto pending = std::move(m_pending);
    pending.clear();
}

std::size_t FakeClock::pendingWaiters() const
{
    return std::size_t(std::count_if(m_pending.begin(), m_pending.end(), [](const auto &e) { return bool(e.second.release); }));
}

void FakeClock::releaseWaiters()
{
    m_waitersReleased = true;
    std::vector<std::function<void()>> releases;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->second.release) {
            releases.push_back(std::move(it->second.release));
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
    // in due order; a released coroutine may schedule or cancel other timers meanwhile
    for (auto &release : releases)
        release();
}

QDateTime FakeClock::now() const
{
    return m_start.addMSecs(m_monotonic.count() + m_wallOffsetMs);
}

TimerId FakeClock::schedule(Millis delay, std::function<void()> fn, const QObject *context)
{
    const TimerId id = m_next++;
    m_pending.emplace(m_monotonic + std::max(Millis(0), delay),
                      Pending{id, std::move(fn), QPointer<const QObject>(context), context != nullptr, {}});
    return id;
}

TimerId FakeClock::scheduleWaiter(Millis delay, std::function<void()> resume, std::function<void()> release)
{
    if (m_waitersReleased)
        return 0;
    const TimerId id = m_next++;
    m_pending.emplace(m_monotonic + std::max(Millis(0), delay), Pending{id, std::move(resume), {}, false, std::move(release)});
    return id;
}

void FakeClock::cancel(TimerId id)
{
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (it->second.id == id) {
            m_pending.erase(it);
            return;
        }
    }
}

void FakeClock::advance(Millis by)
{
    const Millis target = m_monotonic + by;
    // Fire one timer at a time: callbacks may schedule or cancel others.
    while (!m_pending.empty() && m_pending.begin()->first <= target) {
        auto node = m_pending.extract(m_pending.begin());
        m_monotonic = std::max(m_monotonic, node.key());
        Pending &p = node.mapped();
        if (p.hasContext && !p.context)
            continue;
        p.fn();
    }
    m_monotonic = target;
}

void FakeClock::setNow(const QDateTime &now)
{
    m_wallOffsetMs = now.toMSecsSinceEpoch() - m_start.toMSecsSinceEpoch() - m_monotonic.count();
}

ScopedFakeClock::ScopedFakeClock()
    : m_previous(&Clock::instance())
{
    Clock::setInstance(&m_clock);
}

ScopedFakeClock::~ScopedFakeClock()
{
    Clock::setInstance(m_previous);
}

} // namespace tavoro::fw
