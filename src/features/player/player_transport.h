// Transport of the playing item: play/pause, seeks with their bursts of skip presses, and seeks
// on a catch-up programme's timeline. Live items are paused and played, never sought.
#pragma once

#include "framework/clock.h"
#include "framework/shared_task.h"
#include "player_session.h"

#include <optional>
#include <utility>

namespace tavoro {

class CatchupController;
class LiveRecovery;
class VodRecovery;

class PlayerTransport {
public:
    PlayerTransport(PlayerSession &session, LiveRecovery &live, VodRecovery &vod, CatchupController &catchup)
        : m_session(session), m_live(live), m_vod(vod), m_catchup(catchup)
    {
    }
    PlayerTransport(const PlayerTransport &) = delete;
    PlayerTransport &operator=(const PlayerTransport &) = delete;

    void seekRelative(PlaybackDuration delta);
    // By the skip length of the preferences.
    void skip(bool forward);
    void togglePlayPause();
    void seekTo(PlaybackDuration position);
    void resumeAfterScrub();
    // Pauses the item as the user would, so recovery leaves it alone, until released.
    void hold();
    void releaseHold();
    // Ends a burst of skip presses and its feedback.
    void cancelSeekBurst();
    // The player goes: the burst ends without touching the cells.
    void stop();
    // The last seek asked of the engine, done once the engine reports where it landed (already
    // done when there was none); the transport forgets it.
    fw::SharedTask<void> takeSeekLanding() { return std::exchange(m_seekLanding, {}); }

    // Where a burst of relative seeks lands: position + delta within 0..duration (no upper
    // bound while the duration is unknown).
    static PlaybackDuration burstTarget(PlaybackDuration position, PlaybackDuration duration, PlaybackDuration delta);

private:
    void seekEngine(PlaybackEngine &engine, PlaybackDuration target);

    PlayerSession &m_session;
    LiveRecovery &m_live;
    VodRecovery &m_vod;
    CatchupController &m_catchup;
    fw::Timer m_seekBurstTimer;
    std::optional<PlaybackDuration> m_seekBurstTarget;
    fw::SharedTask<void> m_seekLanding;
};

} // namespace tavoro
