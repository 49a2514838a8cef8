// On-demand recovery: the watchdog of a film, episode or catch-up item (errors, positions,
// stalls, false ends), the recovery run (error-page check, reopens, next film source, next
// catch-up feed), and where the item resumes after it.
#pragma once

#include "framework/clock.h"
#include "player_session.h"
#include "vod_stall_chain.h"

#include <QHash>
#include <QMetaObject>
#include <QSet>

#include <optional>

namespace tavoro {

class CatchupController;

class VodRecovery {
public:
    VodRecovery(PlayerSession &session, CatchupController &catchup) : m_session(session), m_catchup(catchup) {}
    // the engine may outlive this watcher: its signals must not reach a destroyed one
    ~VodRecovery() { detach(); }
    VodRecovery(const VodRecovery &) = delete;
    VodRecovery &operator=(const VodRecovery &) = delete;

    // Watches the session's engine once its source opened.
    void attach();
    void detach();
    // A source is being opened at resumeMs.
    void beginSource(qint64 resumeMs);
    // Where a source's address is fetched: a unique address when its host served a cached page.
    QString addressFor(const QString &url) const { return m_errorPageUrlOverrides.value(url, url); }
    void forgetTriedSources() { m_triedMovieSourceIds.clear(); }
    void forgetErrorPages();
    // The player closed: nothing is recovering any more.
    void reset();

    // True when recovery took the problem over; false when nothing is left to try.
    QCoro::Task<bool> handleProblem();
    QCoro::Task<bool> reopenCurrentSource(QString reason);
    // The screen saw the picture stand still.
    void reportStallConfirmed();
    // A play press on an item stuck in an interruption or a false end reopens it; true when the
    // press was taken that way.
    bool reopenIfStuck();
    // A seek while the item is interrupted only moves where it resumes; true when it was.
    bool retargetIfInterrupted(PlaybackDuration position);
    void noteExplicitSeek(PlaybackDuration target);

    void setPausedByUser(bool paused) { m_pausedByUser = paused; }
    bool pausedByUser() const { return m_pausedByUser; }
    bool playbackStarted() const { return m_playbackStarted; }
    std::optional<fw::Millis> lastExplicitSeekAt() const { return m_lastExplicitSeekAt; }
    // The last trustworthy position of the item, where a reopen resumes.
    qint64 effectiveResumeMs() const;

private:
    QCoro::Task<bool> tryNextMovieSource(qint64 resumeMs);
    QCoro::Task<std::optional<bool>> checkProviderErrorPage(PlayerState state);
    // Starts a recovery run unless one runs or waits.
    void request();
    void runRecovery();
    void markInterrupted();
    void clearInterruption();
    void resetAttempts();
    bool looksLikeFakeEof(PlaybackEngine &engine) const;
    bool reopenWouldDiscardProgress(PlaybackEngine &engine) const;
    bool withinExplicitSeekSettleWindow() const;
    void onEngineError(const QString &message);
    void trackLastKnownPosition(PlaybackDuration position);
    void checkStall();
    void scheduleRetry(fw::Millis delay);
    void markHealthy();
    void scheduleOfflineRetry();
    void onRebuffer(bool rebuffering);
    bool hasLighterSource(const PlayerState &state) const;
    bool isSameSource(const PlayerState &before) const;

    PlayerSession &m_session;
    CatchupController &m_catchup;
    QList<QMetaObject::Connection> m_connections;
    int m_attachment{0}; // which watch a queued call belongs to
    fw::Timer m_retryTimer;
    fw::Timer m_stallCheckTimer;
    PlaybackDuration m_lastSamplePosition{0};
    int m_stallTicks{0};
    VodStallChain m_stallChain;
    std::optional<qint64> m_stallingNoticeStreamId;
    std::optional<fw::Millis> m_lastPositionAt;
    std::optional<fw::Millis> m_lastExplicitSeekAt; // monotonic
    bool m_pausedByUser{false};
    bool m_inProgress{false};
    std::optional<fw::Millis> m_recoveryStartedAt;
    int m_reopenAttempts{0};
    int m_offlineRetries{0};
    qint64 m_resumePositionMs{0};
    qint64 m_lastKnownPositionMs{0};
    qint64 m_lastKnownDurationMs{0};
    bool m_playbackStarted{false};
    bool m_stallConfirmed{false};
    QSet<qint64> m_triedMovieSourceIds;
    QSet<QString> m_errorPageCheckedUrls;
    QHash<QString, QString> m_errorPageUrlOverrides;
};

} // namespace tavoro
