// Ambient colour → shell wash, card glow, detail-page background, backdrop fade and play button.
#pragma once

#include <QColor>

#include <optional>
#include <utility>
#include <vector>

namespace tavoro::ambient {

constexpr QRgb kDetailBase = 0xFF0D0D0D;
constexpr double kLuminanceCap = 0.0389;

QColor shellAmbientWash(const QColor &color);
std::optional<QColor> visibleGlowColor(const std::optional<QColor> &color);
QColor ambientModalScaffoldColor(const std::optional<QColor> &color, bool dimmed = false);
// 33 stops (position, colour), top to bottom, from transparent black to the scaffold colour.
std::vector<std::pair<double, QColor>> backdropFadeOverlayForAmbient(const std::optional<QColor> &color, bool dimmed);
// (background, foreground)
std::pair<QColor, QColor> playButtonForAmbient(const std::optional<QColor> &color, bool bright);

// y of a CSS-style cubic Bézier timing curve at progress x.
double cubicBezierEase(double x1, double y1, double x2, double y2, double x);

} // namespace tavoro::ambient
