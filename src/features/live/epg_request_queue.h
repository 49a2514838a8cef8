// The one limiter of short-guide requests for the whole run: at most four run at once and the
// rest wait first come, first served. Requests go out at the next pass of the event loop, not
// within the call that asks: a scroll's step hands many tiles new channels at once, and it is
// over sooner without sending their requests too. A waiting request whose channel is no longer wanted (its
// view went away) is dropped when its turn comes, without contacting the panel and without
// taking a place. A rate limit (the panel's pause) or a server error pauses every request until
// the pause ends; server errors back off longer each time until an answer succeeds.
#pragma once

#include "core/models/short_epg_listing.h"
#include "framework/clock.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <coroutine>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace tavoro {

namespace epgqueue {
inline constexpr int kMaxRunning = 4;
// Pauses after consecutive server errors (the last repeats).
inline constexpr std::array<std::chrono::seconds, 5> kServerErrorPauses{std::chrono::seconds(30), std::chrono::seconds(60),
                                                                        std::chrono::seconds(120), std::chrono::seconds(240),
                                                                        std::chrono::seconds(300)};
} // namespace epgqueue

struct ShortGuideAnswer {
    enum class Outcome { listings, skipped, rateLimited, serverError, failed };
    QList<ShortEpgListing> listings;
    Outcome outcome{Outcome::listings};
    // For rateLimited and serverError: when requests may go out again.
    std::optional<QDateTime> retryAt;

    bool failedRequest() const { return outcome != Outcome::listings && outcome != Outcome::skipped; }
};

class EpgRequestQueue {
public:
    using Fetch = std::function<QCoro::Task<QList<ShortEpgListing>>()>;
    using Wanted = std::function<bool()>;

    EpgRequestQueue() = default;
    // Lets every waiting request go as skipped.
    ~EpgRequestQueue();
    EpgRequestQueue(const EpgRequestQueue &) = delete;
    EpgRequestQueue &operator=(const EpgRequestQueue &) = delete;

    // Runs fetch when a place is free and no pause is in force, if wanted() still holds then.
    // Never throws: a failure becomes the answer's outcome.
    QCoro::Task<ShortGuideAnswer> run(Wanted wanted, Fetch fetch);

    int running() const { return m_running; }
    int waiting() const { return int(m_waiting.size()); }
    int peakRunning() const { return m_peakRunning; }
    int started() const { return m_started; }
    // The pause end while one is in force.
    std::optional<QDateTime> pausedUntil() const;

private:
    struct Waiter {
        Wanted wanted;
        std::coroutine_handle<> handle;
        bool granted{false};
    };
    struct Turn {
        EpgRequestQueue *queue;
        std::shared_ptr<Waiter> waiter;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h);
        bool await_resume() const noexcept { return waiter->granted; }
    };

    bool paused() const;
    void pauseUntil(const QDateTime &until);
    void pump();
    void pumpSoon();
    void take();

    std::deque<std::shared_ptr<Waiter>> m_waiting;
    int m_running{0};
    int m_peakRunning{0};
    int m_started{0};
    int m_serverStrikes{0};
    std::optional<QDateTime> m_pausedUntil;
    fw::Timer m_resume;
    bool m_pumping{false};
    bool m_pumpAgain{false};
    bool m_pumpQueued{false};
    // the queued pump's receiver: it goes with the queue, and the pump with it
    QObject m_soon;
    // false once the queue is gone: a request the pump resumes may end its caller, and with it
    // the queue's last owner, before the pump is done
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tavoro
