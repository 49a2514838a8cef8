// The colour pair a sports hub page is washed in: fixed for football, Formula 1, NBA and two
// football competitions, else derived from a brand or emblem glow colour; pastels in light
// appearance. Colours are 32-bit ARGB. Pure.
#pragma once

#include "sports_interests.h"

#include <QString>

#include <optional>

namespace tavoro {

struct SportsHubTint {
    quint32 upper{0}; // the top of the wash, the stronger colour in dark appearance
    quint32 lower{0}; // further down, before the wash fades into the page

    bool operator==(const SportsHubTint &) const = default;

    static SportsHubTint forSport(SportKind sport);
    static SportsHubTint forCompetition(const std::optional<QString> &competition, SportKind sport);
    static SportsHubTint fromBrand(quint32 colour);
    // Channel by channel, alpha included.
    static SportsHubTint lerp(const SportsHubTint &from, const SportsHubTint &to, double t);
};

inline size_t qHash(const SportsHubTint &tint, size_t seed = 0)
{
    return ::qHash((quint64(tint.upper) << 32) | tint.lower, seed);
}

SportsHubTint sportsHubLightTint(const SportsHubTint &tint);

// HSL with components 0..1 and the hue in degrees; alpha kept as it is.
struct SportsHsl {
    double hue{0};
    double saturation{0};
    double lightness{0};
    quint8 alpha{255};
};
SportsHsl sportsHslOf(quint32 argb);
quint32 sportsArgbOf(const SportsHsl &hsl);

} // namespace tavoro
