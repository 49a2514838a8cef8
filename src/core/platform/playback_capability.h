// What this device can decode and show (empty on this build: no limit), whether playback holds
// one of the provider's connections, and the quality rank of a picture size.
#pragma once

#include "core/models/device_playback_caps.h"
#include "framework/cells.h"

#include <QVariant>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavoro {

// 100 SD, 200 720p, 300 1080p, 400 4K, 500 8K; none without both sides above 0.
std::optional<int> playbackQualityRank(std::optional<qint64> longSide, std::optional<qint64> shortSide);
// A map with "width" and "height" numbers (truncated); anything else has no rank.
std::optional<int> playbackQualityRankOf(const QVariant &size);

class DevicePlaybackProbe {
public:
    // The first call starts the probe; every call gets the same result object.
    static QCoro::Task<std::shared_ptr<const DevicePlaybackCaps>> probe();
    static std::shared_ptr<const DevicePlaybackCaps> lastResult();
    static int runs();
};

class DevicePlaybackCapsNotifier : public fw::Notifier<DevicePlaybackCaps> {
public:
    DevicePlaybackCaps build() override;
    // Reports of undecodable videos change nothing here.
    QCoro::Task<> recordDecodeFailure(int qualityRank);
};
inline const auto devicePlaybackCapsProvider =
    fw::NotifierProvider<DevicePlaybackCapsNotifier>({.name = "devicePlaybackCapsProvider"});

class PlaybackPresenceNotifier : public fw::Notifier<bool> {
public:
    bool build() override { return false; }
    void set(bool holdsConnection);
};
inline const auto playbackHoldsConnectionProvider =
    fw::NotifierProvider<PlaybackPresenceNotifier>({.name = "playbackHoldsConnectionProvider"});

} // namespace tavoro
