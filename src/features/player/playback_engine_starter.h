// Creates, starts and disposes playback engines for the player: an engine is started (volume,
// audio preset) before it is published, and one that fails to start or is closed during its
// start is released here.
#pragma once

#include "player_session.h"

#include <QList>
#include <QPointer>

#include <optional>

namespace tavoro {

class PlaybackVolume;

class PlaybackEngineStarter {
public:
    PlaybackEngineStarter(PlayerSession &session, PlaybackVolume &volume) : m_session(session), m_volume(volume) {}
    PlaybackEngineStarter(const PlaybackEngineStarter &) = delete;
    PlaybackEngineStarter &operator=(const PlaybackEngineStarter &) = delete;

    // Waits for what the factory's engines need loaded (off this thread), then makes one; nothing
    // when the player closed or another open began meanwhile. Throws PlaybackEngineError when
    // that could not be loaded.
    QCoro::Task<PlaybackEngine *> create(bool live, std::optional<QString> containerExtension);
    // Throws when the engine cannot start, having disposed it; an engine closed during its start
    // is left to the caller's overtaken check.
    QCoro::Task<> start(PlaybackEngine *engine);
    // Disposes every engine still starting; their opens delete them when they notice.
    QCoro::Task<> closeStarting();
    // A hung or failing dispose does not hold up the player.
    static QCoro::Task<> dispose(PlaybackEngine *engine);

private:
    PlayerSession &m_session;
    PlaybackVolume &m_volume;
    QList<QPointer<PlaybackEngine>> m_starting;
};

} // namespace tavoro
