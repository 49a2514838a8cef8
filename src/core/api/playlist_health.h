// Whether the active provider can be reached now, and how fast: one probe on demand (the
// settings' provider card) and a monitor that probes in the background while nothing plays,
// publishes a report and counts the notices of the provider going silent and coming back.
#pragma once

#include "core/models/credential.h"
#include "core/models/xtream_account_info.h"
#include "framework/cells.h"
#include "framework/clock.h"

#include <QDateTime>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavoro {

enum class PlaylistHealthStatus { online, slow, unreachable };

struct PlaylistHealth {
    PlaylistHealthStatus status{PlaylistHealthStatus::unreachable};
    std::optional<qint64> latencyMs;
    std::optional<XtreamAccountInfo> accountInfo;

    bool isReachable() const { return status != PlaylistHealthStatus::unreachable; }
    bool operator==(const PlaylistHealth &) const = default;
};

struct PlaylistHealthReport {
    PlaylistHealth health;
    int notices{0};
    // the verdict is not to be shown (it may be about a playback that hid the provider)
    bool stale{false};

    bool operator==(const PlaylistHealthReport &) const = default;
};

namespace playlist_health {
using namespace std::chrono_literals;
inline constexpr fw::Millis probeTimeout = 5s;
inline constexpr fw::Millis retryAfter = 5s;
inline constexpr qint64 slowFromMs = 2000;
inline constexpr fw::Millis firstProbe = 4s;
inline constexpr fw::Millis minimumDelay = 3s;
inline constexpr fw::Millis reachableInterval = 600s;
inline constexpr fw::Millis unreachableInterval = 60s;
inline constexpr fw::Millis failureProbeSpacing = 30s;
} // namespace playlist_health

// One probe, tried again once after 5 s when the first says unreachable. Never fails.
QCoro::Task<PlaylistHealth> probePlaylistHealth(Credential credential);

class PlaylistHealthMonitor : public fw::Notifier<std::optional<PlaylistHealthReport>> {
public:
    using Probe = std::function<QCoro::Task<PlaylistHealth>(Credential)>;

    std::optional<PlaylistHealthReport> build() override;

    void onPlaybackStarted();
    void onPlaybackEnded();
    void onPlaybackFailed();
    void onAppResumed();

    // Tests replace the probe; the default is probePlaylistHealth.
    void setProbeForTesting(Probe probe) { m_probeFn = std::move(probe); }
    bool hasPendingProbe() const { return m_timer.isActive(); }

private:
    void schedule(fw::Millis delay);
    QCoro::Task<> probe(quint64 generation, bool ignorePlaybackGate = false);
    void publish(const PlaylistHealth &health);
    void markVerdictStale();
    fw::Millis delayUntilNextProbe() const;
    std::optional<Credential> credential() const;

    fw::Timer m_timer;
    bool m_probing{false};
    int m_playbacks{0};
    quint64 m_generation{0};
    int m_notices{0};
    // monotonic: a clock correction neither holds probes back nor lets them crowd
    std::optional<fw::Millis> m_lastProbeAt;
    std::optional<fw::Millis> m_lastFailureProbeAt;
    Probe m_probeFn;
};

inline const auto playlistHealthMonitorProvider =
    fw::NotifierProvider<PlaylistHealthMonitor>({.name = "playlistHealthMonitorProvider"});

} // namespace tavoro
