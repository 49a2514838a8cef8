// Tells whether the current cache pause is being ridden out: playback stalled recently and
// buffered data is still arriving, so recovery should wait rather than act.
#pragma once

#include "framework/clock.h"
#include "playback_types.h"

#include <optional>

namespace tavoro {

class MpvCachePause {
public:
    explicit MpvCachePause(fw::Clock &clock = fw::Clock::instance()) : m_clock(clock) {}

    void onPausedForCache(bool paused);
    void onCacheEnd(PlaybackDuration end);
    bool ridingOut() const;

private:
    fw::Clock &m_clock;
    std::optional<fw::Millis> m_pausedSince;
    std::optional<fw::Millis> m_lastGrowthAt;
    PlaybackDuration m_cacheEnd{0};
};

} // namespace tavoro
