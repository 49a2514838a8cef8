/*
 * Reduces an RGBA buffer to a few representative swatches by median cut. Pixels are counted in a
 * histogram of 5-bit channels, the filter drops unwanted colours, and the remaining list is split
 * into boxes until there are enough. Each box is averaged into a swatch, and the sorted swatches
 * supply the dominant, vibrant and muted picks. A colour travels as a packed 15-bit int that is
 * also its histogram index, and boxes are ranges in one shared colour list.
 */
#include "median_cut_palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <queue>

namespace tavoro {

namespace {

constexpr int kMedianCutBits = 5;
constexpr int kMedianCutLevels = 1 << kMedianCutBits;

// Repeats the top bits in the low ones so the full range is reached: 31 becomes 255, 16 becomes
// 132 and 0 stays 0. A plain shift would stop at 248.
int medianCutExpand(int v5)
{
    return (v5 << 3) | (v5 >> 2);
}

QColor medianCutColorOf(int packed)
{
    return QColor(medianCutExpand((packed >> 10) & 31), medianCutExpand((packed >> 5) & 31), medianCutExpand(packed & 31));
}

// A half-open range [begin, end) of the colour list with its inclusive channel bounds. The bounds
// and population are valid only after medianCutFit().
struct MedianCutBox {
    int begin{0};
    int end{0}; // in the colour list
    std::array<int, 3> lo{};
    std::array<int, 3> hi{};
    // Counts pixels, whereas end - begin counts distinct colours.
    long long population{0};

    int volume() const { return (hi[0] - lo[0] + 1) * (hi[1] - lo[1] + 1) * (hi[2] - lo[2] + 1); }
    bool canSplit() const { return end - begin > 1; }
};

int medianCutChannel(int packed, int ch)
{
    // Channel 0 is red in bits 10 to 14, 1 is green in bits 5 to 9, 2 is blue in bits 0 to 4.
    return (packed >> (10 - 5 * ch)) & 31;
}

void medianCutFit(MedianCutBox &box, const std::vector<int> &colors, const std::vector<int> &hist)
{
    // Starts with the bounds reversed so that the first colour sets both. Fitting again after a
    // split shrinks the box to the colours it really holds.
    box.lo = {31, 31, 31};
    box.hi = {0, 0, 0};
    box.population = 0;
    for (int i = box.begin; i < box.end; ++i) {
        for (int ch = 0; ch < 3; ++ch) {
            const int v = medianCutChannel(colors[i], ch);
            box.lo[ch] = std::min(box.lo[ch], v);
            box.hi[ch] = std::max(box.hi[ch], v);
        }
        box.population += hist[colors[i]];
    }
}

// Puts the box with the largest colour volume on top, whatever its pixel count, so small but
// distinct colour groups get a box of their own.
struct MedianCutVolumeOrder {
    bool operator()(const MedianCutBox &a, const MedianCutBox &b) const { return a.volume() < b.volume(); }
};

std::optional<PaletteSwatch> medianCutTarget(const std::vector<PaletteSwatch> &swatches, double targetS, double minS,
                                             double maxS, double minL, double maxL)
{
    int maxPop = 0;
    for (const auto &s : swatches)
        maxPop = std::max(maxPop, s.population);
    std::optional<PaletteSwatch> best;
    double bestScore = -1;
    for (const auto &s : swatches) {
        const Hsl hsl = hslOf(s.color);
        if (hsl.s < minS || hsl.s > maxS || hsl.l < minL || hsl.l > maxL)
            continue;
        // The weights add up to 1. Saturation 0.9 against target 1.0, lightness 0.5 and the
        // highest population give 0.216 + 0.52 + 0.24 = 0.976. On a tie the earlier swatch stays,
        // which is the more populous one in a sorted list.
        const double score = (1.0 - std::abs(hsl.s - targetS)) * 0.24 + (1.0 - std::abs(hsl.l - 0.5)) * 0.52
                             + (maxPop > 0 ? double(s.population) / maxPop : 0) * 0.24;
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

} // namespace

bool standardPaletteFilter(const Hsl &hsl)
{
    if (hsl.l >= 0.95 || hsl.l <= 0.05)
        return false;
    // Drops orange hues unless they are strongly saturated: hue 25 is rejected at saturation 0.5
    // and kept at 0.9.
    if (hsl.h >= 10 && hsl.h <= 37 && hsl.s <= 0.82)
        return false;
    return true;
}

PaletteResult generateMedianCutPalette(const QByteArray &rgba, int width, int height, QRect region,
                                       int maxSwatches, const PaletteFilter &filter)
{
    PaletteResult result;
    if (width <= 0 || height <= 0 || maxSwatches <= 0)
        return result;
    const QRect frame(0, 0, width, height);
    // An empty region means the whole frame, but one lying entirely outside the frame becomes
    // empty here and yields no swatches.
    region = region.isEmpty() ? frame : region.intersected(frame);
    // Bounded by the bytes really present, so a buffer shorter than width * height is not read
    // past its end.
    const qsizetype pixelCount = std::min<qsizetype>(qsizetype(width) * height, rgba.size() / 4);
    const auto *data = reinterpret_cast<const uchar *>(rgba.constData());

    std::vector<int> hist(kMedianCutLevels * kMedianCutLevels * kMedianCutLevels, 0);
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            const qsizetype i = qsizetype(y) * width + x;
            if (i >= pixelCount)
                break;
            const uchar *p = data + i * 4;
            // Only fully transparent pixels are skipped; a half-transparent one counts as much as
            // an opaque one.
            if (p[3] == 0)
                continue;
            hist[((p[0] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[2] >> 3)]++;
        }
    }

    std::vector<int> colors;
    for (int c = 0; c < int(hist.size()); ++c) {
        if (hist[c] == 0)
            continue;
        if (filter && !filter(hslOf(medianCutColorOf(c))))
            continue;
        colors.push_back(c);
    }

    // Few enough colours each become a swatch as they are, without averaging.
    if (int(colors.size()) <= maxSwatches) {
        for (int c : colors)
            result.swatches.push_back({medianCutColorOf(c), hist[c]});
    } else {
        std::priority_queue<MedianCutBox, std::vector<MedianCutBox>, MedianCutVolumeOrder> queue;
        MedianCutBox all{0, int(colors.size())};
        medianCutFit(all, colors, hist);
        queue.push(all);
        std::vector<MedianCutBox> done;
        // A split replaces one box by two, so the total grows by one each round. A box with a
        // single colour moves to `done` and leaves the total unchanged; the loop also ends when
        // nothing can be split.
        while (int(queue.size() + done.size()) < maxSwatches && !queue.empty()) {
            MedianCutBox box = queue.top();
            queue.pop();
            if (!box.canSplit()) {
                done.push_back(box);
                continue;
            }
            int ch = 0;
            for (int k = 1; k < 3; ++k)
                if (box.hi[k] - box.lo[k] > box.hi[ch] - box.lo[ch])
                    ch = k;
            // Reorders only this box's slice, so the ranges of the other boxes stay valid.
            std::sort(colors.begin() + box.begin, colors.begin() + box.end,
                      [ch](int a, int b) { return medianCutChannel(a, ch) < medianCutChannel(b, ch); });
            // Split where half the population lies below.
            long long running = 0;
            int split = box.begin;
            // Stopping before the last colour keeps both halves non-empty. Populations 5, 1, 1, 3
            // add up to 10: the first colour already reaches 5, so it forms one box and the other
            // three the second.
            for (int i = box.begin; i < box.end - 1; ++i) {
                running += hist[colors[i]];
                split = i;
                if (running >= box.population / 2)
                    break;
            }
            MedianCutBox a{box.begin, split + 1}, b{split + 1, box.end};
            medianCutFit(a, colors, hist);
            medianCutFit(b, colors, hist);
            queue.push(a);
            queue.push(b);
        }
        while (!queue.empty()) {
            done.push_back(queue.top());
            queue.pop();
        }
        for (const MedianCutBox &box : done) {
            double r = 0, g = 0, bl = 0;
            long long pop = 0;
            for (int i = box.begin; i < box.end; ++i) {
                const int n = hist[colors[i]];
                const QColor c = medianCutColorOf(colors[i]);
                r += double(c.red()) * n;
                g += double(c.green()) * n;
                bl += double(c.blue()) * n;
                pop += n;
            }
            if (pop == 0)
                continue;
            const QColor avg(int(std::lround(r / pop)), int(std::lround(g / pop)), int(std::lround(bl / pop)));
            // An average of accepted colours can itself land in a rejected range, so it is tested
            // again; the result may hold fewer than maxSwatches.
            if (filter && !filter(hslOf(avg)))
                continue;
            result.swatches.push_back({avg, int(pop)});
        }
    }
    // Must come before the picks below, since `dominant` is simply the first swatch.
    std::stable_sort(result.swatches.begin(), result.swatches.end(),
                     [](const PaletteSwatch &a, const PaletteSwatch &b) { return a.population > b.population; });
    if (!result.swatches.empty())
        result.dominant = result.swatches.front();
    // The saturation ranges overlap from 0.35 to 0.4, so one swatch can be both vibrant and muted.
    // Either stays empty when no swatch fits.
    result.vibrant = medianCutTarget(result.swatches, 1.0, 0.35, 1.0, 0.3, 0.7);
    result.muted = medianCutTarget(result.swatches, 0.3, 0.0, 0.4, 0.3, 0.7);
    return result;
}

} // namespace tavoro
