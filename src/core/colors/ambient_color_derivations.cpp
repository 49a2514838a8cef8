/*
 * Derives the shell's interface colours from one extracted colour. Each derivation works in HSL:
 * it clamps saturation and lightness to a range suited to its use and treats nearly grey input
 * separately, mostly with a fixed blue hue, because the hue of a grey carries little meaning. The
 * detail-page background is also blended over the base colour and limited in luminance, and the
 * backdrop fade ends in exactly that colour, so the two join without a seam.
 */
#include "ambient_color_derivations.h"

#include "palette_color.h"

#include <algorithm>
#include <cmath>

namespace tavoro::ambient {

namespace {

// Bisects the lightness while hue and saturation stay put; luminance rises with lightness, so the
// search closes in on the brightest colour under the cap. Twelve halvings narrow the range to
// 1/4096 of the original lightness. The last accepted candidate is returned, not the last
// midpoint, which may lie above the cap.
QColor ambientCappedToLuminance(const QColor &color)
{
    if (relativeLuminance(color) <= kLuminanceCap)
        return color;
    Hsl hsl = hslOf(color);
    double lo = 0, hi = hsl.l;
    std::optional<QColor> accepted;
    for (int step = 0; step < 12; ++step) {
        const double mid = (lo + hi) / 2;
        Hsl tryHsl = hsl;
        tryHsl.l = mid;
        const QColor candidate = colorFromHsl(tryHsl);
        if (relativeLuminance(candidate) <= kLuminanceCap) {
            accepted = candidate;
            lo = mid;
        } else {
            hi = mid;
        }
    }
    if (accepted)
        return *accepted;
    hsl.l = 0;
    return colorFromHsl(hsl);
}

} // namespace

QColor shellAmbientWash(const QColor &color)
{
    Hsl h = hslOf(color);
    if (h.s >= 0.14) {
        // The lower bound equals the branch threshold, so a colour that counts as tinted stays
        // tinted: 0.5 becomes 0.38, while 0.15 would fall to 0.114 and is held at 0.14.
        h.s = std::clamp(h.s * 0.76, 0.14, 0.82);
        h.l = std::clamp(h.l, 0.16, 0.34);
        return colorFromHsl(h);
    }
    return colorFromHsl({220, std::clamp(h.s * 0.55, 0.0, 0.07), std::clamp(h.l, 0.16, 0.30), 1.0});
}

std::optional<QColor> visibleGlowColor(const std::optional<QColor> &color)
{
    if (!color)
        return std::nullopt;
    Hsl h = hslOf(*color);
    // Dark colours jump to 0.48 instead of the lower bound: lightness 0.41 gives 0.48, while 0.42
    // stays as it is.
    const double l = h.l >= 0.42 ? std::clamp(h.l, 0.42, 0.62) : 0.48;
    if (h.s >= 0.14) {
        // Weak saturation is boosted up to where the strong range begins: 0.2 becomes 0.29, and
        // 0.3 would reach 0.435 but stops at 0.38.
        h.s = h.s >= 0.38 ? std::clamp(h.s, 0.38, 0.86) : std::clamp(h.s * 1.45, 0.24, 0.38);
        h.l = l;
        return colorFromHsl(h);
    }
    return colorFromHsl({220, std::clamp(h.s * 0.65, 0.0, 0.08), l, 1.0});
}

QColor ambientModalScaffoldColor(const std::optional<QColor> &color, bool dimmed)
{
    const QColor base = QColor::fromRgba(kDetailBase);
    if (!color)
        return base;
    Hsl h = hslOf(*color);
    if (h.s >= 0.12) {
        h.s = dimmed ? std::clamp(h.s * 0.5, 0.12, 0.5) : std::clamp(h.s * 1.14, 0.24, 0.86);
        h.l = dimmed ? std::clamp(h.l, 0.08, 0.15) : std::clamp(h.l, 0.24, 0.40);
        h.a = 0.82;
    } else {
        h = {220, std::clamp(h.s * 0.55, 0.0, 0.06),
             dimmed ? std::clamp(h.l, 0.10, 0.17) : std::clamp(h.l, 0.16, 0.26), 0.52};
    }
    // The cap comes after blending, because it is the opaque result over the base that must stay
    // dark enough, not the translucent tint.
    return ambientCappedToLuminance(compositeOver(colorFromHsl(h), base));
}

// The curve gives x and y as functions of a parameter t, so t is first found by bisection for the
// wanted x, then put into the y polynomial. This needs x to rise with t, which holds for x1 and x2
// within 0 to 1. Sixty halvings exhaust the precision of a double.
double cubicBezierEase(double x1, double y1, double x2, double y2, double x)
{
    if (x <= 0)
        return 0;
    if (x >= 1)
        return 1;
    auto bez = [](double a, double b, double t) {
        return 3 * a * (1 - t) * (1 - t) * t + 3 * b * (1 - t) * t * t + t * t * t;
    };
    double lo = 0, hi = 1, t = x;
    for (int i = 0; i < 60; ++i) {
        t = (lo + hi) / 2;
        if (bez(x1, x2, t) < x)
            lo = t;
        else
            hi = t;
    }
    return bez(y1, y2, t);
}

std::vector<std::pair<double, QColor>> backdropFadeOverlayForAmbient(const std::optional<QColor> &color, bool dimmed)
{
    const QColor target = ambientModalScaffoldColor(color, dimmed);
    const QColor clear = QColor::fromRgbF(0, 0, 0, 0);
    std::vector<std::pair<double, QColor>> stops;
    for (int i = 0; i <= 32; ++i) {
        const double t = i / 32.0;
        // The curve starts slowly, so the artwork stays visible for long: the middle stop at 0.5
        // gets a blend factor of only about 0.14.
        stops.emplace_back(t, lerpColor(clear, target, cubicBezierEase(0.55, 0.055, 0.675, 0.19, t)));
    }
    return stops;
}

std::pair<QColor, QColor> playButtonForAmbient(const std::optional<QColor> &color, bool bright)
{
    const QColor white = QColor::fromRgbF(1, 1, 1, 1);
    if (!color) {
        if (bright)
            return {white, QColor::fromRgba(0xFF101012)};
        return {QColor::fromRgba(0xFF2C2C2C), withAlpha(white, 0.92)};
    }
    Hsl h = hslOf(*color);
    if (bright) {
        // The text keeps the hue of the artwork but is nearly black, for contrast with the almost
        // white background.
        Hsl fg = h;
        fg.s = std::clamp(h.s * 0.6, 0.0, 0.5);
        fg.l = 0.08;
        return {lerpColor(white, *color, 0.07), colorFromHsl(fg)};
    }
    if (h.s < 0.12)
        return {QColor::fromRgba(0xFF30343A), withAlpha(white, 0.94)};
    Hsl bg = h;
    bg.s = std::clamp(h.s * 0.78, 0.18, 0.88);
    bg.l = std::clamp(h.l, 0.22, 0.44);
    return {colorFromHsl(bg), withAlpha(lerpColor(white, *color, 0.14), 0.96)};
}

} // namespace tavoro::ambient
