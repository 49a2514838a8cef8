// Per-account pause after HTTP 429: the ladder of pauses, "retry-after", the pause kept across
// restarts, and the queue that lets non-catalogue requests out one at a time while paused.
#pragma once

#include "core/models/credential.h"
#include "core/storage/async_mutex.h"
#include "framework/cells.h"
#include "xtream_errors.h"

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tavoro {

namespace xtream_throttle {
inline constexpr std::array<std::chrono::seconds, 4> ladder{std::chrono::seconds(15), std::chrono::seconds(30),
                                                             std::chrono::seconds(60), std::chrono::seconds(120)};
inline constexpr std::chrono::seconds maxPause{600};
} // namespace xtream_throttle

// The three HTTP/1.1 date forms (IMF-fixdate, RFC 850, asctime); none for anything else.
std::optional<QDateTime> parseHttpDate(const QString &text);

// "retry-after" as whole seconds (0 or more) or an HTTP date (minus now, zero when past).
std::optional<std::chrono::milliseconds> parseRetryAfter(const std::optional<QString> &header);

// FNV-1a of base address, "|" and user name; the password takes no part.
QString xtreamAccountKey(const Credential &credential);
// The key of an already joined text ("<base address>|<user name>").
QString xtreamAccountKeyOfText(const QString &text);

class XtreamThrottle {
public:
    using StoreAction = std::function<void(const QDateTime &)>;

    // A stored pause end counts from now for at most the longest pause, so a wrong or corrected
    // wall clock cannot hold requests back for longer.
    explicit XtreamThrottle(std::optional<QDateTime> pausedUntil = std::nullopt, StoreAction store = {});
    XtreamThrottle(const XtreamThrottle &) = delete;
    XtreamThrottle &operator=(const XtreamThrottle &) = delete;

    // The pause end while it lies in the future, as wall time; the pause itself runs on the
    // monotonic clock.
    std::optional<QDateTime> pausedUntil() const;
    // Throws XtreamRateLimitedException while paused.
    void ensureOpen() const;
    // The pause end now in force.
    QDateTime recordRateLimited(std::optional<std::chrono::milliseconds> retryAfter);
    void recordSuccess() { m_strikes = 0; }
    int strikes() const { return m_strikes; }

    // Runs the actions one after another in call order; a failure reaches only its own caller.
    template<typename Action>
    auto runAlone(Action action) -> std::invoke_result_t<Action &>
    {
        auto lockAwaiter = m_queue.lock();
        auto guard = co_await lockAwaiter;
        auto running = action();
        co_return co_await running;
    }

private:
    std::optional<std::chrono::milliseconds> pauseLeft() const;

    std::optional<std::chrono::milliseconds> m_pauseEnd; // monotonic
    int m_strikes{0};
    StoreAction m_store;
    AsyncMutex m_queue;
};

// One throttle per account key for the whole run; its pause is read back from LocalStorage.
std::shared_ptr<XtreamThrottle> buildXtreamThrottle(fw::Ref &ref, const QString &accountKey);
// Compiled once, in xtream_throttle.cpp, instead of in every file that reaches the throttle.
extern template class fw::detail::ValueNode<std::shared_ptr<XtreamThrottle>>;
extern template class fw::detail::FnNode<std::shared_ptr<XtreamThrottle>, QString>;
extern template class fw::detail::FamilyProvider<fw::detail::FnNode<std::shared_ptr<XtreamThrottle>, QString>, QString>;
inline const auto xtreamThrottleProvider =
    fw::ProviderFamily<std::shared_ptr<XtreamThrottle>, QString>(&buildXtreamThrottle, {.name = "xtreamThrottleProvider"});

} // namespace tavoro
