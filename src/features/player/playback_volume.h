// The volume the user last chose: remembered across engines, written to the preferences a
// moment after it settles, and given to each new engine before it plays.
#pragma once

#include "framework/clock.h"
#include "player_session.h"

#include <optional>

namespace tavoro {

class PlaybackVolume {
public:
    explicit PlaybackVolume(PlayerSession &session) : m_session(session) {}
    PlaybackVolume(const PlaybackVolume &) = delete;
    PlaybackVolume &operator=(const PlaybackVolume &) = delete;

    // 0..100; not a number gives 100.
    static double normalize(double volume);

    // Remembers the volume and gives it to the session's engine.
    QCoro::Task<> set(double volume);
    void remember(double volume);
    void rememberEngineVolume();
    // Writes a remembered volume now instead of after the pause.
    void flush();
    QCoro::Task<> applyTo(PlaybackEngine *engine);
    // The player goes: a pending write is made.
    void close();

private:
    double current();
    void write(double volume);

    PlayerSession &m_session;
    fw::Timer m_saveTimer;
    std::optional<double> m_remembered;
};

} // namespace tavoro
