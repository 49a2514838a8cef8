// Holds progress writes back after a long gap between two moving samples (a long pause, a
// computer that slept) until playback has moved on or the user has seeked.
#pragma once

#include <QtGlobal>

#include <chrono>
#include <optional>

namespace tavoro {

class ProgressSaveGuard {
public:
    // Times are on the monotonic clock.
    ProgressSaveGuard(std::chrono::milliseconds gapThreshold, std::chrono::milliseconds resumeAdvance, std::chrono::milliseconds createdAt)
        : m_gapThreshold(gapThreshold), m_resumeAdvance(resumeAdvance), m_lastSampleAt(createdAt)
    {
    }

    // Whether the sample at positionMs may be written; updates the guard.
    bool shouldRecord(std::optional<std::chrono::milliseconds> lastSeekAt, std::chrono::milliseconds now, qint64 positionMs);
    bool holding() const { return m_heldFromMs.has_value(); }

private:
    std::chrono::milliseconds m_gapThreshold;
    std::chrono::milliseconds m_resumeAdvance;
    std::optional<qint64> m_lastPositionMs;
    std::chrono::milliseconds m_lastSampleAt;
    std::optional<qint64> m_heldFromMs;
    std::optional<std::chrono::milliseconds> m_heldSince;
};

} // namespace tavoro
