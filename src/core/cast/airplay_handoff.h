// Handing a stream to an AirPlay receiver. This side chooses the URL the receiver can play (a
// live stream as its HLS variant; anything else through the local relay, which repackages
// Matroska and MPEG-TS into HLS) and then drives the receiver through a platform service. Linux
// has no AirPlay service: its implementation says so, and the screens leave the route out.
#pragma once

#include "cast_state.h"

#include "framework/cells.h"

#include <QUrl>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tavoro::relay {
class CastRelay;
}

namespace tavoro::cast {

struct CastProgress {
    Millis position{0};
    std::optional<Millis> duration;
    bool playing{true};
    bool operator==(const CastProgress &) const = default;
};

// The stream cannot play over AirPlay: audio only DTS/TrueHD, or the video or the file's index.
class AirPlayUnsupportedFormat : public std::runtime_error {
public:
    explicit AirPlayUnsupportedFormat(bool audio)
        : std::runtime_error(audio ? "AirPlay cannot play this audio" : "AirPlay cannot play this video"), m_audio(audio)
    {
    }
    bool isAudio() const { return m_audio; }

private:
    bool m_audio;
};

// The platform's AirPlay service: picks a device and plays; then progress, seeks, play-pause, stop.
class AirPlayService {
public:
    virtual ~AirPlayService() = default;
    virtual bool isAvailable() const = 0;
    // The chosen device's name; none when the user cancelled.
    virtual QCoro::Task<std::optional<QString>> castMedia(QString streamUrl, Millis startPosition) = 0;
    // The answer as the service gives it: "positionMs", "durationMs", "playing".
    virtual QCoro::Task<std::optional<QVariantMap>> progress() = 0;
    virtual QCoro::Task<> seekTo(Millis position) = 0;
    virtual QCoro::Task<> seekBy(Millis delta) = 0;
    // Playing after the toggle; none when the service does not say.
    virtual QCoro::Task<std::optional<bool>> playPause() = 0;
    virtual QCoro::Task<> stop() = 0;
};

// Linux and every platform without the service: unavailable, and every call fails with a
// message the cast state can show.
class UnavailableAirPlayService final : public AirPlayService {
public:
    bool isAvailable() const override { return false; }
    QCoro::Task<std::optional<QString>> castMedia(QString, Millis) override;
    QCoro::Task<std::optional<QVariantMap>> progress() override;
    QCoro::Task<> seekTo(Millis) override;
    QCoro::Task<> seekBy(Millis) override;
    QCoro::Task<std::optional<bool>> playPause() override;
    QCoro::Task<> stop() override;
};

std::shared_ptr<AirPlayService> defaultAirPlayService(fw::Ref &ref);
inline const auto airPlayServiceProvider =
    fw::Provider<std::shared_ptr<AirPlayService>>(&defaultAirPlayService, {.name = "airPlayServiceProvider"});

// Starts the local relay for a source; none when no local address can serve it. Tests bind it
// to loopback.
using AirPlayRelayStarter = std::function<std::unique_ptr<relay::CastRelay>(const QUrl &source)>;
AirPlayRelayStarter defaultAirPlayRelayStarter(fw::Ref &ref);
inline const auto airPlayRelayStarterProvider =
    fw::Provider<AirPlayRelayStarter>(&defaultAirPlayRelayStarter, {.name = "airPlayRelayStarterProvider"});

// What the receiver is given for a source, and the relay serving it (none when it goes as it is).
struct AirPlaySource {
    QString url;
    std::shared_ptr<relay::CastRelay> relay;
};

// Blocks while the relay reads the head of the source: call it away from the UI thread. A live
// stream goes as its HLS variant without a relay; Matroska as the relay's fMP4 HLS, MPEG-TS as
// its TS HLS, anything else passes through the relay. Throws AirPlayUnsupportedFormat, with the
// relay already stopped, for Matroska the receiver cannot play.
AirPlaySource prepareAirPlaySource(const QString &streamUrl, const AirPlayRelayStarter &startRelay);

// One hand-off: prepares the source, asks the service to play it, then drives the service. The
// relay lives as long as the hand-off or until stop.
class AirPlayHandoff {
public:
    AirPlayHandoff(std::shared_ptr<AirPlayService> service, AirPlayRelayStarter startRelay);
    ~AirPlayHandoff();

    // The chosen device's name; none when the user cancelled. Throws AirPlayUnsupportedFormat
    // before any service call, or what the service throws (the relay then stopped).
    QCoro::Task<std::optional<QString>> start(QString streamUrl, Millis startPosition);
    QCoro::Task<std::optional<CastProgress>> progress();
    QCoro::Task<> seekTo(Millis position);
    QCoro::Task<> seekBy(Millis delta);
    // Playing after the toggle; true when the service does not say.
    QCoro::Task<bool> playPause();
    QCoro::Task<> stop();
    void stopRelay();

    // What the receiver was given; empty before start.
    QString preparedUrl() const { return m_preparedUrl; }
    bool relayRunning() const { return m_relay != nullptr; }

private:
    std::shared_ptr<AirPlayService> m_service;
    AirPlayRelayStarter m_startRelay;
    std::shared_ptr<relay::CastRelay> m_relay;
    QString m_preparedUrl;
};

// A live URL whose path ends in ".ts" (before a query or at the end) as its ".m3u8" variant;
// none when it has no such ending.
std::optional<QString> airPlayLiveHlsUrl(const QString &url);
// The service's progress answer; none without "positionMs". "playing" counts as true when absent.
std::optional<CastProgress> airPlayProgressFrom(const std::optional<QVariantMap> &answer);

}  // namespace tavoro::cast
