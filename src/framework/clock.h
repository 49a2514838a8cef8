// Injectable time: wall clock, monotonic clock, one-shot timers and awaitable delays.
// Production uses SystemClock (Qt timers); tests use FakeClock and advance time by hand.
#pragma once

#include <QDateTime>
#include <QPointer>
#include <QObject>

#include "cancel_token.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>

namespace tavoro::fw {

using Millis = std::chrono::milliseconds;
using TimerId = std::uint64_t;

// How a delay() ends when its clock lets its waiters go before the time has come (a FakeClock at
// the end of a test): the waiting coroutine's frames unwind instead of staying parked.
class ClockStopped : public std::exception {
public:
    const char *what() const noexcept override { return "clock stopped"; }
};

class Clock {
public:
    Clock() = default;
    virtual ~Clock() = default;
    Clock(const Clock &) = delete;
    Clock &operator=(const Clock &) = delete;

    // Wall time in UTC.
    virtual QDateTime now() const = 0;
    qint64 nowMs() const { return now().toMSecsSinceEpoch(); }
    // Monotonic time since an arbitrary origin; never goes back.
    virtual Millis monotonic() const = 0;

    // Runs fn once after delay on the thread that owns the clock. When context is given and
    // destroyed before then, fn does not run. Returns an id for cancel().
    virtual TimerId schedule(Millis delay, std::function<void()> fn, const QObject *context = nullptr) = 0;
    virtual void cancel(TimerId id) = 0;

    // co_await clock.delay(5s); throws ClockStopped when the clock goes first.
    QCoro::Task<> delay(Millis duration);
    // The same, ended early (ClockStopped) by cancel: a loop's pause that stops with its owner
    // instead of sleeping out its time.
    QCoro::Task<> delay(Millis duration, CancelToken cancel);
    // Like schedule(), for a waiting coroutine: release runs instead of resume when the clock lets
    // its waiters go. Returns 0, scheduling nothing, when it already has.
    virtual TimerId scheduleWaiter(Millis delay, std::function<void()> resume, std::function<void()> release);

    // The process-wide clock; tests install a FakeClock.
    static Clock &instance();
    static void setInstance(Clock *clock);

    // Ends as the clock does; ClockHandle watches it.
    std::weak_ptr<Clock *const> lifetime() const { return m_lifetime; }

protected:
    // First thing in a clock's destructor: handles let go before its timers are destroyed, whose
    // callbacks may own timers armed on it.
    void retire() { m_lifetime.reset(); }

private:
    std::shared_ptr<Clock *const> m_lifetime{std::make_shared<Clock *const>(this)};
};

// A clock that may go before the holder's timer on it (a test's fake clock): the holder cancels
// through this, which does nothing once the clock has gone.
class ClockHandle {
public:
    ClockHandle() = default;
    explicit ClockHandle(Clock &clock) : m_clock(clock.lifetime()) {}

    // Null once the clock has gone.
    Clock *get() const
    {
        const auto alive = m_clock.lock();
        return alive ? *alive : nullptr;
    }
    void cancel(TimerId id) const
    {
        if (Clock *clock = get())
            clock->cancel(id);
    }

private:
    std::weak_ptr<Clock *const> m_clock;
};

// Pauses of work that nobody waits for (a background job waiting for its turn) wait with this
// token; endBackgroundWaits() ends them all with ClockStopped, and any later one at once. Called
// at shutdown while what those coroutines use still exists: an event loop that has stopped would
// leave them parked for ever. beginBackgroundWaits() has waits asked for after an end wait again:
// a process that runs one app session after another (the tests) ends each one's at its end.
CancelToken backgroundWaits();
void endBackgroundWaits();
void beginBackgroundWaits();

// A timer owned by its holder: destroying or stopping it cancels the pending call.
class Timer {
public:
    Timer() = default;
    ~Timer() { stop(); }
    Timer(const Timer &) = delete;
    Timer &operator=(const Timer &) = delete;

    void start(Millis delay, std::function<void()> fn, Clock &clock = Clock::instance());
    // Repeats every interval until stopped.
    void startPeriodic(Millis interval, std::function<void()> fn, Clock &clock = Clock::instance());
    void stop();
    bool isActive() const { return m_id != 0; }

private:
    void arm();

    ClockHandle m_clock;
    TimerId m_id{0};
    Millis m_interval{0};
    bool m_periodic{false};
    std::function<void()> m_fn;
};

class SystemClock final : public Clock {
public:
    SystemClock() = default;
    ~SystemClock() override;
    QDateTime now() const override;
    Millis monotonic() const override;
    TimerId schedule(Millis delay, std::function<void()> fn, const QObject *context = nullptr) override;
    void cancel(TimerId id) override;

private:
    TimerId m_next{1};
    std::map<TimerId, QPointer<QObject>> m_timers;
};

// Time moves only when advance() is called; due timers fire in order of their due time.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC));
    ~FakeClock() override;

    QDateTime now() const override;
    Millis monotonic() const override { return m_monotonic; }
    TimerId schedule(Millis delay, std::function<void()> fn, const QObject *context = nullptr) override;
    TimerId scheduleWaiter(Millis delay, std::function<void()> resume, std::function<void()> release) override;
    void cancel(TimerId id) override;

    void advance(Millis by);
    // Moves wall time only (a clock correction); timers are not affected.
    void setNow(const QDateTime &now);
    std::size_t pendingTimers() const { return m_pending.size(); }
    std::size_t pendingWaiters() const;
    // Ends every delay() waiting on this clock, and every later one at once, with ClockStopped,
    // so their coroutines unwind. For a test's teardown, while what those coroutines belong to
    // still exists (a waiter left at the clock's end stays parked). Other timers stay.
    void releaseWaiters();

private:
    struct Pending {
        TimerId id;
        std::function<void()> fn;
        QPointer<const QObject> context;
        bool hasContext;
        std::function<void()> release;
    };
    qint64 m_wallOffsetMs{0};
    QDateTime m_start;
    Millis m_monotonic{0};
    TimerId m_next{1};
    std::multimap<Millis, Pending> m_pending;
    bool m_waitersReleased{false};
};

// Installs a FakeClock as the process clock for the lifetime of the guard.
class ScopedFakeClock {
public:
    ScopedFakeClock();
    ~ScopedFakeClock();
    FakeClock &operator*() { return m_clock; }
    FakeClock *operator->() { return &m_clock; }

private:
    FakeClock m_clock;
    Clock *m_previous;
};

} // namespace tavoro::fw
