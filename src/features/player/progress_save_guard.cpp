/*
 * Rates each playback sample as writable or not, holding from the position before a gap until a
 * seek or enough advance.
 */
#include "progress_save_guard.h"

namespace tavoro {

bool ProgressSaveGuard::shouldRecord(std::optional<std::chrono::milliseconds> lastSeekAt, std::chrono::milliseconds now, qint64 positionMs)
{
    // Leaves m_lastSampleAt untouched, so time spent paused at one position counts towards the
    // gap.
    if (m_lastPositionMs == positionMs)
        return false;
    const std::optional<qint64> previous = m_lastPositionMs;
    m_lastPositionMs = positionMs;
    if (previous && now - m_lastSampleAt >= m_gapThreshold) {
        m_heldFromMs = previous;
        m_heldSince = now;
    }
    m_lastSampleAt = now;
    if (!m_heldFromMs)
        return true;
    if (lastSeekAt && m_heldSince && *lastSeekAt >= *m_heldSince - std::chrono::milliseconds(5000)) {
        m_heldFromMs.reset();
        m_heldSince.reset();
        return true;
    }
    // Moving backwards keeps the hold.
    if (positionMs - *m_heldFromMs < m_resumeAdvance.count())
        return false;
    m_heldFromMs.reset();
    m_heldSince.reset();
    return true;
}

} // namespace tavoro
