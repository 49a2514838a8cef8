// The one owner of playback: it creates, starts and disposes the playback engine, opens live
// channels, films, episodes and downloaded files from their ranked sources, switches and falls
// back between sources, saves progress and recent channels, and publishes PlayerState.
// Everything runs on the UI thread; every asynchronous step re-checks the open generation after
// each wait, so the newest open wins and an overtaken one disposes what it created.
#pragma once

#include "core/catchup/catchup_request.h"
#include "core/models/catalog_profile_preferences.h"
#include "core/models/device_playback_caps.h"
#include "core/models/stream_item.h"
#include "engine/playback_engine.h"
#include "framework/cells.h"
#include "framework/clock.h"
#include "player_cells.h"
#include "player_state.h"
#include "progress_save_guard.h"
#include "vod_stall_chain.h"

#include <QMetaObject>
#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tavoro {

class XtreamService;

// A failure of an open that reaches the player screen ("Not connected", "Stream not found in
// playlist", "Unknown stream type: x", "Invalid offline path", ...).
class PlayerOpenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The downloaded file is gone and no provider is connected to play it online.
class OfflineLocalFallbackUnavailable : public std::runtime_error {
public:
    OfflineLocalFallbackUnavailable() : std::runtime_error("Offline file missing and no provider") {}
};

struct OpenStreamOptions {
    std::optional<qint64> seriesId;
    bool extFromHistory{false};
    std::optional<qint64> liveSourceId;
    bool pinLiveSource{false};
};

// What went wrong with a live source; the names appear in the recovery log.
enum class LiveProblem { openError, startupNoVideo, buffering, notPlaying, ended, mediaError, retry };

// Engine messages carry stream addresses with the account in them: each becomes "<url>".
QString withoutUrls(QString text);

// The option with a catch-up length for the stream id, else the first with one.
std::optional<PlaybackSourceOption> catchupSourceOption(const QList<PlaybackSourceOption> &options, qint64 streamId);

// How an on-demand source opens besides its option: catch-up keeps its engine, opens a
// transport stream as a plain stream and places it on the programme timeline.
struct VodOpenExtras {
    bool reuseEngine{false};
    bool streamOnly{false};
    std::optional<PlaybackDuration> timelineDuration;
    PlaybackDuration timelineOffset{0};
};

namespace playertiming {
inline constexpr fw::Millis kOpenLimit{10000};
inline constexpr fw::Millis kStartStepLimit{10000};
inline constexpr fw::Millis kDisposeLimit{4000};
inline constexpr fw::Millis kProgressInterval{5000};
inline constexpr fw::Millis kRecentLiveAfter{60000};
inline constexpr fw::Millis kVolumeDebounce{300};
inline constexpr fw::Millis kSeekBurstWindow{1500};
inline constexpr fw::Millis kVodStallCheck{5000};
inline constexpr fw::Millis kRecoveryCooldown{6000};
inline constexpr fw::Millis kSeekSettle{25000};
inline constexpr fw::Millis kPlaybackStartWait{8000};
inline constexpr fw::Millis kSlotSettleLimit{3000};
inline constexpr fw::Millis kMovieOptionsDelay{1500};
} // namespace playertiming

class PlayerNotifier : public fw::Notifier<std::optional<PlayerState>> {
public:
    ~PlayerNotifier() override;
    std::optional<PlayerState> build() override;

    // ---- sessions
    QCoro::Task<> openStream(QString type, QString streamIdText, QString title, QString ext, std::optional<QString> posterUrl,
                             qint64 resumeMs, OpenStreamOptions options = {});
    // True: the file plays; false: it was missing and the provider's stream plays instead.
    QCoro::Task<bool> openLocalFile(QString path, QString ext, std::optional<QString> posterUrl, qint64 resumeMs,
                                    std::optional<qint64> seriesId, qint64 streamId, QString title, QString type);
    // A past programme of a channel from the panel's archive; resumeMs is on its timeline.
    // The player location that continues the playing catch-up item elsewhere (5 s back), or
    // nothing when no catch-up item plays; liveLocation is the current location's "live" value.
    std::optional<QString> catchupHandoffLocation(const std::optional<QString> &liveLocation) const;
    QCoro::Task<> openCatchup(std::optional<QString> posterUrl, qint64 resumeMs, QDateTime startsAt, QDateTime endsAt,
                              qint64 streamId, QString title);
    QCoro::Task<> disposePlayer();
    void holdLocalPlayback();
    void releaseLocalPlaybackHold();

    // ---- transport
    void seekRelative(PlaybackDuration delta);
    void skipForward();
    void skipBackward();
    void togglePlayPause();
    void seekTo(PlaybackDuration position);
    void resumePlaybackAfterScrub();
    QCoro::Task<bool> resyncLive();
    QCoro::Task<> setVolume(double volume);
    QCoro::Task<> setAudioPreset(AudioPreset preset);
    QCoro::Task<> switchMovieSource(qint64 streamId);
    QCoro::Task<> switchLiveSource(qint64 streamId);
    void reportVodStallConfirmed();

    // The engine of the session, for the surface; none when idle.
    PlaybackEngine *engine() const { return m_engine; }
    int openGeneration() const { return m_openGeneration; }
    // A catch-up item has another format or channel left to try.
    bool hasCatchupFallback() const;

    static double normalizePlaybackVolume(double volume);
    static PlaybackDuration seekBurstTarget(PlaybackDuration position, PlaybackDuration duration, PlaybackDuration delta);

private:
    friend class PlayerNotifierTestAccess;

    // ---- engine and volume (lifecycle)
    QCoro::Task<> startEngine(PlaybackEngine *engine);
    QCoro::Task<> disposeEngine(PlaybackEngine *engine);
    PlaybackEngine *createEngine(bool live, std::optional<QString> containerExtension);
    void rememberCurrentEngineVolume();
    QCoro::Task<> flushRememberedPlaybackVolume();
    QCoro::Task<> applyRememberedPlaybackVolume(PlaybackEngine *engine);
    void rememberPlaybackVolume(double volume);
    double currentPlaybackVolume();
    void cancelSeekBurst();
    QCoro::Task<> holdPlaybackConnection();
    void publish(std::optional<PlayerState> state);
    bool overtaken(int generation, PlaybackEngine *mine) const;
    void clearFailure();
    void reportFailure(const QString &message);

    // ---- opening a source
    QCoro::Task<bool> openVodSourceOption(PlaybackSourceOption option, std::optional<QString> poster, int index,
                                      QList<PlaybackSourceOption> options, QString title, QString type,
                                      qint64 resumePositionMs = 0, std::optional<qint64> seriesId = std::nullopt,
                                      VodOpenExtras extras = {});
    QCoro::Task<> openLiveSourceOption(PlaybackSourceOption option, std::optional<QString> poster, int index,
                                       QList<PlaybackSourceOption> options, QString title, bool recoverOnOpenFailure = true);
    void detachWatchdogs();

    // ---- source options
    QCoro::Task<QList<PlaybackSourceOption>> liveSourceOptions(QString ext, std::shared_ptr<XtreamService> service, qint64 streamId);
    QCoro::Task<QList<PlaybackSourceOption>> movieSourceOptions(QString ext, std::shared_ptr<XtreamService> service, qint64 streamId);
    QCoro::Task<> populateLiveSourceOptions(QString ext, std::shared_ptr<XtreamService> service, qint64 streamId);
    QCoro::Task<> populateMovieSourceOptions(QString ext, std::shared_ptr<XtreamService> service, qint64 streamId);
    QCoro::Task<> waitForPlaybackStarted(QString type, qint64 id);
    QCoro::Task<std::optional<QList<PlaybackSourceOption>>> movieSourceOptionsFromIndex(QString ext, std::shared_ptr<XtreamService> service,
                                                                                       qint64 streamId, CatalogProfilePreferences prefs,
                                                                                       DevicePlaybackCaps caps);
    QCoro::Task<> populateSeriesSourceOptions(qint64 seriesId);
    QCoro::Task<std::optional<QString>> resolveM3uDirectUrl(qint64 streamId, std::optional<qint64> seriesId, QString type);

    // ---- progress and recent channels
    void startProgressSaving(const QString &type, qint64 streamId);
    QCoro::Task<> saveProgressNow(QString type, qint64 streamId);
    bool vodProgressWorthSaving() const;
    void startRecentLiveWatch(qint64 streamId);
    void stopRecentLiveWatch();
    void refreshHistory(bool push);

    // ---- VOD recovery and fallback
    void attachVodRecoveryWatchdog();
    void detachVodRecoveryWatchdog();
    QCoro::Task<bool> handleVodPlaybackProblem();
    QCoro::Task<bool> reopenCurrentVodSource(QString reason);
    QCoro::Task<bool> tryNextMovieSource(qint64 resumeMs);
    QCoro::Task<std::optional<bool>> checkProviderErrorPage(PlayerState state);
    void requestVodRecovery();
    void markVodInterrupted();
    void clearVodInterruption();
    void resetVodRecoveryAttempts();
    qint64 effectiveVodResumeMs() const;
    bool looksLikeVodFakeEof(PlaybackEngine &engine) const;
    bool vodReopenWouldDiscardProgress(PlaybackEngine &engine) const;
    bool withinExplicitSeekSettleWindow() const;
    void rememberExplicitVodSeekTarget(PlaybackDuration target);
    void trackVodLastKnownPosition(PlaybackDuration position);
    void checkVodStall();
    void scheduleVodRecoveryRetry(fw::Millis delay);
    void markVodRecoveryHealthy();
    void scheduleVodOfflineRetry();
    void onVodRebuffer(bool rebuffering);
    bool hasLighterVodSource(const PlayerState &state) const;
    bool isSameVodSource(const PlayerState &before) const;
    void expectSourceSwitchNotice(const PlaybackSourceOption &option, int index, int total);
    void announcePendingSourceSwitch();

    // ---- live recovery and fallback
    void attachLiveRecoveryWatchdog();
    void detachLiveRecoveryWatchdog();
    void attachLiveStartupWatchdog(qint64 streamId);
    void endLiveStartup(PlaybackEngine *engine);
    void detachLiveStartupWatchdog();
    void armLiveStallTimer();
    void reportLiveProblem(LiveProblem reason);
    void markLiveRecoveryHealthy();
    fw::Millis liveCooldownRemaining() const;
    void scheduleLiveRecoveryRetry(fw::Millis delay, LiveProblem reason);
    void scheduleLiveRetryRound();
    bool hasUntriedLiveSource(const PlayerState &state) const;
    bool isSameLiveSource(const PlayerState &before) const;
    QCoro::Task<bool> handleLivePlaybackProblem(LiveProblem reason);
    QCoro::Task<bool> tryNextLiveSource();
    QCoro::Task<bool> reopenCurrentLiveSource();
    void resetLiveRecoveryAttempts();

    // ---- catch-up
    struct CatchupSession {
        qint64 streamId{0};
        QDateTime programmeStartsAt;
        QDateTime programmeEndsAt;
        QString title;
        std::optional<QString> posterUrl;
        CatchupPanelInfo panelInfo;
        QStringList formats;
        int formatIndex{0};
        QList<StreamItem> alternates;
        int alternateIndex{0};
        std::optional<CatchupRequest> request;
        int opensInFlight{0};
        bool noNextProgramme{false};

        qint64 timelineStartMs() const;
        qint64 programmeEndMs() const;
        qint64 timelineLengthMs() const;
    };
    QCoro::Task<QList<StreamItem>> catchupAlternates(qint64 streamId);
    // False when the open failed and recovery took it over.
    QCoro::Task<bool> openCatchupAt(qint64 positionMs);
    qint64 catchupTimelinePositionMs(const PlayerState &state) const;
    QCoro::Task<bool> reopenCurrentCatchup();
    QCoro::Task<bool> tryNextCatchupSource();
    QCoro::Task<bool> tryCatchupFeed(std::shared_ptr<CatchupSession> session);
    qint64 catchupWindowFor(const CatchupSession &session, qint64 targetMs, qint64 currentMs) const;
    // The engine position to seek to, or none when the programme reopens elsewhere or cannot move.
    std::optional<PlaybackDuration> seekCatchup(const PlayerState &state, PlaybackDuration target);
    bool continueCatchupAtWindowEnd();
    QCoro::Task<> continueWithNextProgramme(std::shared_ptr<CatchupSession> session, qint64 timelinePosMs);

    template<typename P> decltype(auto) read(const P &provider) { return ref().read(provider); }

    PlaybackEngine *m_engine{nullptr};
    // Engines between creation and publication; a close disposes them at once.
    QList<QPointer<PlaybackEngine>> m_startingEngines;
    int m_openGeneration{0};
    bool m_disposing{false};

    fw::Timer m_progressTimer;
    std::optional<ProgressSaveGuard> m_progressGuard;
    int m_progressWrites{0};
    fw::Timer m_recentLiveTimer;
    fw::Millis m_recentLivePlayed{0};

    QList<QMetaObject::Connection> m_liveConnections;
    QList<QMetaObject::Connection> m_liveErrorConnections;
    QMetaObject::Connection m_liveStartupConnection;
    fw::Timer m_liveStartupTimer;
    fw::Timer m_liveStallTimer;
    fw::Timer m_liveNotPlayingTimer;
    fw::Timer m_liveRetryTimer;
    std::optional<PlaybackDuration> m_lastLivePosition;
    std::optional<fw::Millis> m_liveRecoveryStartedAt;
    int m_liveOfflineRetries{0};
    int m_liveRetryRound{0};
    bool m_liveRecovering{false};
    QList<QMetaObject::Connection> m_vodConnections;
    fw::Timer m_vodRetryTimer;
    fw::Timer m_vodStallCheckTimer;
    PlaybackDuration m_lastVodSamplePosition{0};
    int m_vodStallTicks{0};
    VodStallChain m_vodStallChain;
    std::optional<qint64> m_stallingNoticeStreamId;
    std::optional<fw::Millis> m_lastVodPositionAt;

    // Ends the pauses of this cell's background steps (waiting for playback to start, for the
    // source list) when the cell goes, so they do not sleep on with the notifier held.
    fw::CancelToken m_pausesEnd;

    fw::Timer m_volumeSaveTimer;
    fw::Timer m_seekBurstTimer;
    std::optional<PlaybackDuration> m_seekBurstTarget;
    std::optional<fw::Millis> m_lastExplicitSeekAt; // monotonic
    std::optional<double> m_rememberedVolume;

    bool m_liveRecoveryInProgress{false};
    bool m_livePausedByUser{false};
    bool m_vodPausedByUser{false};
    int m_liveReopenAttempts{0};

    bool m_vodRecoveryInProgress{false};
    std::optional<fw::Millis> m_vodRecoveryStartedAt;
    int m_vodReopenAttempts{0};
    int m_vodOfflineRetries{0};
    qint64 m_resumePositionMs{0};
    qint64 m_lastKnownPositionMs{0};
    qint64 m_lastKnownDurationMs{0};
    bool m_vodPlaybackStarted{false};
    bool m_vodStallConfirmed{false};

    QSet<qint64> m_triedLiveSourceIds;
    QSet<qint64> m_triedMovieSourceIds;
    QSet<QString> m_errorPageCheckedUrls;
    QHash<QString, QString> m_errorPageUrlOverrides;

    struct PendingSourceSwitch {
        int generation{0};
        qint64 streamId{0};
        SourceSwitchNotice notice;
    };
    std::optional<PendingSourceSwitch> m_pendingSourceSwitch;
    std::shared_ptr<CatchupSession> m_catchupSession;
};

inline const auto playerProvider = fw::NotifierProvider<PlayerNotifier>({.name = "playerProvider"});

} // namespace tavoro
