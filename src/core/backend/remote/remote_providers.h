// Devices of one account seeing each other: this device's presence for the active profile (every
// 30 s), the devices that can receive playback (every 12 s while watched), which of this
// device's profiles are open elsewhere (every 15 s while watched), and incoming playback
// requests (none on this build).
#pragma once

#include "core/backend/backend_records.h"
#include "framework/cells.h"

#include <QList>
#include <QSet>
#include <QString>

#include <chrono>
#include <optional>

namespace tavoro {

namespace remotecells {
using namespace std::chrono_literals;
inline constexpr std::chrono::milliseconds presenceEvery = 30s;
inline constexpr std::chrono::milliseconds targetsEvery = 12s;
inline constexpr std::chrono::milliseconds inUseEvery = 15s;
// The backend files every device of this app under this kind.
inline constexpr auto deviceKind = "phone";
} // namespace remotecells

enum class RemoteTargetsStatus { ok, noProfile, unavailable };

struct RemoteTargetsSnapshot {
    RemoteTargetsStatus status{RemoteTargetsStatus::ok};
    QList<RemoteTarget> targets;
    friend bool operator==(const RemoteTargetsSnapshot &, const RemoteTargetsSnapshot &) = default;
};

// This computer's name as people know it (its host name), else its system's name.
QString remoteDeviceDisplayName();

std::optional<QString> buildActiveRemoteProfileId(fw::Ref &ref);
inline const auto activeRemoteProfileIdProvider =
    fw::Provider<std::optional<QString>>(&buildActiveRemoteProfileId, {.name = "activeRemoteProfileIdProvider"});

inline const auto remoteDeviceNameProvider = fw::FutureProvider<QString>(
    [](fw::Ref &) -> QCoro::Task<QString> { co_return remoteDeviceDisplayName(); }, {.name = "remoteDeviceNameProvider"});

// Whether presence posts run (false while the active profile is not linked).
bool buildRemotePresenceController(fw::Ref &ref);
inline const auto remotePresenceControllerProvider =
    fw::Provider<bool>(&buildRemotePresenceController, {.name = "remotePresenceControllerProvider"});

void buildRemoteTargets(fw::Ref &ref, fw::StreamSink<RemoteTargetsSnapshot> sink);
inline const auto remoteTargetsProvider =
    fw::StreamProvider<RemoteTargetsSnapshot>(&buildRemoteTargets, {.name = "remoteTargetsProvider", .autoDispose = true});

void buildProfilesInUseElsewhere(fw::Ref &ref, fw::StreamSink<QSet<QString>> sink);
inline const auto profilesInUseElsewhereProvider = fw::StreamProvider<QSet<QString>>(
    &buildProfilesInUseElsewhere, {.name = "profilesInUseElsewhereProvider", .autoDispose = true});

// This device never acts on playback requests of other devices: the stream ends without a value.
inline const auto remoteIncomingPlayProvider = fw::StreamProvider<QString>([](fw::Ref &, fw::StreamSink<QString>) {},
                                                                           {.name = "remoteIncomingPlayProvider", .autoDispose = true});

} // namespace tavoro
