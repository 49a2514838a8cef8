// Chooses how many seconds libmpv buffers before resuming after a cache stall
// ("cache-pause-wait"): repeated stalls wait longer, a stall right after a seek waits least.
#pragma once

#include "framework/clock.h"

#include <functional>
#include <optional>

namespace tavoro {

class MpvStallResumePolicy {
public:
    using SetWait = std::function<void(int seconds)>;

    explicit MpvStallResumePolicy(SetWait setCachePauseWait, fw::Clock &clock = fw::Clock::instance());

    void onPausedForCache(bool paused);
    void onSeek();
    void dispose();

    int stallCount() const { return m_stallCount; }
    bool backstopActive() const { return m_backstop.isActive(); }

private:
    void apply(int seconds);

    SetWait m_setCachePauseWait;
    fw::Clock &m_clock;
    std::optional<fw::Millis> m_lastStallEndAt;
    std::optional<fw::Millis> m_lastSeekAt;
    int m_stallCount{0};
    bool m_lastPausedForCache{false};
    bool m_inStall{false};
    fw::Timer m_backstop;
    bool m_disposed{false};
};

} // namespace tavoro
