/*
 * Lets short-guide requests through in order by suspending their coroutines. run() parks its
 * caller as a waiter, and pump() resumes waiters from the front while a place is free and no pause
 * holds. A pump comes from a new waiter, from the end of a pause or from a request that finishes,
 * and all of them share the running count and the pause end.
 */
#include "epg_request_queue.h"

#include "core/api/xtream_errors.h"
#include "core/api/xtream_throttle.h"
#include "framework/http_error.h"

#include <algorithm>

namespace tavoro {

EpgRequestQueue::~EpgRequestQueue()
{
    *m_alive = false;
    m_resume.stop();
    // Moved out first, so the resumed coroutines cannot disturb the list being walked. Their
    // granted flag is still false, which run() reports as skipped.
    auto waiting = std::move(m_waiting);
    m_waiting.clear();
    for (const auto &w : waiting)
        w->handle.resume();
}

void EpgRequestQueue::Turn::await_suspend(std::coroutine_handle<> h)
{
    waiter->handle = h;
    queue->m_waiting.push_back(waiter);
    queue->pumpSoon();
}

std::optional<QDateTime> EpgRequestQueue::pausedUntil() const
{
    if (m_pausedUntil && *m_pausedUntil > fw::Clock::instance().now())
        return m_pausedUntil;
    return std::nullopt;
}

bool EpgRequestQueue::paused() const
{
    return pausedUntil().has_value();
}

void EpgRequestQueue::pauseUntil(const QDateTime &until)
{
    // A pause can be lengthened but not shortened: while paused until 12:05, a call for 12:01
    // changes nothing.
    if (m_pausedUntil && *m_pausedUntil >= until)
        return;
    m_pausedUntil = until;
    const qint64 left = std::max<qint64>(0, fw::Clock::instance().now().msecsTo(until));
    m_resume.start(fw::Millis(left), [this] { pump(); });
}

void EpgRequestQueue::take()
{
    ++m_running;
    ++m_started;
    m_peakRunning = std::max(m_peakRunning, m_running);
}

void EpgRequestQueue::pumpSoon()
{
    if (m_pumpQueued)
        return;
    m_pumpQueued = true;
    QMetaObject::invokeMethod(&m_soon, [this] {
        // Cleared before pumping, so a waiter added during the pump can queue another.
        m_pumpQueued = false;
        pump();
    }, Qt::QueuedConnection);
}

void EpgRequestQueue::pump()
{
    // Resuming a waiter runs its code right here, and a request that ends at once calls pump()
    // again. That call just asks the outer loop for another pass, which keeps the stack flat.
    if (m_pumping) {
        m_pumpAgain = true;
        return;
    }
    m_pumping = true;
    const std::shared_ptr<bool> alive = m_alive;
    do {
        m_pumpAgain = false;
        while (!m_waiting.empty()) {
            std::shared_ptr<Waiter> next = m_waiting.front();
            const bool wanted = next->wanted();
            // An unwanted waiter at the front is dropped even when all places are taken or a pause
            // holds; a wanted one stops the loop and keeps its position.
            if (wanted && (m_running >= epgqueue::kMaxRunning || paused()))
                break;
            m_waiting.pop_front();
            if (wanted) {
                // The place is counted before the coroutine runs, so the next check of the limit
                // sees it.
                take();
                next->granted = true;
            }
            next->handle.resume();
            // From here no member may be touched once the queue is gone, m_pumping included.
            if (!*alive)
                return;
        }
    } while (m_pumpAgain);
    m_pumping = false;
}

QCoro::Task<ShortGuideAnswer> EpgRequestQueue::run(Wanted wanted, Fetch fetch)
{
    ShortGuideAnswer answer;
    const bool granted = co_await Turn{this, std::make_shared<Waiter>(Waiter{std::move(wanted), {}, false})};
    if (!granted) {
        answer.outcome = ShortGuideAnswer::Outcome::skipped;
        co_return answer;
    }

    try {
        // Called inside the try, so an exception thrown while creating the task also becomes an
        // outcome.
        auto fetching = fetch();
        answer.listings = co_await fetching;
        m_serverStrikes = 0;
    } catch (const XtreamRateLimitedException &limited) {
        answer.outcome = ShortGuideAnswer::Outcome::rateLimited;
        answer.retryAt = limited.until();
        pauseUntil(limited.until());
    } catch (const fw::HttpError &error) {
        const std::optional<int> status = error.statusCode();
        if (status && *status >= 500) {
            // The first strike picks 30 s, the third 120 s, the fifth and later ones 300 s.
            const auto step = std::min<std::size_t>(std::size_t(m_serverStrikes), epgqueue::kServerErrorPauses.size() - 1);
            ++m_serverStrikes;
            std::chrono::milliseconds pause = epgqueue::kServerErrorPauses[step];
            // a server that names its own pause is taken at its word, within the longest one
            if (error.response()) {
                const QByteArray header = error.response()->header("retry-after");
                if (!header.isEmpty()) {
                    // A named 0 s becomes 1 s and an hour becomes 300 s; a header that does not
                    // parse leaves the step's pause.
                    if (const auto named = parseRetryAfter(QString::fromLatin1(header)))
                        pause = std::clamp(*named, std::chrono::milliseconds(1000), std::chrono::milliseconds(epgqueue::kServerErrorPauses.back()));
                }
            }
            answer.outcome = ShortGuideAnswer::Outcome::serverError;
            answer.retryAt = fw::Clock::instance().now().addMSecs(pause.count());
            pauseUntil(*answer.retryAt);
        } else {
            answer.outcome = ShortGuideAnswer::Outcome::failed;
        }
    } catch (const std::exception &) {
        answer.outcome = ShortGuideAnswer::Outcome::failed;
    }
    // Skipped requests returned earlier, as they never took a place. Any new pause is already set
    // here, so the pump below respects it.
    --m_running;
    pump();
    co_return answer;
}

} // namespace tavoro
