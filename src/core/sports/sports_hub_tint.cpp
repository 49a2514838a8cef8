/*
 * Chooses and transforms the two background colours of a hub page. forCompetition tries two fixed
 * pairs, then the competition's glow colour, and falls back to forSport, which has its own fixed
 * pairs and otherwise uses brandOf. Derived pairs go through fromBrand, which converts to HSL,
 * keeps the hue and sets a new lightness. Blending works on the ARGB channels instead and does not
 * pass through HSL.
 */
#include "sports_hub_tint.h"

#include "competition_keys.h"

#include <algorithm>
#include <cmath>

namespace tavoro {

namespace {

constexpr SportsHubTint kFootball{0xFF124430, 0xFF0C2A1D};
constexpr SportsHubTint kFormula1{0xFF4A1111, 0xFF2B0D0D};
constexpr SportsHubTint kNba{0xFF103A73, 0xFF0A1D3D};
constexpr SportsHubTint kLigue1{0xFF0C2D6E, 0xFF0A1937};
constexpr SportsHubTint kChampionsLeague{0xFF0E2550, 0xFF0A1530};

// Football, Formula 1 and NBA have fixed pairs in forSport and do not reach this function, so they
// share the neutral grey.
quint32 brandOf(SportKind sport)
{
    switch (sport) {
    case SportKind::nhl: return 0xFF4F6D8A;
    case SportKind::nfl: return 0xFF013369;
    case SportKind::ufc: return 0xFFC8102E;
    case SportKind::tennis: return 0xFF3E7C17;
    case SportKind::cricket: return 0xFF2E7D6B;
    case SportKind::football:
    case SportKind::formula1:
    case SportKind::nba: break;
    }
    return 0xFF808080;
}

// Hue and alpha pass through unchanged and the lightness is replaced outright. Note the argument
// order: the maximum saturation comes before the minimum.
quint32 withHsl(quint32 colour, double maxSaturation, double minSaturation, double lightness)
{
    SportsHsl hsl = sportsHslOf(colour);
    hsl.saturation = std::clamp(hsl.saturation, minSaturation, maxSaturation);
    hsl.lightness = lightness;
    return sportsArgbOf(hsl);
}

// The channels become doubles before subtracting, so a falling channel does not wrap round as
// unsigned values would. A t outside 0 to 1 is held to the byte range; 16 to 32 at 0.5 gives 24.
quint8 lerpChannel(quint32 a, quint32 b, int shift, double t)
{
    const double from = (a >> shift) & 0xFF;
    const double to = (b >> shift) & 0xFF;
    return quint8(std::clamp(std::lround(from + (to - from) * t), 0L, 255L));
}

quint32 lerpColour(quint32 a, quint32 b, double t)
{
    return (quint32(lerpChannel(a, b, 24, t)) << 24) | (quint32(lerpChannel(a, b, 16, t)) << 16) | (quint32(lerpChannel(a, b, 8, t)) << 8)
           | lerpChannel(a, b, 0, t);
}

} // namespace

SportsHsl sportsHslOf(quint32 argb)
{
    const double r = ((argb >> 16) & 0xFF) / 255.0;
    const double g = ((argb >> 8) & 0xFF) / 255.0;
    const double b = (argb & 0xFF) / 255.0;
    const double maxC = std::max({r, g, b});
    const double minC = std::min({r, g, b});
    const double delta = maxC - minC;
    SportsHsl hsl;
    hsl.alpha = quint8(argb >> 24);
    hsl.lightness = (maxC + minC) / 2;
    // A grey has no difference between its channels, so it skips the divisions and keeps hue and
    // saturation 0.
    if (delta > 0) {
        if (maxC == r)
            hsl.hue = 60 * std::fmod((g - b) / delta, 6.0);
        else if (maxC == g)
            hsl.hue = 60 * ((b - r) / delta + 2);
        else
            hsl.hue = 60 * ((r - g) / delta + 4);
        // fmod keeps the sign, so a red with more blue than green comes out negative: -0.5 gives
        // -30, which becomes 330.
        if (hsl.hue < 0)
            hsl.hue += 360;
        // The clamp absorbs rounding that would lift the quotient just above 1.
        hsl.saturation = hsl.lightness == 1.0 ? 0.0 : std::clamp(delta / (1 - std::abs(2 * hsl.lightness - 1)), 0.0, 1.0);
    }
    return hsl;
}

quint32 sportsArgbOf(const SportsHsl &hsl)
{
    // Hue 330, saturation 1 and lightness 0.5 give chroma 1, h 5.5 and second 0.5; the last branch
    // sets red 1 and blue 0.5, which is FF0080. A hue of 360 also lands there, with second 0, and
    // gives red.
    const double chroma = (1 - std::abs(2 * hsl.lightness - 1)) * hsl.saturation;
    const double h = hsl.hue / 60;
    const double second = chroma * (1 - std::abs(std::fmod(h, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (h < 1)
        r = chroma, g = second;
    else if (h < 2)
        r = second, g = chroma;
    else if (h < 3)
        g = chroma, b = second;
    else if (h < 4)
        g = second, b = chroma;
    else if (h < 5)
        r = second, b = chroma;
    else
        r = chroma, b = second;
    // Adding the same amount to the three channels makes the highest and lowest average out at the
    // lightness.
    const double m = hsl.lightness - chroma / 2;
    const auto channel = [m](double c) { return quint32(std::clamp(std::lround((c + m) * 255), 0L, 255L)); };
    return (quint32(hsl.alpha) << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

SportsHubTint SportsHubTint::forSport(SportKind sport)
{
    switch (sport) {
    case SportKind::football: return kFootball;
    case SportKind::formula1: return kFormula1;
    case SportKind::nba: return kNba;
    default: return fromBrand(brandOf(sport));
    }
}

SportsHubTint SportsHubTint::forCompetition(const std::optional<QString> &competition, SportKind sport)
{
    if (competition && !competition->trimmed().isEmpty()) {
        const std::optional<QString> key = competitionKeyOf(*competition);
        // An empty key equals neither text, so such a competition goes on to its glow colour.
        if (key == QLatin1String("domestic-fr"))
            return kLigue1;
        if (key == QLatin1String("ucl"))
            return kChampionsLeague;
        if (const std::optional<quint32> glow = bundledCompetitionGlowColor(*competition))
            return fromBrand(*glow);
    }
    return forSport(sport);
}

SportsHubTint SportsHubTint::fromBrand(quint32 colour)
{
    // The lower colour is darker and slightly less saturated. A minimum of 0 lets a grey brand
    // stay grey.
    return {withHsl(colour, 0.6, 0.0, 0.17), withHsl(colour, 0.55, 0.0, 0.105)};
}

SportsHubTint SportsHubTint::lerp(const SportsHubTint &from, const SportsHubTint &to, double t)
{
    return {lerpColour(from.upper, to.upper, t), lerpColour(from.lower, to.lower, t)};
}

SportsHubTint sportsHubLightTint(const SportsHubTint &tint)
{
    // Here the lower colour is the lighter one, the reverse of fromBrand; the minimum saturation
    // keeps muted hues visible at this lightness.
    return {withHsl(tint.upper, 0.62, 0.42, 0.8), withHsl(tint.lower, 0.62, 0.42, 0.88)};
}

} // namespace tavoro
