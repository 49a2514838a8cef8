// What the screens show of casting: the devices found, the device of the current or last cast,
// whether a cast is connecting or playing, its position, and the error of the last step.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace tavoro::cast {

using Millis = std::chrono::milliseconds;

struct CastDevice {
    QString name;
    QString host;
    quint16 port{8009};
    bool isAirPlay{false};
    // the receiver's own id (mDNS "id" or DIAL UDN); empty when unknown
    QString id;

    bool operator==(const CastDevice &) const = default;
};

enum class CastFailure { airPlayAudioUnsupported, airPlayFormatUnsupported };

struct CastState;

// A change of the state: fields not given keep their value, except `error` and `failure`, which
// live for one state only.
struct CastStateChange {
    std::optional<bool> discovering;
    std::optional<QList<CastDevice>> devices;
    std::optional<CastDevice> connectedDevice;
    std::optional<bool> connecting;
    std::optional<bool> casting;
    std::optional<bool> castPlaying;
    std::optional<QString> error;
    std::optional<QStringList> diagnostics;
    std::optional<bool> resumeLocalPlayback;
    std::optional<bool> localNetworkDenied;
    std::optional<CastFailure> failure;
    std::optional<bool> connectingAirPlay;
    std::optional<Millis> castPosition;
    std::optional<std::optional<Millis>> castDuration;
    bool clearDevice{false};
};

struct CastState {
    bool discovering{false};
    QList<CastDevice> devices;
    std::optional<CastDevice> connectedDevice;
    bool connecting{false};
    bool casting{false};
    bool castPlaying{false};
    std::optional<QString> error;
    QStringList diagnostics;
    bool resumeLocalPlayback{false};
    bool localNetworkDenied{false};
    std::optional<CastFailure> failure;
    bool connectingAirPlay{false};
    Millis castPosition{0};
    std::optional<Millis> castDuration;

    CastState copyWith(const CastStateChange &c) const;
    bool isActive() const { return casting || connectedDevice.has_value(); }
    bool operator==(const CastState &) const = default;
};

}  // namespace tavoro::cast
