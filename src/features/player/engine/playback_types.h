// Values that cross the playback engine boundary: tracks, selection, HDR information and
// video parameters, plus the rules that resolve which track is really playing.
#pragma once

#include <QMetaType>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace tavoro {

// Media time; libmpv reports seconds, kept here in microseconds.
using PlaybackDuration = std::chrono::microseconds;

struct PlaybackTrack {
    QString id; // backend track number as text, or the pseudo-ids "auto" / "no"
    std::optional<QString> label;
    std::optional<QString> language;
    bool forced{false};

    bool isNone() const { return id == QLatin1String("no"); }
    bool isAuto() const { return id == QLatin1String("auto"); }

    static PlaybackTrack autoTrack() { return {QStringLiteral("auto"), {}, {}, false}; }
    static PlaybackTrack noneTrack() { return {QStringLiteral("no"), {}, {}, false}; }

    // The word forced (or French forcé/forcée/forcés/forcées) standing alone in a title.
    static bool titleLooksForced(const std::optional<QString> &title);

    bool operator==(const PlaybackTrack &) const = default;
};

struct PlaybackTracks {
    std::vector<PlaybackTrack> audio;
    std::vector<PlaybackTrack> subtitles;

    bool operator==(const PlaybackTracks &) const = default;
};

struct PlaybackTrackSelection {
    std::optional<PlaybackTrack> audio;
    std::optional<PlaybackTrack> subtitle;
    std::optional<PlaybackTrack> playingAudio;
    std::optional<PlaybackTrack> playingSubtitle;

    bool operator==(const PlaybackTrackSelection &) const = default;
};

struct PlaybackHdrInfo {
    bool sourceHdr{false};
    std::optional<bool> displayHdr;

    bool operator==(const PlaybackHdrInfo &) const = default;
};

inline constexpr double kDefaultDisplayAspect = 16.0 / 9.0;

struct PlaybackVideoParams {
    std::optional<int> width;
    std::optional<int> height;
    std::optional<double> aspect;

    // aspect when > 0, else width/height when both >= 1, else 16/9.
    double displayAspect() const;

    bool operator==(const PlaybackVideoParams &) const = default;
};

struct PlaybackUndecodableVideo {
    std::optional<int> videoWidth;
    std::optional<int> videoHeight;

    bool operator==(const PlaybackUndecodableVideo &) const = default;
};

// The concrete track behind a request, given the tracks and the id the backend reports.
std::optional<PlaybackTrack> resolvePlayingTrack(const std::vector<PlaybackTrack> &tracks,
                                                 const PlaybackTrack &requested,
                                                 const std::optional<QString> &reportedId);

// libmpv's "aid"/"sid" text: trimmed; empty, "no" and "auto" mean nothing is reported.
std::optional<QString> mpvReportedTrackId(const QString &raw);

} // namespace tavoro

Q_DECLARE_METATYPE(tavoro::PlaybackTracks)
Q_DECLARE_METATYPE(tavoro::PlaybackTrackSelection)
Q_DECLARE_METATYPE(tavoro::PlaybackHdrInfo)
Q_DECLARE_METATYPE(tavoro::PlaybackVideoParams)
