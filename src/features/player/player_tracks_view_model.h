// What the player's tracks menu binds to: the rows of the playing engine's audio tracks,
// subtitles and sound presets, kept live while the menu is open, and what a chosen row does
// (switch the track and remember the choice, or change the preset).
#pragma once

#include "engine/playback_engine.h"
#include "framework/qml_cell_bridge.h"
#include "framework/qml_container.h"
#include "player_track_rows.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

namespace tavoro {

class PlayerTracksViewModel : public QObject, public fw::HandedContainer {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(tavoro::PlaybackEngine *engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(tavoro::PlayerTrackRowModel *rows READ rows CONSTANT)

public:
    explicit PlayerTracksViewModel(QObject *parent = nullptr);
    explicit PlayerTracksViewModel(fw::ProviderContainer &container, QObject *parent = nullptr);

    PlaybackEngine *engine() const { return m_engine; }
    void setEngine(PlaybackEngine *engine);
    PlayerTrackRowModel *rows() { return &m_rows; }

    // Runs the row's action; nothing for a heading or a row that is gone.
    Q_INVOKABLE void choose(int row);

Q_SIGNALS:
    void engineChanged();

private:
    void takeContainer(fw::ProviderContainer &cells) override;
    void rebuild();

    fw::QmlCellBridge m_cells;
    QPointer<PlaybackEngine> m_engine;
    QList<QMetaObject::Connection> m_engineConnections;
    PlaybackTracks m_tracks;
    PlayerTrackRowModel m_rows;
};

} // namespace tavoro
