// Holds progress writes back after a long gap between two moving samples (a long pause, a
// computer that slept) until playback has moved on or the user has seeked.
#pragma once

#include <QDateTime>

#include <chrono>
#include <optional>

namespace tavoro {

class ProgressSaveGuard {
public:
    ProgressSaveGuard(std::chrono::milliseconds gapThreshold, std::chrono::milliseconds resumeAdvance, QDateTime createdAt)
        : m_gapThreshold(gapThreshold), m_resumeAdvance(resumeAdvance), m_lastSampleAt(std::move(createdAt))
    {
    }

    // Whether the sample at positionMs may be written; updates the guard.
    bool shouldRecord(const std::optional<QDateTime> &lastSeekAt, const QDateTime &now, qint64 positionMs);
    bool holding() const { return m_heldFromMs.has_value(); }

private:
    std::chrono::milliseconds m_gapThreshold;
    std::chrono::milliseconds m_resumeAdvance;
    std::optional<qint64> m_lastPositionMs;
    QDateTime m_lastSampleAt;
    std::optional<qint64> m_heldFromMs;
    std::optional<QDateTime> m_heldSince;
};

} // namespace tavoro
