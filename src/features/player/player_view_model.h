// What the player screen binds to: the playing item and its start, the transport it forwards;
// and, one object per duty, its sources, notices, framing, key feedback and volume.
#pragma once

#include "engine/playback_engine.h"
#include "framework/qml_cell_bridge.h"
#include "framework/qml_container.h"
#include "player_cells.h"
#include "player_framing_view_model.h"
#include "player_notices_view_model.h"
#include "player_sound_view_model.h"
#include "player_sources_view_model.h"
#include "preferred_tracks_monitor.h"
#include "shared/router/app_routes.h"
#include "shared/router/player_route_arguments.h"
#include "track_preferences.h"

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

// The transient notice of a start that failed: "Error: " and the explained message.
QString failureNoticeText(const QString &messageKey, const QString &detail);

class PlayerViewModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool hasPlayback READ hasPlayback NOTIFY stateChanged)
    Q_PROPERTY(QString type READ type NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(qint64 streamId READ streamId NOTIFY stateChanged)
    // The address of the source that plays.
    Q_PROPERTY(QString sourceUrl READ sourceUrl NOTIFY stateChanged)
    Q_PROPERTY(tavoro::PlayerSourcesViewModel *sources READ sources CONSTANT)
    Q_PROPERTY(tavoro::PlayerNoticesViewModel *notices READ notices CONSTANT)
    Q_PROPERTY(tavoro::PlayerFramingViewModel *framing READ framing CONSTANT)
    Q_PROPERTY(tavoro::PlayerFeedbackViewModel *feedback READ feedback CONSTANT)
    Q_PROPERTY(tavoro::PlayerSoundViewModel *sound READ sound CONSTANT)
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
    PlayerSourcesViewModel *sources() const { return m_sources; }
    PlayerNoticesViewModel *notices() const { return m_notices; }
    PlayerFramingViewModel *framing() const { return m_framing; }
    PlayerFeedbackViewModel *feedback() const { return m_feedback; }
    PlayerSoundViewModel *sound() const { return m_sound; }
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
    bool opening() const { return m_opening; }
    QString errorKey() const { return m_errorKey; }
    QString errorDetail() const { return m_errorDetail; }
    QString errorTitleKey() const { return m_errorTitleKey; }
    QString routeId() const { return m_route.id.trimmed(); }
    QString channelTrayPage() const { return m_container->read(playerChannelTrayPageProvider); }
    qint64 routeSeriesId() const { return m_route.seriesId.value_or(0); }
    QString routePoster() const { return m_route.poster.value_or(QString()); }
    QString homeLocation() const { return approutes::home; }
    int skipSeconds() const;

    // Starts what the player location asks for (the player route's arguments, as the page got
    // them); a newer call wins, a failed start shows its explained error.
    Q_INVOKABLE void open(const tavoro::PlayerRouteArguments &route);

    Q_INVOKABLE void togglePlayPause();
    // Steps to the neighbouring live channel; the page replaces its location with the one
    // announced by replaceLocationRequested. Two presses before the first lands step once.
    Q_INVOKABLE void zap(int step);
    Q_INVOKABLE void skipForward();
    Q_INVOKABLE void skipBackward();
    Q_INVOKABLE void seekToMs(qint64 positionMs);
    Q_INVOKABLE void confirmStall();
    // The live channel back at its live edge; true when playback was restored.
    QCoro::Task<bool> resyncLive();
    Q_INVOKABLE void close();

Q_SIGNALS:
    void stateChanged();
    void playbackChanged();
    void positionChanged();
    void openingChanged();
    void errorChanged();
    void replaceLocationRequested(const QString &location);
    void skipSecondsChanged();
    void routeChanged();

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    void bindCells();
    void followEngine();
    void setOpening(bool opening);
    PlaylistHealthMonitor &healthMonitor();
    void setError(const QString &key, const QString &detail);
    void showGivenUpFailure(const std::optional<PlayerFailure> &failure);
    // The engine found no sound output (true) or opened one again: the first says so once.
    void noteSoundOutput(bool missing);
    void reopenAfterCast(std::chrono::milliseconds tvPosition);
    QString explainedKey(const QString &key) const;
    fw::ProviderContainer *m_container{nullptr};
    fw::QmlCellBridge m_cells;
    PlayerRouteArguments m_route;
    std::unique_ptr<LiveZapper> m_zapper;
    std::unique_ptr<PlaybackSyncHold> m_syncHold;
    // the duties, children of this one
    PlayerSourcesViewModel *m_sources{nullptr};
    PlayerNoticesViewModel *m_notices{nullptr};
    PlayerFramingViewModel *m_framing{nullptr};
    PlayerFeedbackViewModel *m_feedback{nullptr};
    PlayerSoundViewModel *m_sound{nullptr};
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
