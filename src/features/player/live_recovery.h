// Live recovery: the start-up and recovery watchdogs of a live source, and the ladder every
// problem walks (reopen, next source, rounds over all sources with growing delays), waiting for
// the network instead when the stream's host does not answer.
#pragma once

#include "framework/clock.h"
#include "player_session.h"

#include <QMetaObject>
#include <QSet>

#include <optional>

namespace tavoro {

// What went wrong with a live source; the names appear in the recovery log.
enum class LiveProblem { openError, startupNoVideo, buffering, notPlaying, ended, mediaError, retry };

// Engine messages carry stream addresses with the account in them: each becomes "<url>".
QString withoutUrls(QString text);

class LiveRecovery {
public:
    explicit LiveRecovery(PlayerSession &session) : m_session(session) {}
    // the engine may outlive this watcher: its signals must not reach a destroyed one
    ~LiveRecovery() { detach(); }
    LiveRecovery(const LiveRecovery &) = delete;
    LiveRecovery &operator=(const LiveRecovery &) = delete;

    // Watches the session's engine, freshly opened on streamId.
    void attach(qint64 streamId);
    void detach();
    // A new live source is being opened; one of another channel starts its attempts afresh.
    void beginSource(bool otherChannel);
    // A new item: no source has been tried.
    void forgetTriedSources();
    // The player closed: nothing is recovering any more.
    void reset();

    // The user paused (true) or resumed; a paused channel is no problem. A hold also stops
    // the stall watch; a play/pause press leaves it running.
    void setPausedByUser(bool paused, bool holdsStallWatch = true);

    // True when recovery took the problem over; false when every source failed (a retry round
    // is scheduled) or nothing live plays.
    QCoro::Task<bool> handleProblem(LiveProblem reason);

    // Back to the live edge: drops what recovery was waiting for and the sources it tried,
    // reopens the current source and, when that fails while it is still current, moves to the
    // next one. True when playback was restored; false when nothing live plays or a resync
    // already runs.
    QCoro::Task<bool> resync();

private:
    void attachRecoveryWatchdog();
    void onEngineError(const QString &message);
    void attachStartupWatchdog(qint64 streamId);
    void endStartup(PlaybackEngine *engine);
    void detachStartupWatchdog();
    void armStallTimer();
    void report(LiveProblem reason);
    void markHealthy();
    void setSpent(bool spent);
    void resetAttempts();
    fw::Millis cooldownRemaining() const;
    void scheduleRetry(fw::Millis delay, LiveProblem reason);
    void scheduleRetryRound();
    bool hasUntriedSource(const PlayerState &state) const;
    bool isSameSource(const PlayerState &before) const;
    QCoro::Task<bool> tryNextSource();
    QCoro::Task<bool> reopenCurrentSource();
    // Runs fn after delay unless the player is gone by then.
    template<typename Fn> void startTimer(fw::Timer &timer, fw::Millis delay, Fn fn);

    PlayerSession &m_session;
    QList<QMetaObject::Connection> m_connections;
    int m_attachment{0}; // which watch a queued call belongs to
    QMetaObject::Connection m_startupConnection;
    fw::Timer m_startupTimer;
    fw::Timer m_stallTimer;
    fw::Timer m_notPlayingTimer;
    fw::Timer m_retryTimer;
    std::optional<PlaybackDuration> m_lastPosition;
    std::optional<fw::Millis> m_recoveryStartedAt;
    int m_offlineRetries{0};
    int m_retryRound{0};
    int m_reopenAttempts{0};
    bool m_recovering{false};
    bool m_inProgress{false};
    bool m_pausedByUser{false};
    bool m_resyncing{false};
    QSet<qint64> m_triedSourceIds;
};

} // namespace tavoro
