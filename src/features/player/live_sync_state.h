// The "LIVE" pill of a live channel's bar: whether playback is taken to be at the live edge,
// judged from the engine's playing and buffering alone (a pause after playback started, or
// buffering for 5 s, puts it behind), and the press that brings it back. Only a resync that
// succeeds marks it at the live edge again. A new engine or a new source address starts afresh.
#pragma once

#include "framework/clock.h"
#include "player_view_model.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace tavoro {

class PlaybackEngine;

namespace livesync {
inline constexpr fw::Millis stallBehindAfter{5000};
} // namespace livesync

class LiveSyncState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tavoro::PlaybackEngine *engine READ engine WRITE setEngine NOTIFY engineChanged)
    // The address of the source being played: another one starts a fresh state.
    Q_PROPERTY(QString sourceUrl READ sourceUrl WRITE setSourceUrl NOTIFY engineChanged)
    // Whose resync a press runs (the page's player).
    Q_PROPERTY(tavoro::PlayerViewModel *player READ player WRITE setPlayer NOTIFY engineChanged)
    Q_PROPERTY(bool atLiveEdge READ atLiveEdge NOTIFY stateChanged)
    Q_PROPERTY(bool resyncing READ resyncing NOTIFY stateChanged)
    // Behind the live edge with no resync running: a press resyncs.
    Q_PROPERTY(bool pressable READ pressable NOTIFY stateChanged)

public:
    using ResyncAction = std::function<QCoro::Task<bool>()>;

    explicit LiveSyncState(QObject *parent = nullptr);
    ~LiveSyncState() override;

    PlaybackEngine *engine() const { return m_engine; }
    void setEngine(PlaybackEngine *engine);
    QString sourceUrl() const { return m_sourceUrl; }
    void setSourceUrl(const QString &url);
    PlayerViewModel *player() const { return m_player; }
    void setPlayer(PlayerViewModel *player);
    bool atLiveEdge() const { return m_atLiveEdge; }
    bool resyncing() const { return m_resyncing; }
    bool pressable() const { return !m_atLiveEdge && !m_resyncing; }

    // Replaces the player's resync (tests).
    void setResyncAction(ResyncAction action) { m_action = std::move(action); }

    Q_INVOKABLE void press();

Q_SIGNALS:
    void engineChanged();
    void stateChanged();

private:
    void attach();
    void detach();
    void restart();
    void evaluate();
    void markBehind();
    QCoro::Task<bool> runResync();

    QPointer<PlaybackEngine> m_engine;
    QPointer<PlayerViewModel> m_player;
    QString m_sourceUrl;
    ResyncAction m_action;
    QList<QMetaObject::Connection> m_connections;
    fw::Timer m_stallTimer;
    bool m_atLiveEdge{true};
    bool m_hasPlayed{false};
    bool m_resyncing{false};
    // Each fresh start; a resync that ends after one belongs to the old state.
    int m_generation{0};
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tavoro
