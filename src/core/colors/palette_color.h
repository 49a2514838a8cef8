// HSL arithmetic on colours as fractions 0..1, and the packed 32-bit ARGB form of cached colours.
#pragma once

#include <QColor>

#include <cstdint>

namespace tavoro {

struct Hsl {
    double h{0}; // degrees 0..360, 0 for greys
    double s{0};
    double l{0};
    double a{1};
};

Hsl hslOf(const QColor &color);
QColor colorFromHsl(const Hsl &hsl);
// (largest - smallest of the 8-bit channels) / 255
double rgbChroma(const QColor &color);
// Channel x 255, halves away from zero, alpha in the high byte.
std::uint32_t packArgb32(const QColor &color);
QColor unpackArgb32(std::uint32_t value);
// Source-over of c onto an opaque base.
QColor compositeOver(const QColor &c, const QColor &base);
QColor withAlpha(const QColor &c, double alpha);
// Linear interpolation of all four channels.
QColor lerpColor(const QColor &a, const QColor &b, double t);
// WCAG 2.0 relative luminance.
double relativeLuminance(const QColor &c);
double clampUnit(double v, double lo, double hi);

} // namespace tavoro
