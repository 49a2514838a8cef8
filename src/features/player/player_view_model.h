// What the player screen binds to: the playing item, its sources, the interruption, notices and
// feedback, the volume; and what the screen forwards (transport, sources, framing).
#pragma once

#include "engine/playback_engine.h"
#include "framework/cell_list_model.h"
#include "framework/qml_cell_bridge.h"
#include "player_cells.h"
#include "preferred_tracks_monitor.h"
#include "track_preferences.h"
#include "shared/router/app_routes.h"
#include "shared/router/player_route_arguments.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <qqmlregistration.h>

#include <memory>

namespace tavoro {

class LiveZapper;
class PlaybackSyncHold;
class PlaylistHealthMonitor;
class VodInterruptionNotice;

struct PlayerSourceMenuRow {
    PlaybackSourceRow row;
    qint64 streamId{0};
    bool operator==(const PlayerSourceMenuRow &) const = default;
};

// The transient notice of a start that failed: "Error: " and the explained message.
QString failureNoticeText(const QString &messageKey, const QString &detail);

class PlayerViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasPlayback READ hasPlayback NOTIFY stateChanged)
    Q_PROPERTY(QString type READ type NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(qint64 streamId READ streamId NOTIFY stateChanged)
    // The address of the source that plays.
    Q_PROPERTY(QString sourceUrl READ sourceUrl NOTIFY stateChanged)
    Q_PROPERTY(tavoro::fw::CellListModel *sourceRows READ sourceRows CONSTANT)
    // The source the automatic row stands for: the first one.
    Q_PROPERTY(QString firstSourceLabel READ firstSourceLabel NOTIFY stateChanged)
    Q_PROPERTY(qint64 firstSourceStreamId READ firstSourceStreamId NOTIFY stateChanged)
    Q_PROPERTY(int selectedSourceIndex READ selectedSourceIndex NOTIFY stateChanged)
    // The word an unlabelled source row is called by, followed by its position.
    Q_PROPERTY(QString sourceFallbackTitle READ sourceFallbackTitle WRITE setSourceFallbackTitle NOTIFY stateChanged)
    Q_PROPERTY(bool interrupted READ interrupted NOTIFY interruptionChanged)
    // "Connection lost": 30 s after the interruption began, until closed or over.
    Q_PROPERTY(bool interruptionNoticeShown READ interruptionNoticeShown NOTIFY interruptionChanged)
    Q_PROPERTY(bool providerErrorPage READ providerErrorPage NOTIFY providerErrorPageChanged)
    Q_PROPERTY(QString failure READ failure NOTIFY failureChanged)
    Q_PROPERTY(QString switchNotice READ switchNotice NOTIFY switchNoticeChanged)
    Q_PROPERTY(QString switchReason READ switchReason NOTIFY switchNoticeChanged)
    Q_PROPERTY(int switchPosition READ switchPosition NOTIFY switchNoticeChanged)
    Q_PROPERTY(int switchTotal READ switchTotal NOTIFY switchNoticeChanged)
    Q_PROPERTY(bool seekFeedbackVisible READ seekFeedbackVisible NOTIFY seekFeedbackChanged)
    Q_PROPERTY(int seekFeedbackSeconds READ seekFeedbackSeconds NOTIFY seekFeedbackChanged)
    Q_PROPERTY(bool seekFeedbackForward READ seekFeedbackForward NOTIFY seekFeedbackChanged)
    Q_PROPERTY(QString aspectFeedback READ aspectFeedback NOTIFY aspectFeedbackChanged)
    Q_PROPERTY(QString aspectMode READ aspectMode NOTIFY aspectModeChanged)
    Q_PROPERTY(int zoomLevel READ zoomLevel NOTIFY zoomLevelChanged)
    Q_PROPERTY(double volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(tavoro::PlaybackEngine *engine READ engine NOTIFY stateChanged)
    Q_PROPERTY(bool live READ live NOTIFY stateChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playbackChanged)
    Q_PROPERTY(bool buffering READ buffering NOTIFY playbackChanged)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY playbackChanged)
    Q_PROPERTY(bool audioOnly READ audioOnly NOTIFY playbackChanged)
    // A high-dynamic-range picture on a display not known to lack HDR.
    Q_PROPERTY(bool hdrShown READ hdrShown NOTIFY playbackChanged)
    Q_PROPERTY(qint64 positionMs READ positionMs NOTIFY positionChanged)
    Q_PROPERTY(qint64 durationMs READ durationMs NOTIFY positionChanged)
    Q_PROPERTY(bool opening READ opening NOTIFY openingChanged)
    Q_PROPERTY(QString errorKey READ errorKey NOTIFY errorChanged)
    Q_PROPERTY(QString errorDetail READ errorDetail NOTIFY errorChanged)
    Q_PROPERTY(QString errorTitleKey READ errorTitleKey NOTIFY errorChanged)
    Q_PROPERTY(bool stallingNotice READ stallingNotice NOTIFY switchNoticeChanged)
    // the seek step of the skip buttons and keys, in seconds
    Q_PROPERTY(int skipSeconds READ skipSeconds NOTIFY skipSecondsChanged)
    // what the page's location names: the item id, its series and poster
    Q_PROPERTY(QString routeId READ routeId NOTIFY routeChanged)
    Q_PROPERTY(qint64 routeSeriesId READ routeSeriesId NOTIFY routeChanged)
    Q_PROPERTY(QString routePoster READ routePoster NOTIFY routeChanged)
    // the live channel tray's page, under qrc:/TavoroTV/; empty without one
    Q_PROPERTY(QString channelTrayPage READ channelTrayPage CONSTANT)
    // where back leads when nothing is below the player
    Q_PROPERTY(QString homeLocation READ homeLocation CONSTANT)

public:
    explicit PlayerViewModel(QObject *parent = nullptr);
    explicit PlayerViewModel(fw::ProviderContainer &container, QObject *parent = nullptr);
    ~PlayerViewModel() override;

    bool hasPlayback() const;
    QString type() const;
    QString title() const;
    qint64 streamId() const;
    QString sourceUrl() const;
    // The source menu's rows, keyed by stream id.
    fw::CellListModel *sourceRows() { return &m_sourceRows; }
    QString firstSourceLabel() const { return m_sources.isEmpty() ? QString() : m_sources.first().row.label; }
    qint64 firstSourceStreamId() const { return m_sources.isEmpty() ? 0 : m_sources.first().streamId; }
    int selectedSourceIndex() const;
    QString sourceFallbackTitle() const { return m_sourceFallbackTitle; }
    void setSourceFallbackTitle(const QString &title);
    bool interrupted() const;
    bool interruptionNoticeShown() const;
    bool providerErrorPage() const;
    QString failure() const;
    QString switchNotice() const;
    // "recovery", "deviceFit", "catchupFeed" or "stallingSource"; empty without a notice.
    QString switchReason() const;
    int switchPosition() const;
    int switchTotal() const;
    bool seekFeedbackVisible() const;
    int seekFeedbackSeconds() const;
    bool seekFeedbackForward() const;
    QString aspectFeedback() const;
    QString aspectMode() const;
    int zoomLevel() const;
    double volume() const { return m_volume; }
    PlaybackEngine *engine() const;
    bool live() const;
    bool playing() const;
    bool buffering() const;
    bool hasPicture() const;
    bool audioOnly() const;
    bool hdrShown() const;
    qint64 positionMs() const;
    qint64 durationMs() const;
    qint64 bufferedMs() const;
    qint64 timelineOffsetMs() const;
    VodInterruption interruptionState() const;
    bool opening() const { return m_opening; }
    QString errorKey() const { return m_errorKey; }
    QString errorDetail() const { return m_errorDetail; }
    QString errorTitleKey() const { return m_errorTitleKey; }
    QString routeId() const { return m_route.id.trimmed(); }
    QString channelTrayPage() const { return m_container->read(playerChannelTrayPageProvider); }
    qint64 routeSeriesId() const { return m_route.seriesId.value_or(0); }
    QString routePoster() const { return m_route.poster.value_or(QString()); }
    bool stallingNotice() const;
    QString homeLocation() const { return approutes::home; }
    int skipSeconds() const;

    // Starts what the player location asks for (the player route's arguments, as the page got
    // them); a newer call wins, a failed start shows its explained error.
    Q_INVOKABLE void open(const tavoro::PlayerRouteArguments &route);

    Q_INVOKABLE void togglePlayPause();
    // Mutes, or goes back to the level before muting (100 when none was seen).
    Q_INVOKABLE void toggleMute();
    // Steps to the neighbouring live channel; the page replaces its location with the one
    // announced by replaceLocationRequested. Two presses before the first lands step once.
    Q_INVOKABLE void zap(int step);
    Q_INVOKABLE void skipForward();
    Q_INVOKABLE void skipBackward();
    Q_INVOKABLE void seekToMs(qint64 positionMs);
    Q_INVOKABLE void changeVolume(double delta);
    Q_INVOKABLE void setVolume(double volume);
    Q_INVOKABLE void switchSource(qint64 streamId);
    Q_INVOKABLE void cycleAspect(bool forward);
    Q_INVOKABLE void stepZoom(int steps);
    // The picture formats in the menu's order, by name.
    Q_INVOKABLE QStringList offeredAspectModes() const;
    // Choosing the current format again changes (and stores) nothing.
    Q_INVOKABLE void setAspectMode(const QString &name);
    // A zoom level picked on the gauge; the format becomes zoom.
    Q_INVOKABLE void setZoomLevel(int percent);
    Q_INVOKABLE void confirmStall();
    Q_INVOKABLE void dismissInterruptionNotice();
    // The live channel back at its live edge; true when playback was restored.
    QCoro::Task<bool> resyncLive();
    Q_INVOKABLE void close();

Q_SIGNALS:
    void stateChanged();
    void interruptionChanged();
    void providerErrorPageChanged();
    void failureChanged();
    void switchNoticeChanged();
    void seekFeedbackChanged();
    void aspectFeedbackChanged();
    void aspectModeChanged();
    void zoomLevelChanged();
    void volumeChanged();
    void playbackChanged();
    void positionChanged();
    void openingChanged();
    void errorChanged();
    void replaceLocationRequested(const QString &location);
    void skipSecondsChanged();
    void routeChanged();

private:
    void bindCells();
    void followEngine();
    void showSources();
    void setOpening(bool opening);
    PlaylistHealthMonitor &healthMonitor();
    void setError(const QString &key, const QString &detail);
    void showGivenUpFailure(const std::optional<PlayerFailure> &failure);
    // The engine found no sound output (true) or opened one again: the first says so once.
    void noteSoundOutput(bool missing);
    void reopenAfterCast(std::chrono::milliseconds tvPosition);
    QString explainedKey(const QString &key) const;
    fw::ProviderContainer *m_container;
    fw::QmlCellBridge m_cells;
    double m_volume{100};
    double m_unmuteVolume{100};
    PlayerRouteArguments m_route;
    std::unique_ptr<LiveZapper> m_zapper;
    std::unique_ptr<PlaybackSyncHold> m_syncHold;
    std::unique_ptr<VodInterruptionNotice> m_interruptionNotice;
    QString m_sourceFallbackTitle{QStringLiteral("Source")};
    QList<PlayerSourceMenuRow> m_sources;
    fw::CellListModel m_sourceRows;
    QPointer<PlaybackEngine> m_engine;
    std::unique_ptr<PreferredTracksMonitor> m_tracksMonitor;
    QList<QMetaObject::Connection> m_engineConnections;
    bool m_opening{false};
    int m_openRun{0};
    QString m_errorKey;
    QString m_errorDetail;
    QString m_errorTitleKey{QStringLiteral("playbackErrorTitle")};
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
    // The screen whose open the player session belongs to; only it ends the session when it goes.
    static PlayerViewModel *s_owner;
};

} // namespace tavoro
