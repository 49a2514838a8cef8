/*
 * Reduces an image to one colour in two ways. For a palette, each swatch is scored by its
 * population, by how much of the image shares its hue and by how colourful it is; a second,
 * colour-seeking pass may then overrule the winner. For raw logo pixels, a weighted hue histogram
 * picks the strongest hue and averages its pixels. The remaining functions darken a colour for
 * ambient use or derive one from a name. Thresholds are shares of the total or of the largest
 * population, so image size does not matter.
 */
#include "representative_color.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tavoro::representative {

namespace {

struct RepSwatch {
    QColor color;
    Hsl hsl;
    double pop{0};
};

// total and maxPop are divisors in the helpers below, so pickRepresentativeColor returns early
// when either is below 1.
struct RepStats {
    std::vector<RepSwatch> swatches;
    double total{0};
    double maxPop{0};
};

bool repIsHueCandidate(const Hsl &h)
{
    return h.s >= 0.08 && h.l >= 0.05 && h.l <= 0.96;
}

// Stricter than repIsHueCandidate: whatever passes here passes there too.
bool repIsColorful(const Hsl &h)
{
    return h.s >= 0.12 && h.l >= 0.06 && h.l <= 0.96;
}

// The share of the image, 0..1, whose hue is close to this swatch's. A swatch that is itself a hue
// candidate counts towards its own support.
double repHueSupport(const RepStats &st, const RepSwatch &sw)
{
    if (st.total < 1)
        return 0;
    double sum = 0;
    for (const RepSwatch &o : st.swatches) {
        if (!repIsHueCandidate(o.hsl))
            continue;
        const double d = hueDistance(sw.hsl.h, o.hsl.h);
        // Full weight up to 22 degrees, then a straight fall to nothing at 48: a hue 35 degrees
        // away counts (48 - 35) / 26 = 0.5.
        const double w = d <= 22 ? 1.0 : d < 48 ? (48 - d) / 26.0 : 0.0;
        sum += o.pop * w;
    }
    return std::clamp(sum / st.total, 0.0, 1.0);
}

double repStrongestSupport(const RepStats &st)
{
    double best = 0;
    for (const RepSwatch &s : st.swatches)
        if (repIsHueCandidate(s.hsl))
            best = std::max(best, repHueSupport(st, s));
    return best;
}

double repColorfulShare(const RepStats &st)
{
    if (st.total < 1)
        return 0;
    double sum = 0;
    for (const RepSwatch &s : st.swatches)
        if (repIsColorful(s.hsl))
            sum += s.pop;
    return std::clamp(sum / st.total, 0.0, 1.0);
}

double repBalance(const Hsl &h)
{
    // Peaks at lightness 0.46 and reaches 0 at black and from 0.92 upwards.
    return std::clamp(1.0 - std::abs(h.l - 0.46) / 0.46, 0.0, 1.0);
}

bool repIsWarm(const Hsl &h)
{
    // The band wraps through 0. Greys have hue 0 and so count as warm, which is why the lonelyWarm
    // test also asks for saturation.
    return h.h <= 38 || h.h >= 340;
}

double repRel(double support, double share, double strongest)
{
    // Support relative to the best supported hue. With no supported hue at all, the swatch's plain
    // share stands in.
    return strongest > 0 ? std::clamp(support / strongest, 0.0, 1.0) : share;
}

const RepSwatch *repNeutralFallback(const RepStats &st)
{
    const RepSwatch *best = nullptr;
    // The strict comparison keeps the earlier swatch on equal populations.
    for (const RepSwatch &s : st.swatches)
        if (s.hsl.s <= 0.14 && s.hsl.l >= 0.06 && (!best || s.pop > best->pop))
            best = &s;
    return best;
}

// S is the strongest hue support and C the colourful share of the image, both computed once by the
// caller.
const RepSwatch *repColorfulFallback(const RepStats &st, double S, double C)
{
    const RepSwatch *best = nullptr;
    double bestScore = 0;
    for (const RepSwatch &s : st.swatches) {
        if (!repIsColorful(s.hsl))
            continue;
        const double share = s.pop / st.total, relPop = s.pop / st.maxPop;
        const double support = repHueSupport(st, s);
        const double colorful = perceptualColorfulness(s.color);
        const double rel = repRel(support, share, S);
        // Drops specks that are small by all three measures, unless the image has some colour
        // overall and the swatch itself is vivid.
        if (relPop < 0.07 && share < 0.035 && support < 0.075 && !(C >= 0.14 && colorful >= 0.18))
            continue;
        // Drops a small swatch whose hue has less than half the support of the leading one, with a
        // similar exception for vivid colours.
        if (S >= 0.18 && rel < 0.5 && share < 0.08 && relPop < 0.16 && !(C >= 0.14 && colorful >= 0.22))
            continue;
        const double score = support * 0.36 + rel * 0.14 + relPop * 0.15 + share * 0.11 + colorful * 0.24
                             + repBalance(s.hsl) * 0.06;
        if (!best || score > bestScore) {
            best = &s;
            bestScore = score;
        }
    }
    return best;
}

// Order matters: the first three tests refuse a fallback that is too small or an isolated warm
// accent, and the later ones look for a reason to switch. A vivid speck is therefore refused even
// when the chosen colour is grey.
bool repPreferFallback(const RepStats &st, const RepSwatch &chosen, const RepSwatch &f, double S, double C)
{
    const double shareF = f.pop / st.total, relPopF = f.pop / st.maxPop;
    const double supportF = repHueSupport(st, f);
    const double relF = repRel(supportF, shareF, S);
    if (shareF < 0.05 && relPopF < 0.10 && supportF < 0.12 && !(relF >= 0.72))
        return false;
    if (S >= 0.18 && relF < 0.5 && shareF < 0.08)
        return false;
    if (repIsWarm(f.hsl) && C < 0.22 && shareF < 0.14 && relPopF < 0.36 && supportF < 0.16)
        return false;
    if (chosen.hsl.s < 0.10 && f.hsl.s >= 0.14)
        return true;
    if ((chosen.hsl.l < 0.12 || chosen.hsl.l > 0.88) && f.hsl.s >= 0.16)
        return true;
    const double cc = perceptualColorfulness(chosen.color), fc = perceptualColorfulness(f.color);
    if (C >= 0.14 && cc < 0.16 && fc >= 0.18)
        return true;
    if (C >= 0.20 && fc - cc > 0.08 && shareF >= 0.025)
        return true;
    return false;
}

struct LiveLogoHueBin {
    double weight{0}, r{0}, g{0}, b{0};
};

} // namespace

double hueDistance(double a, double b)
{
    // Takes the short way round the circle: 350 and 10 differ by 340, which gives 20.
    double d = std::fmod(std::abs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

bool hasVisibleChroma(const QColor &c)
{
    const Hsl h = hslOf(c);
    // Saturation alone misleads near black: (20, 8, 8) has saturation 0.43 but chroma 12 / 255 =
    // 0.047, so it does not count as visibly coloured.
    return h.s >= 0.12 && rgbChroma(c) >= 0.055 && h.l >= 0.04 && h.l <= 0.96;
}

double perceptualColorfulness(const QColor &c)
{
    if (!hasVisibleChroma(c))
        return 0;
    const Hsl h = hslOf(c);
    // Very dark and very light colours are discounted, down to a quarter: lightness 0.1 halves the
    // result, and so does 0.93.
    const double dark = h.l < 0.2 ? std::clamp(h.l / 0.2, 0.25, 1.0) : 1.0;
    const double light = h.l > 0.86 ? std::clamp((1 - h.l) / 0.14, 0.25, 1.0) : 1.0;
    return (h.s * 0.58 + rgbChroma(c) * 0.42) * dark * light;
}

std::optional<QColor> pickRepresentativeColor(const PaletteResult &palette)
{
    if (palette.swatches.empty()) {
        if (palette.dominant)
            return palette.dominant->color;
        if (palette.muted)
            return palette.muted->color;
        if (palette.vibrant)
            return palette.vibrant->color;
        return std::nullopt;
    }
    RepStats st;
    for (const PaletteSwatch &s : palette.swatches) {
        st.swatches.push_back({s.color, hslOf(s.color), double(s.population)});
        st.total += s.population;
        st.maxPop = std::max(st.maxPop, double(s.population));
    }
    // With no population to divide by, scoring is impossible, so the dominant or first swatch is
    // used.
    if (st.total < 1 || st.maxPop < 1)
        return palette.dominant ? palette.dominant->color : palette.swatches.front().color;

    const double S = repStrongestSupport(st);
    const double C = repColorfulShare(st);
    // Once one hue candidate carries enough weight, swatches that are not candidates are left out
    // of the scoring, however large they are.
    bool strongPresent = false;
    for (const RepSwatch &s : st.swatches) {
        if (repIsHueCandidate(s.hsl)
            && (s.pop / st.maxPop >= 0.14 || s.pop / st.total >= 0.08 || repHueSupport(st, s) >= 0.12))
            strongPresent = true;
    }

    const RepSwatch *chosen = nullptr;
    double bestScore = 0;
    for (const RepSwatch &s : st.swatches) {
        const bool candidate = repIsHueCandidate(s.hsl);
        if (strongPresent && !candidate)
            continue;
        const double share = s.pop / st.total, relPop = s.pop / st.maxPop;
        // Without a usable hue, the swatch's own share stands in for hue support.
        const double g = candidate ? repHueSupport(st, s) : share;
        const double rel = repRel(g, share, S);
        const bool substantial = share >= 0.10 || g >= 0.14 || (relPop >= 0.22 && g >= 0.075);
        const double gap = std::clamp(S - g, 0.0, 1.0);
        // Penalises a small swatch whose hue trails the leader. With S 0.5 and g 0.1 the gap is
        // 0.4, costing 0.4 * 0.42 + 0.10 = 0.268; if it is not substantial either, the score below
        // loses another 0.4 * 0.35 + 0.20 = 0.34.
        const double weakHue = (S >= 0.18 && rel < 0.58 && share < 0.12 && relPop < 0.34) ? gap * 0.42 + 0.10 : 0.0;
        const double grey = s.hsl.s < 0.12 ? 0.16 : 0.0;
        const double dark = s.hsl.l < 0.18 ? std::clamp((0.18 - s.hsl.l) * 0.58, 0.0, 0.10) : 0.0;
        const double score = (relPop * 0.58 + share * 0.42) * 0.34 + g * 0.30 + rel * 0.13
                             + perceptualColorfulness(s.color) * 0.18 + repBalance(s.hsl) * 0.05
                             - (substantial ? 0.0 : gap * 0.35 + 0.20) - weakHue - grey - dark;
        if (!chosen || score > bestScore) {
            chosen = &s;
            bestScore = score;
        }
    }
    // Declared outside the block because chosen may point to it for the rest of the function.
    RepSwatch dominantSwatch;
    if (!chosen && palette.dominant) {
        dominantSwatch = {palette.dominant->color, hslOf(palette.dominant->color), double(palette.dominant->population)};
        chosen = &dominantSwatch;
    }

    if (chosen) {
        const double share = chosen->pop / st.total, relPop = chosen->pop / st.maxPop;
        // A small warm patch in a mostly colourless image, such as skin or a lamp, gives way to
        // the largest neutral swatch if there is one.
        const bool lonelyWarm = repIsWarm(chosen->hsl) && chosen->hsl.s >= 0.2 && C < 0.22 && share < 0.14
                                && relPop < 0.36 && repHueSupport(st, *chosen) < 0.16;
        if (lonelyWarm) {
            if (const RepSwatch *neutral = repNeutralFallback(st))
                chosen = neutral;
        }
    }
    const RepSwatch *fallback = repColorfulFallback(st, S, C);
    if (chosen && fallback && repPreferFallback(st, *chosen, *fallback, S, C))
        return fallback->color;
    if (chosen)
        return chosen->color;
    if (fallback)
        return fallback->color;
    return palette.swatches.front().color;
}

bool isUsefulLiveLogoColor(const QColor &c)
{
    return rgbChroma(c) >= 0.08 && liveLogoPaletteFilter(hslOf(c));
}

// Weakly saturated colours must also keep further from black and white: saturation 0.15 passes at
// lightness 0.5 but not at 0.9.
bool liveLogoPaletteFilter(const Hsl &h)
{
    if (!(h.l > 0.06 && h.l < 0.94 && h.s >= 0.10))
        return false;
    if (h.s < 0.18 && !(h.l > 0.16 && h.l < 0.84))
        return false;
    return true;
}

std::optional<QColor> pickLiveLogoColorFromRaw(const QByteArray &rgba, int width, int height)
{
    std::array<LiveLogoHueBin, 36> bins{};
    // Bounded by the bytes present as well as by the dimensions, so a short buffer is not read
    // past its end. Negative dimensions count as 0.
    const qsizetype pixels = std::min<qsizetype>(qsizetype(std::max(width, 0)) * std::max(height, 0), rgba.size() / 4);
    const auto *data = reinterpret_cast<const uchar *>(rgba.constData());
    for (qsizetype i = 0; i < pixels; ++i) {
        const uchar *p = data + i * 4;
        if (p[3] < 40)
            continue;
        const double alpha = p[3] / 255.0;
        // 40 / 255 is about 0.157, so the lowest alpha that counts is 41.
        if (alpha < 0.16)
            continue;
        const QColor c(p[0], p[1], p[2]);
        if (!isUsefulLiveLogoColor(c))
            continue;
        const Hsl h = hslOf(c);
        const double lf = h.l < 0.18 ? std::clamp(h.l / 0.18, 0.35, 1.0)
                        : h.l > 0.84 ? std::clamp((1 - h.l) / 0.16, 0.35, 1.0) : 1.0;
        // Opaque, saturated pixels weigh most. The 0.35 offsets keep duller ones from vanishing,
        // and lf reduces those near black or white.
        const double w = alpha * (h.s + 0.35) * (rgbChroma(c) + 0.35) * lf;
        // Each bin spans 10 degrees, so hue 359 falls in bin 35.
        const int idx = std::clamp(int(std::floor(h.h / 360.0 * 36)), 0, 35);
        bins[idx].weight += w;
        bins[idx].r += w * p[0];
        bins[idx].g += w * p[1];
        bins[idx].b += w * p[2];
    }
    int best = -1;
    for (int i = 0; i < 36; ++i)
        if (bins[i].weight > 0 && (best < 0 || bins[i].weight > bins[best].weight))
            best = i;
    // No pixel passed the filter, as with an empty or purely grey logo; the caller has to find a
    // colour elsewhere.
    if (best < 0)
        return std::nullopt;
    // Weighted mean of the winning bin, whose weight is above 0 by the selection above.
    auto ch = [&](double sum) { return std::clamp(int(std::round(sum / bins[best].weight)), 0, 255); };
    return QColor(ch(bins[best].r), ch(bins[best].g), ch(bins[best].b));
}

QColor ambientExtractedColor(const QColor &color)
{
    Hsl h = hslOf(color);
    if (hasVisibleChroma(color)) {
        h.s = std::clamp(h.s * 1.12, 0.22, 0.88);
        // Lighter colours drop further: 0.50 becomes 0.32, while 0.29 becomes 0.21. The floor of
        // 0.18 catches 0.30, which would otherwise land at 0.12.
        h.l = std::clamp(h.l - (h.l >= 0.30 ? 0.18 : 0.08), 0.18, 0.52);
    } else {
        // Greys keep at most a trace of saturation, so no tint is invented for them.
        h.s = std::clamp(h.s * 0.75, 0.0, 0.10);
        h.l = std::clamp(h.l - 0.18, 0.08, 0.46);
    }
    return colorFromHsl(h);
}

QColor liveLogoFallbackColor(const QString &channelName)
{
    const QString name = channelName.trimmed();
    // FNV-1a over UTF-16 units, relying on unsigned wrap-around. It has no per-run seed, so a name
    // keeps its colour between runs; changing the constants or the trimming would recolour
    // channels.
    std::uint32_t hash = 2166136261u;
    for (QChar unit : name) {
        hash ^= unit.unicode();
        hash *= 16777619u;
    }
    return colorFromHsl({double(hash % 360u), 0.62, 0.38, 1.0});
}

} // namespace tavoro::representative
