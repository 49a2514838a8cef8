/*
 * Works out where the picture goes for each aspect mode. desktopVideoLayout first fits a frame
 * into the surface by the mode's ratio, then sizes a video rectangle around the frame's centre,
 * which may reach beyond the frame when zooming or trimming bars. The helpers for covering and
 * containing sizes share one fallback for unusable ratios, and subtitleScaleFor works from the
 * view's size alone.
 */
#include "video_framing.h"

#include "playback_types.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace tavoro {

namespace {

// Read in both directions and also the order in which modes are offered. Changing a name changes
// what videoAspectModeFromName accepts.
constexpr std::array<std::pair<VideoAspectMode, const char *>, 8> kVideoAspectModeNames{{
    {VideoAspectMode::original, "original"},
    {VideoAspectMode::trimBars, "trimBars"},
    {VideoAspectMode::zoom, "zoom"},
    {VideoAspectMode::ratio16x9, "ratio16x9"},
    {VideoAspectMode::ratio4x3, "ratio4x3"},
    {VideoAspectMode::ratio185, "ratio185"},
    {VideoAspectMode::ratio235, "ratio235"},
    {VideoAspectMode::stretch, "stretch"},
}};

double framingRatioOrDefault(double ratio)
{
    // NaN, zero and negative ratios become 16/9, so the size helpers never divide by them.
    return (std::isnan(ratio) || !(ratio > 0)) ? kDefaultDisplayAspect : ratio;
}

} // namespace

std::optional<double> videoAspectModeRatio(VideoAspectMode mode)
{
    switch (mode) {
    case VideoAspectMode::ratio16x9:
        return 16.0 / 9.0;
    case VideoAspectMode::ratio4x3:
        return 4.0 / 3.0;
    case VideoAspectMode::ratio185:
        return 1.85;
    case VideoAspectMode::ratio235:
        return 2.35;
    default:
        return std::nullopt;
    }
}

QString videoAspectModeName(VideoAspectMode mode)
{
    for (const auto &[value, name] : kVideoAspectModeNames)
        if (value == mode)
            return QString::fromLatin1(name);
    return QStringLiteral("original");
}

std::optional<VideoAspectMode> videoAspectModeFromName(const QString &name)
{
    for (const auto &[value, text] : kVideoAspectModeNames)
        if (name == QLatin1String(text))
            return value;
    return std::nullopt;
}

std::vector<VideoAspectMode> offeredVideoAspectModes()
{
    std::vector<VideoAspectMode> modes;
    for (const auto &entry : kVideoAspectModeNames)
        modes.push_back(entry.first);
    return modes;
}

// t is not clamped: 0 gives a, 1 gives b, and values outside extrapolate.
VideoBlackBars VideoBlackBars::lerp(const VideoBlackBars &a, const VideoBlackBars &b, double t)
{
    return {a.horizontal + (b.horizontal - a.horizontal) * t, a.vertical + (b.vertical - a.vertical) * t};
}

VideoBlackBars VideoBlackBars::narrowest(const VideoBlackBars &other) const
{
    return {std::min(horizontal, other.horizontal), std::min(vertical, other.vertical)};
}

// The smallest size of this ratio that leaves no part of the box empty: 1600 x 900 at 2.35 gives
// 2115 x 900.
QSizeF coveringVideoSize(QSizeF box, double ratio)
{
    const double r = framingRatioOrDefault(ratio);
    const double w = box.width(), h = box.height();
    if (w / h > r)
        return {w, w / r};
    return {r * h, h};
}

// The largest size of this ratio that fits inside the box: 1600 x 900 at 4/3 gives 1200 x 900.
QSizeF containedVideoSize(QSizeF box, double ratio)
{
    const double r = framingRatioOrDefault(ratio);
    const double w = box.width(), h = box.height();
    if (w / h > r)
        return {r * h, h};
    return {w, w / r};
}

// Without an aspect the whole box is used. Scale applies only with an aspect, and the result is
// capped at the box, so a scale above 1 can't outgrow it.
QSizeF videoAspectFrameSize(double width, double height, std::optional<double> aspect, double scale)
{
    const bool valid = std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0;
    QSizeF size(0, 0);
    if (valid && aspect)
        size = containedVideoSize({width, height}, *aspect) * scale;
    else if (valid)
        size = {width, height};
    // std::min would hide a NaN; keep it so an unbounded box stays visibly unusable
    auto nanMin = [](double a, double b) { return (std::isnan(a) || std::isnan(b)) ? NAN : std::min(a, b); };
    return {nanMin(width, size.width()), nanMin(height, size.height())};
}

DesktopVideoLayout desktopVideoLayout(QSizeF surface, VideoAspectMode mode, VideoBlackBars bars, double scale,
                                      double videoDisplayAspect)
{
    DesktopVideoLayout layout;
    // In both cases the video rectangle can exceed the frame, where text drawn into the picture
    // could be cut off.
    layout.separateSubtitles = mode == VideoAspectMode::trimBars || scale > 1;
    layout.fill = !(mode == VideoAspectMode::original || mode == VideoAspectMode::zoom);

    const QSizeF frameSize = videoAspectFrameSize(surface.width(), surface.height(), videoAspectModeRatio(mode));
    const double fw = frameSize.width(), fh = frameSize.height();
    const bool finite = std::isfinite(fw) && std::isfinite(fh);
    // A NaN side would spread into both rectangles through the centring below.
    if (!finite) {
        layout.frame = QRectF(QPointF(0, 0), surface);
        layout.video = layout.frame;
        return layout;
    }
    layout.frame = QRectF((surface.width() - fw) / 2, (surface.height() - fh) / 2, fw, fh);

    QSizeF covered;
    if (mode == VideoAspectMode::trimBars) {
        // The ratio of the picture without its bars. For a 16/9 video with vertical bars of 0.125
        // it is 1.778 / 0.75 = 2.37, which covers a 1600 x 900 frame at about 2133 x 900.
        const double content = videoDisplayAspect * (1 - 2 * bars.horizontal) / (1 - 2 * bars.vertical);
        covered = coveringVideoSize({fw, fh}, content);
    } else {
        covered = QSizeF(fw * scale, fh * scale);
    }
    // Adds the bars back around the content: 900 / 0.75 = 1200, so 150 pixels of bar fall outside
    // the frame above and below, and the box has the video's own 16/9 again. This runs in every
    // mode; zero bars change nothing. Both fractions must stay below 0.5, or the divisor reaches
    // zero.
    const QSizeF box(covered.width() / (1 - 2 * bars.horizontal), covered.height() / (1 - 2 * bars.vertical));
    layout.video = QRectF(layout.frame.center().x() - box.width() / 2, layout.frame.center().y() - box.height() / 2,
                          box.width(), box.height());
    return layout;
}

double subtitleScaleFor(QSizeF view)
{
    const double area = view.width() * view.height();
    if (!(area > 0))
        return 0;
    // The root turns an area ratio into a length ratio: 960 x 540 has a quarter of the area and
    // scales by 0.5. Larger views stay at 1.
    return std::clamp(std::sqrt(area / (1920.0 * 1080.0)), 0.0, 1.0);
}

} // namespace tavoro
