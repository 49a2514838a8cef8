/*
 * Converts colours between QColor, HSL and packed ARGB, and blends and measures them. The
 * functions keep no state and work on fractions, apart from the chroma measure, which reads 8-bit
 * channels. hslOf and colorFromHsl are inverses up to rounding, so a caller can take a colour
 * apart, adjust it and rebuild it.
 */
#include "palette_color.h"

#include <algorithm>
#include <cmath>

namespace tavoro {

// The bounds are the caller's; lo must not exceed hi, or std::clamp is undefined.
double clampUnit(double v, double lo, double hi)
{
    return std::clamp(v, lo, hi);
}

Hsl hslOf(const QColor &color)
{
    const double r = color.redF(), g = color.greenF(), b = color.blueF();
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const double delta = mx - mn;
    Hsl out;
    out.a = color.alphaF();
    out.l = (mx + mn) / 2.0;
    if (delta <= 0) {
        out.h = 0;
        out.s = 0;
        return out;
    }
    // Saturation is the spread relative to the largest possible at this lightness: (1, 0.5, 0.5)
    // has delta 0.5 and l 0.75, giving 0.5 / 0.5 = 1. The test for 1.0 avoids dividing by zero.
    out.s = out.l == 1.0 ? 0.0 : std::clamp(delta / (1.0 - std::abs(2.0 * out.l - 1.0)), 0.0, 1.0);
    double h;
    if (mx == r)
        h = 60.0 * std::fmod((g - b) / delta, 6.0);
    else if (mx == g)
        h = 60.0 * ((b - r) / delta + 2.0);
    else
        h = 60.0 * ((r - g) / delta + 4.0);
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -30, which becomes 330.
    if (h < 0)
        h += 360.0;
    // Adding 360 to a tiny negative hue can round to 360 itself, so that wraps to 0.
    out.h = h >= 360.0 ? 0.0 : h;
    return out;
}

QColor colorFromHsl(const Hsl &hsl)
{
    const double s = std::clamp(hsl.s, 0.0, 1.0), l = std::clamp(hsl.l, 0.0, 1.0);
    const double c = (1.0 - std::abs(2.0 * l - 1.0)) * s;
    // The double fmod accepts any finite hue, negative ones included: -30 becomes 330, so hp is
    // 5.5 and the last sector below applies.
    const double hp = std::fmod(std::fmod(hsl.h, 360.0) + 360.0, 360.0) / 60.0;
    const double x = c * (1.0 - std::abs(std::fmod(hp, 2.0) - 1.0));
    double r = 0, g = 0, b = 0;
    if (hp < 1) { r = c; g = x; }
    else if (hp < 2) { r = x; g = c; }
    else if (hp < 3) { g = c; b = x; }
    else if (hp < 4) { g = x; b = c; }
    else if (hp < 5) { r = x; b = c; }
    else { r = c; b = x; }
    // Lifts all channels equally so that the middle of their range lands on l.
    const double m = l - c / 2.0;
    return QColor::fromRgbF(float(std::clamp(r + m, 0.0, 1.0)), float(std::clamp(g + m, 0.0, 1.0)),
                            float(std::clamp(b + m, 0.0, 1.0)), float(std::clamp(hsl.a, 0.0, 1.0)));
}

double rgbChroma(const QColor &color)
{
    const int r = color.red(), g = color.green(), b = color.blue();
    return (std::max({r, g, b}) - std::min({r, g, b})) / 255.0;
}

std::uint32_t packArgb32(const QColor &color)
{
    // The unsigned type keeps the shift by 24 clear of the sign bit.
    auto byte = [](double f) { return std::uint32_t(std::clamp(std::round(f * 255.0), 0.0, 255.0)); };
    return (byte(color.alphaF()) << 24) | (byte(color.redF()) << 16) | (byte(color.greenF()) << 8) | byte(color.blueF());
}

QColor unpackArgb32(std::uint32_t v)
{
    return QColor::fromRgbF(((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f, (v & 0xFF) / 255.0f,
                            ((v >> 24) & 0xFF) / 255.0f);
}

QColor compositeOver(const QColor &c, const QColor &base)
{
    // The base's own alpha is not read, and the result is opaque.
    const double a = c.alphaF();
    auto mix = [a](double fg, double bg) { return float(fg * a + bg * (1.0 - a)); };
    return QColor::fromRgbF(mix(c.redF(), base.redF()), mix(c.greenF(), base.greenF()), mix(c.blueF(), base.blueF()), 1.0f);
}

QColor withAlpha(const QColor &c, double alpha)
{
    QColor out = c;
    out.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return out;
}

QColor lerpColor(const QColor &a, const QColor &b, double t)
{
    // t is not clamped; values outside 0..1 extrapolate.
    auto mix = [t](double x, double y) { return float(x + (y - x) * t); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
                            mix(a.alphaF(), b.alphaF()));
}

double relativeLuminance(const QColor &c)
{
    // Undoes the sRGB curve per channel before weighting. The weights sum to 1, so white gives 1
    // and black 0; alpha plays no part.
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

} // namespace tavoro
