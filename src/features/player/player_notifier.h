// The one owner of playback: it creates, starts and disposes the playback engine, opens live
// channels, films, episodes, catch-up programmes and downloaded files from their ranked sources,
// switches between sources and publishes PlayerState. Its duties with timers and state of their
// own (opening a source, live and on-demand recovery, catch-up, source lists, progress, volume)
// are classes it owns. Everything runs on the UI thread; every asynchronous step re-checks the open generation
// after each wait, so the newest open wins and an overtaken one disposes what it created.
#pragma once

#include "catchup_controller.h"
#include "engine/playback_engine.h"
#include "framework/cells.h"
#include "framework/shared_task.h"
#include "live_recovery.h"
#include "playback_engine_starter.h"
#include "playback_progress.h"
#include "playback_source_opener.h"
#include "playback_volume.h"
#include "player_session.h"
#include "player_state.h"
#include "player_transport.h"
#include "source_list_loader.h"
#include "vod_recovery.h"

#include <QDateTime>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

namespace tavoro {

// The downloaded file is gone and no provider is connected to play it online.
class OfflineLocalFallbackUnavailable : public std::runtime_error {
public:
    OfflineLocalFallbackUnavailable() : std::runtime_error("Offline file missing and no provider") {}
};

// The downloaded file is there but did not start: nothing of the provider's was involved.
class OfflineFileUnplayable : public PlayerOpenError {
public:
    using PlayerOpenError::PlayerOpenError;
};

struct OpenStreamOptions {
    std::optional<qint64> seriesId;
    bool extFromHistory{false};
    std::optional<qint64> liveSourceId;
    bool pinLiveSource{false};
};

class PlayerNotifier : public fw::Notifier<std::optional<PlayerState>>, private PlayerSession, private SourceOpenHost {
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
    QCoro::Task<> openCatchup(std::optional<QString> posterUrl, qint64 resumeMs, QDateTime startsAt, QDateTime endsAt,
                              qint64 streamId, QString title);
    // The player location that continues the playing catch-up item elsewhere (5 s back), or
    // nothing when no catch-up item plays; liveLocation is the current location's "live" value.
    std::optional<QString> catchupHandoffLocation(const std::optional<QString> &liveLocation) const
    {
        return m_catchup.handoffLocation(liveLocation);
    }
    // A catch-up item has another format or channel left to try.
    bool hasCatchupFallback() const { return m_catchup.hasFallback(); }
    // Counts the items opened; the sources and retries of one item share its number.
    int item() const { return m_item; }
    QCoro::Task<> disposePlayer();
    void holdLocalPlayback() { m_transport.hold(); }
    void releaseLocalPlaybackHold() { m_transport.releaseHold(); }
    // The cast handed the item back: a film or episode goes on where the television was
    // (tvPosition, on the stream the cast played), a live channel reopens at its live edge, as
    // the engine held paused meanwhile is minutes behind. An item recovery gave up on during
    // the cast is left to its screen, which opens it again.
    QCoro::Task<> resumeAfterCast(PlaybackDuration tvPosition);

    // ---- transport
    void seekRelative(PlaybackDuration delta) { m_transport.seekRelative(delta); }
    void skipForward() { m_transport.skip(true); }
    void skipBackward() { m_transport.skip(false); }
    void togglePlayPause() { m_transport.togglePlayPause(); }
    void seekTo(PlaybackDuration position) { m_transport.seekTo(position); }
    // Monotonic time of the viewer's last seek of an on-demand item.
    std::optional<fw::Millis> lastExplicitSeekAt() const { return m_vod.lastExplicitSeekAt(); }
    void resumePlaybackAfterScrub() { m_transport.resumeAfterScrub(); }
    QCoro::Task<> setVolume(double volume) { return m_volume.set(volume); }
    QCoro::Task<> setAudioPreset(AudioPreset preset);
    QCoro::Task<> switchMovieSource(qint64 streamId);
    QCoro::Task<> switchLiveSource(qint64 streamId);
    void reportVodStallConfirmed() { m_vod.reportStallConfirmed(); }
    // Brings a live channel back to its live edge by reopening its source (the next source when
    // that fails); true when playback was restored.
    QCoro::Task<bool> resyncLive() { return m_live.resync(); }

    // The engine of the session, for the surface; none when idle.
    PlaybackEngine *engine() const override { return m_engine; }
    int openGeneration() const override { return m_openGeneration; }

    static double normalizePlaybackVolume(double volume) { return PlaybackVolume::normalize(volume); }
    static PlaybackDuration seekBurstTarget(PlaybackDuration position, PlaybackDuration duration, PlaybackDuration delta)
    {
        return PlayerTransport::burstTarget(position, duration, delta);
    }

private:
    friend class PlayerNotifierTestAccess;

    // ---- what the duties ask of the player
    const PlayerState *current() const override;
    bool alive() const override { return mounted(); }
    std::shared_ptr<void> keepAlive() override { return retainSelf(); }
    fw::ProviderContainer &cells() override;
    void publish(std::optional<PlayerState> state) override;
    void reportFailure(const QString &message) override;
    QCoro::Task<> openLiveSource(PlaybackSourceOption option, std::optional<QString> poster, int index,
                                 QList<PlaybackSourceOption> options, QString title) override
    {
        return m_opener.openLive(std::move(option), std::move(poster), index, std::move(options), std::move(title), false);
    }
    QCoro::Task<bool> openVodSource(VodSourceOpen open) override { return m_opener.openVod(std::move(open)); }
    QCoro::Task<> saveProgressNow(QString type, qint64 streamId) override { return m_progress.saveNow(type, streamId); }
    QCoro::Task<QList<PlaybackSourceOption>> movieSourceOptions(QString ext, qint64 streamId) override;

    // ---- what the source opener asks of the player
    int beginOpen() override { return ++m_openGeneration; }
    bool overtaken(int generation, PlaybackEngine *mine) const override;
    void leaveSource() override;
    void adoptEngine(PlaybackEngine *engine) override { m_engine = engine; }
    // Unpublishes the engine first when it is the session's.
    QCoro::Task<> disposeEngine(PlaybackEngine *engine) override;
    QCoro::Task<> recordHistory(QString type, qint64 streamId, QString title, std::optional<QString> poster, QString ext,
                                std::optional<qint64> seriesId) override;

    // Closes what plays and starts an item afresh: no source tried, no failure shown.
    QCoro::Task<> beginItem();
    // Writes lastWrite from the engine first, then disposes of it.
    QCoro::Task<> releaseEngines(fw::SharedTask<void> previous, PlaybackEngine *engine,
                                 std::optional<PlaybackProgress::PendingWrite> lastWrite, fw::SharedTask<void> seekLanding);
    QCoro::Task<> holdPlaybackConnection();
    void clearFailure();
    QCoro::Task<> openLive(std::shared_ptr<XtreamService> service, qint64 id, QString title, QString ext,
                           std::optional<QString> posterUrl, OpenStreamOptions options);

    template<typename P> decltype(auto) read(const P &provider) { return ref().read(provider); }

    PlaybackEngine *m_engine{nullptr};
    int m_openGeneration{0};
    int m_item{0};
    fw::SharedTask<void> m_release;

    LiveRecovery m_live{*this};
    CatchupController m_catchup{*this, m_vod};
    VodRecovery m_vod{*this, m_catchup};
    SourceListLoader m_sources{*this};
    PlaybackProgress m_progress{*this, m_vod};
    PlaybackVolume m_volume{*this};
    PlaybackEngineStarter m_starter{*this, m_volume};
    PlayerTransport m_transport{*this, m_live, m_vod, m_catchup};
    PlaybackSourceOpener m_opener{*this, *this, m_starter, m_live, m_vod, m_progress};
};

inline const auto playerProvider = fw::NotifierProvider<PlayerNotifier>({.name = "playerProvider"});

} // namespace tavoro
