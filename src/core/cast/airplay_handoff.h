// Handing a stream to an AirPlay receiver. This side chooses the URL the receiver can play (a
// live stream as its HLS variant; anything else through the local relay, which repackages
// Matroska and MPEG-TS into HLS) and then drives the receiver through a platform service. Linux
// has no AirPlay service: its implementation says so, and the screens leave the route out.
#pragma once

#include "cast_state.h"

#include "framework/cells.h"

#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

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
    static constexpr const char *kMessage = "AirPlay is not available on this device.";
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

// A live URL whose path ends in ".ts" (before a query or at the end) as its ".m3u8" variant;
// none when it has no such ending.
std::optional<QString> airPlayLiveHlsUrl(const QString &url);
// The service's progress answer; none without "positionMs". "playing" counts as true when absent.
std::optional<CastProgress> airPlayProgressFrom(const std::optional<QVariantMap> &answer);

}  // namespace tavoro::cast
