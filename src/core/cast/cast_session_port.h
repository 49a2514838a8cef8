// What the cast controller needs of a Cast session and of device discovery. The TLS session and
// the mDNS/SSDP discovery implement these; tests hand in fakes through the factory cells.
#pragma once

#include "cast_state.h"

#include "framework/cells.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace tavoro::cast {

// A cast step that failed with a message for the user.
class CastException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    QString message() const { return QString::fromStdString(what()); }
};

struct CastPlaybackStatus {
    Millis position{0};
    std::optional<Millis> duration;
    bool playing{false};
};

struct CastMediaRequest {
    QString streamUrl;
    QString title;
    QString posterUrl;
    Millis startPosition{0};
};

class CastSessionPort {
public:
    virtual ~CastSessionPort() = default;

    // Fire only after media was loaded.
    std::function<void()> onEnded;
    std::function<void(const QString &message)> onError;

    virtual QCoro::Task<> connect(CastDevice device) = 0;
    virtual QCoro::Task<> loadMedia(CastMediaRequest request) = 0;
    virtual QCoro::Task<> play() = 0;
    virtual QCoro::Task<> pause() = 0;
    virtual QCoro::Task<> seek(Millis position) = 0;
    // Stops the media; the device stays connected.
    virtual QCoro::Task<> stop() = 0;
    virtual QCoro::Task<> disconnect() = 0;
    virtual QCoro::Task<> requestStatus() = 0;
    virtual std::optional<CastPlaybackStatus> playbackStatus() const = 0;
    virtual bool hasLoadedMedia() const = 0;
    virtual bool holdsDevice() const = 0;
    // Log lines of this session, scrubbed of credentials.
    virtual QStringList log() const = 0;
};

class CastDiscoveryPort {
public:
    virtual ~CastDiscoveryPort() = default;
    virtual QCoro::Task<QList<CastDevice>> discover() = 0;
};

using CastSessionFactory = std::function<std::unique_ptr<CastSessionPort>()>;
using CastDiscoveryFactory = std::function<std::unique_ptr<CastDiscoveryPort>()>;

// A new session per cast: the TLS Cast session unless a test hands in another.
CastSessionFactory defaultCastSessionFactory(fw::Ref &ref);
inline const auto castSessionFactoryProvider =
    fw::Provider<CastSessionFactory>(&defaultCastSessionFactory, {.name = "castSessionFactoryProvider"});
// Device discovery: mDNS and SSDP/DIAL on the local network unless a test hands in another.
CastDiscoveryFactory defaultCastDiscoveryFactory(fw::Ref &ref);
inline const auto castDiscoveryFactoryProvider =
    fw::Provider<CastDiscoveryFactory>(&defaultCastDiscoveryFactory, {.name = "castDiscoveryFactoryProvider"});

}  // namespace tavoro::cast
