// Framing values the video surface draws with (aspect modes, zoom, black bars) and the pure
// geometry that places the picture in a box.
#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace tavoro {

enum class VideoAspectMode { original, trimBars, zoom, ratio16x9, ratio4x3, ratio185, ratio235, stretch };

// The picture ratio a mode imposes; absent for original, trimBars, zoom and stretch.
std::optional<double> videoAspectModeRatio(VideoAspectMode mode);
QString videoAspectModeName(VideoAspectMode mode);
std::optional<VideoAspectMode> videoAspectModeFromName(const QString &name);
std::vector<VideoAspectMode> offeredVideoAspectModes();

struct VideoZoom {
    double scale{1.0};
    double alignmentX{0};
    double alignmentY{0};
    bool tracking{false};

    bool operator==(const VideoZoom &) const = default;
};

struct VideoBlackBars {
    double horizontal{0}; // each of the left and right bars, fraction of the width
    double vertical{0};   // each of the top and bottom bars, fraction of the height

    static VideoBlackBars lerp(const VideoBlackBars &a, const VideoBlackBars &b, double t);
    VideoBlackBars narrowest(const VideoBlackBars &other) const;

    bool operator==(const VideoBlackBars &) const = default;
};

// Ratios that are NaN or not > 0 read as 16/9.
QSizeF coveringVideoSize(QSizeF box, double ratio);
QSizeF containedVideoSize(QSizeF box, double ratio);

// The box VideoAspectFrame reserves (before centring) in W x H.
QSizeF videoAspectFrameSize(double width, double height, std::optional<double> aspect, double scale = 1.0);

// Where the picture goes inside the surface for one mode, bars and zoom scale.
struct DesktopVideoLayout {
    QRectF frame;            // the VideoAspectFrame box, in surface coordinates
    QRectF video;            // the picture box (bars included), in surface coordinates; may overflow the frame
    bool fill{false};        // stretch the picture to the box, else keep its ratio inside it
    bool separateSubtitles{false};
};

DesktopVideoLayout desktopVideoLayout(QSizeF surface, VideoAspectMode mode, VideoBlackBars bars, double scale,
                                      double videoDisplayAspect);

// sqrt(W*H / (1920*1080)) kept within 0..1.
double subtitleScaleFor(QSizeF view);

} // namespace tavoro
