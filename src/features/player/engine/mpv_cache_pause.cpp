/*
 * Notes when the current cache pause began and when the buffered end last moved forward;
 * ridingOut() measures both against the monotonic clock.
 */
#include "mpv_cache_pause.h"

namespace tavoro {

namespace {
constexpr fw::Millis kCachePauseRideOutLimit{35000};
constexpr fw::Millis kCacheGrowthFreshness{10000};
} // namespace

void MpvCachePause::onPausedForCache(bool paused)
{
    if (paused) {
        // Repeated reports keep the first start.
        if (!m_pausedSince)
            m_pausedSince = m_clock.monotonic();
    } else {
        m_pausedSince.reset();
    }
}

void MpvCachePause::onCacheEnd(PlaybackDuration end)
{
    // a backward jump after a seek is stored without counting as growth
    if (end > m_cacheEnd)
        m_lastGrowthAt = m_clock.monotonic();
    m_cacheEnd = end;
}

bool MpvCachePause::ridingOut() const
{
    if (!m_pausedSince || !m_lastGrowthAt)
        return false;
    const auto now = m_clock.monotonic();
    // Paused for 20 s with growth 4 s ago gives true; 10 s without growth gives false.
    return now - *m_pausedSince < kCachePauseRideOutLimit && now - *m_lastGrowthAt < kCacheGrowthFreshness;
}

} // namespace tavoro
