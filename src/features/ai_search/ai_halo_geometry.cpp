/*
 * Computes the halo and the motes as plain vertex, transform and colour arrays, without touching
 * the scene graph. Positions along the edge are a fraction x, clockwise from the middle of the top
 * side, which haloContourPoint turns into a point at a given depth. For the halo, AiHaloBand gives
 * the waves at a moment and AiHaloPresence how far the effect has arrived at x; wash and dots read
 * both, so they move together. The motes come from a fixed table and fly to the same contour. The
 * last functions shape the reveal disc and the orb's flight.
 */
#include "ai_halo_geometry.h"

#include "shared/app_theme.h"
#include "shared/display_text.h"

#include <QEasingCurve>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tavoro {
namespace {

constexpr double kTau = 2 * std::numbers::pi;

// Floor rounds down, so negative input wraps upwards: -0.25 gives 0.75. A tiny negative value can
// round to exactly 1, which the table lookups below have to allow for.
double frac(double x)
{
    return x - std::floor(x);
}

double clamp01(double x)
{
    return std::clamp(x, 0.0, 1.0);
}

// sin from a 4,096-step table, linear between steps: within 3e-7 of std::sin and several times
// quicker, for the nine waves each of the thousands of dots takes every frame
double tableSin(double radians)
{
    static constexpr int kSteps = 4096;
    // One entry more than there are steps, so the last step can interpolate towards the full turn.
    static const std::array<double, kSteps + 1> table = [] {
        std::array<double, kSteps + 1> t{};
        for (int i = 0; i <= kSteps; ++i)
            t[size_t(i)] = std::sin(kTau * i / kSteps);
        return t;
    }();
    const double u = frac(radians / kTau) * kSteps;
    // When frac rounds to 1, u is 4096; the cap keeps i + 1 inside the table.
    const int i = std::min(int(u), kSteps - 1);
    return table[size_t(i)] + (table[size_t(i) + 1] - table[size_t(i)]) * (u - i);
}

// Smoothstep: flat at both ends, for s in 0 … 1; 0.25 gives 0.156.
double smooth(double s)
{
    return s * s * (3 - 2 * s);
}

// Blends the four bytes separately, so no channel carries into its neighbour; that needs f within
// 0 … 1.
quint32 lerpArgb(quint32 a, quint32 b, double f)
{
    quint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= quint32(std::lround(ca + (cb - ca) * f)) << shift;
    }
    return out;
}

QEasingCurve bezier(double x1, double y1, double x2, double y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

double easeIn(double t)
{
    static const QEasingCurve curve = bezier(0.42, 0, 1, 1);
    return curve.valueForProgress(clamp01(t));
}

double easeInOutCubic(double t)
{
    static const QEasingCurve curve = bezier(0.645, 0.045, 0.355, 1);
    return curve.valueForProgress(clamp01(t));
}

// The palette runs twice round the edge and shifts by two whole turns over one loop of t, so the
// end of the loop meets its start. At x 0.25 and t 0 the entry is 128; the modulo catches a
// fraction that rounded to 1.
quint32 hueAt(double x, double t)
{
    return aiHaloHueTable()[size_t(int(std::floor(frac(2 * x - 2 * t) * 256)) % 256)];
}

// Writes four floats: scale, zero, then the top-left corner. A diameter of 16 gives scale 0.25 and
// a corner 8 to the left of and above the centre.
void putDot(std::vector<float> &transforms, size_t at, double diameter, QPointF centre)
{
    transforms[at * 4] = float(diameter / 64);
    transforms[at * 4 + 1] = 0;
    transforms[at * 4 + 2] = float(centre.x() - diameter / 2);
    transforms[at * 4 + 3] = float(centre.y() - diameter / 2);
}

// A fixed-seed generator, so the motes are the same on every run and every platform.
class SplitMix {
public:
    explicit SplitMix(quint64 seed) : m_state(seed) {}
    double next()
    {
        // The unsigned arithmetic is meant to wrap, which C++ defines, so the sequence is the same
        // everywhere.
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The top 53 bits fill a double's mantissa exactly, so the result lies in 0 … 1 with 1
        // excluded.
        return double(z >> 11) * 0x1.0p-53;
    }
    int below(int k) { return std::min(k - 1, int(next() * k)); }

private:
    quint64 m_state;
};

} // namespace

quint32 aiHaloColorAt(double x)
{
    const auto &stops = themeai::kHaloPalette;
    // Eight stops bound seven segments: x 0.5 gives u 3.5, halfway between stops 3 and 4. The
    // clamp on the index keeps i + 1 within the palette.
    const double u = frac(x) * 7;
    const int i = std::clamp(int(std::floor(u)), 0, 6);
    return lerpArgb(stops[size_t(i)], stops[size_t(i) + 1], u - i);
}

const std::vector<quint32> &aiHaloHueTable()
{
    static const std::vector<quint32> table = [] {
        std::vector<quint32> t(256);
        // Alpha is masked off; callers add their own opacity through halftoneColor.
        for (int i = 0; i < 256; ++i)
            t[size_t(i)] = aiHaloColorAt(i / 256.0) & 0xFFFFFF;
        return t;
    }();
    return table;
}

// The radius grows with depth (16 at depth 10 gives 25) but stops at half the shorter side, so the
// straight sides cannot become negative.
double aiCornerRadiusAt(const QRectF &rect, double r0, double d)
{
    return std::clamp(r0 + 0.9 * d, 0.0, std::max(0.0, std::min(rect.width(), rect.height()) / 2));
}

QPointF haloContourPoint(const QRectF &bounds, double r0, double d, double x)
{
    // The inset stops one unit short of the middle, so a deep contour shrinks to a thin rectangle
    // instead of turning inside out.
    const double inset = std::max(0.0, std::min(d, std::min(bounds.width(), bounds.height()) / 2 - 1));
    const QRectF rect = bounds.adjusted(inset, inset, -inset, -inset);
    const double r = aiCornerRadiusAt(rect, r0, d);
    const double a = rect.width() - 2 * r, b = rect.height() - 2 * r, q = r * std::numbers::pi / 2;
    const double length = 2 * a + 2 * b + 4 * q;
    if (length <= 0)
        return rect.center();
    // The half side added puts x 0 at the middle of the top. For 400 by 300 with square corners
    // the length is 1400, so x 0.25 gives 350 + 200 = 550: past the top side's 400 and 150 down
    // the right side, its middle.
    double s = frac(x) * length + a / 2;
    if (s >= length)
        s -= length;
    const double left = rect.left(), right = rect.right(), top = rect.top(), bottom = rect.bottom();
    auto arc = [r](double cx, double cy, double angle) { return QPointF(cx + r * std::cos(angle), cy + r * std::sin(angle)); };
    // Square corners have no arc, and this avoids dividing by their zero radius.
    auto along = [r](double s) { return r > 0 ? s / r : 0.0; };
    if (s < a)
        return {left + r + s, top};
    s -= a;
    if (s < q)
        return arc(right - r, top + r, -std::numbers::pi / 2 + along(s));
    s -= q;
    if (s < b)
        return {right, top + r + s};
    s -= b;
    if (s < q)
        return arc(right - r, bottom - r, along(s));
    s -= q;
    if (s < a)
        return {right - r - s, bottom};
    s -= a;
    if (s < q)
        return arc(left + r, bottom - r, std::numbers::pi / 2 + along(s));
    s -= q;
    if (s < b)
        return {left, bottom - r - s};
    s -= b;
    // Whatever is left belongs to the top-left corner; the cap keeps rounding from running past
    // its end.
    return arc(left + r, top + r, std::numbers::pi + along(std::min(s, q)));
}

// About a quarter of the shorter side, within limits: 600 gives 144, 1000 is held at 190.
double aiHaloBandWidth(const QSizeF &size)
{
    return std::clamp(0.24 * std::min(size.width(), size.height()), 80.0, 190.0);
}

double aiHaloDotPitch(const QSizeF &size)
{
    return std::clamp(0.014 * std::min(size.width(), size.height()), 4.5, 7.5);
}

AiHaloBand AiHaloBand::at(double width, double t)
{
    AiHaloBand band;
    band.width = width;
    band.t = t;
    // Sixteen ripples per loop: t 0.1 gives 1.6, so the second ripple is at phase 0.6.
    band.ripplePhase = frac(t * 16);
    band.rippleFade = std::pow(1 - band.ripplePhase, 1.5);
    // A slow sine of five periods plus a short push at the start of each ripple, which has died
    // away before the next one.
    band.breath = 0.92 + 0.08 * std::sin(kTau * 5 * t) + 0.1 * std::exp(-band.ripplePhase / 0.14);
    return band;
}

// Three waves on a slightly warped x. The multipliers of x and t are whole numbers, so the field
// closes round the edge and at the end of the loop; dividing by 2.6, the sum of the weights, keeps
// it within -1 … 1.
double AiHaloBand::fieldAt(double x, double n) const
{
    const double xs = x + 0.015 * tableSin(kTau * (2 * x + 3 * t) + 2 * n);
    return (tableSin(kTau * (11 * xs + 4 * t) + 3 * n) + tableSin(kTau * (17 * xs - 6 * t) - 2.2 * n + 1.3)
            + 0.6 * tableSin(kTau * (29 * xs + 9 * t) + 5 * n + 4.1))
           / 2.6;
}

// Ranges from 0.1 to 1, so the band thins in places but does not vanish.
double AiHaloBand::swell(double x) const
{
    return clamp01(0.55 + 0.25 * tableSin(kTau * (2 * x + 5 * t)) + 0.2 * tableSin(kTau * (3 * x - 7 * t)));
}

double AiHaloBand::ripple(double w) const
{
    // The crest travels from depth 0 to 1.3, beyond the band's inner end at 1, while it fades to
    // nothing.
    const double z = (w - 1.3 * ripplePhase) / 0.16;
    return std::exp(-z * z) * rippleFade;
}

AiHaloPresence AiHaloPresence::of(double value, bool leaving, bool completed)
{
    AiHaloPresence presence;
    presence.leaving = leaving;
    presence.full = !leaving && completed && value >= 1;
    // When leaving, p is the progress of the departure: it rises from 0 to 1 while the value falls
    // from 1 to 0.
    presence.p = leaving ? easeIn(1 - value) : easeInOutCubic(value);
    return presence;
}

AiHaloPresence::At AiHaloPresence::at(double x) const
{
    if (full)
        return {1, 1, 0};
    // Distance from x 0.5, the middle of the bottom side, where both arrival and departure begin;
    // the top comes last. Arriving at p 0.5, g is 1 at the bottom, 0.5 at x 0.25 and 0 at the top.
    // The factor 1.3 lets the front of width 0.3 clear the top exactly at p 1.
    const double a = std::abs(frac(x) - 0.5);
    const double g = clamp01(leaving ? (2 * a + 0.3 - 1.3 * p) / 0.3 : (1.3 * p - 2 * a) / 0.3);
    // The crest is a bright bulge riding on the front, strongest where g is 0.3.
    const double z = (g - 0.3) / 0.14;
    const double crest = std::exp(-z * z);
    const double m = 1 - g;
    return {(1 - m * m * m) * (1 + 0.18 * crest), 1 - m * m, crest};
}

// Lays out rows from the edge inwards, with dots and rows spreading by 5 % of the pitch per row.
// At pitch 5 the third row has spacing 5.5, and the next lies 4.785 deeper.
std::vector<AiHaloDotRow> aiHaloDotRows(const QRectF &bounds, double r0)
{
    std::vector<AiHaloDotRow> rows;
    const double pitch = aiHaloDotPitch(bounds.size()), band = aiHaloBandWidth(bounds.size());
    int total = 0;
    double depth = 0.55 * pitch;
    for (int n = 0; depth < 1.2 * band; ++n) {
        const double inset = std::max(0.0, std::min(depth, std::min(bounds.width(), bounds.height()) / 2 - 1));
        const QRectF rect = bounds.adjusted(inset, inset, -inset, -inset);
        const double r = aiCornerRadiusAt(rect, r0, depth);
        const double spacing = (1 + 0.05 * n) * pitch;
        // The perimeter of a rounded rectangle, each corner's arc replacing two radii of straight
        // side, divided by the spacing.
        const int count = int(std::lround((2 * (rect.width() + rect.height()) - r * (8 - 2 * std::numbers::pi)) / spacing));
        // A row that would exceed the limit is dropped whole, with all deeper ones.
        // buildAiHaloDots relies on this total, as it writes without a bounds check.
        if (total + count > kAiHaloMaxDots)
            break;
        rows.push_back({depth, std::max(0, count), r});
        total += std::max(0, count);
        depth += 0.87 * spacing;
    }
    return rows;
}

void buildAiHaloWash(const QRectF &bounds, double r0, const AiHaloBand &band, const AiHaloPresence &presence,
                     std::vector<AiWashVertex> &out)
{
    // Depths as parts of the local reach: 100 gives contours at 0, 25, 70 and 130. The innermost
    // weight is 0, so the mesh ends without a visible border.
    static constexpr double kDepths[4]{0, 0.25, 0.7, 1.3};
    static constexpr double kWeights[4]{0.5, 0.24, 0.07, 0};
    out.resize(size_t(kAiHaloWashColumns) * 4);
    for (int i = 0; i < kAiHaloWashColumns; ++i) {
        const double x = double(i) / kAiHaloWashColumns;
        const AiHaloPresence::At at = presence.at(x);
        const double sigma = band.swell(x);
        const quint32 rgb = rgbTowardWhite(hueAt(x, band.t), 0.4 * at.crest);
        // Where the presence is 0 the reach is too, and the four vertices collapse onto the edge.
        const double reach = band.breath * band.width * (0.6 * sigma + 0.4) * at.strength;
        const double light = (0.4 * sigma + 0.6) * at.opacity + 0.5 * at.crest * at.opacity;
        for (int j = 0; j < 4; ++j) {
            const QPointF p = haloContourPoint(bounds, r0, reach * kDepths[j], x);
            out[size_t(i) * 4 + size_t(j)] = {float(p.x()), float(p.y()), halftoneColor(rgb, kWeights[j] * light)};
        }
    }
}

const std::vector<quint16> &aiHaloWashIndices()
{
    static const std::vector<quint16> indices = [] {
        std::vector<quint16> v;
        v.reserve(size_t(kAiHaloWashColumns) * 18);
        for (int i = 0; i < kAiHaloWashColumns; ++i) {
            // The last column joins the first, closing the ring. Three quads of two triangles make
            // 18 indices per column; the first quad is 0, 4, 1 and 1, 4, 5.
            const int n = (i + 1) % kAiHaloWashColumns;
            for (int j = 0; j < 3; ++j)
                v.insert(v.end(), {quint16(4 * i + j), quint16(4 * n + j), quint16(4 * i + j + 1), quint16(4 * i + j + 1),
                                   quint16(4 * n + j), quint16(4 * n + j + 1)});
        }
        return v;
    }();
    return indices;
}

// Packs the visible dots at the front of both arrays and returns their number. Entries beyond it
// keep values from earlier frames, so a caller must draw no more than the returned count.
int buildAiHaloDots(const QRectF &bounds, double r0, const std::vector<AiHaloDotRow> &rows, const AiHaloBand &band,
                    const AiHaloPresence &presence, std::vector<float> &transforms, std::vector<quint32> &colors)
{
    const double pitch = aiHaloDotPitch(bounds.size());
    const double t = band.t;
    if (transforms.size() < size_t(kAiHaloMaxDots) * 4)
        transforms.resize(size_t(kAiHaloMaxDots) * 4);
    if (colors.size() < size_t(kAiHaloMaxDots))
        colors.resize(size_t(kAiHaloMaxDots));
    size_t count = 0;
    for (size_t j = 0; j < rows.size(); ++j) {
        const AiHaloDotRow &row = rows[j];
        // Depth as a part of the zone the rows cover, which ends at 1.2 band widths.
        const double nd = row.depth / (1.2 * band.width);
        for (int k = 0; k < row.count; ++k) {
            // Odd rows shift by half a step, so the dots interlock: of 200 dots, k 3 lies at 0.015
            // or 0.0175. The conditional is a double in both cases, so the division is not an
            // integer one. Adding t carries the dots once round per loop.
            double x = ((j % 2 ? k + 0.5 : k) / row.count) + t;
            x += 0.004 * nd * tableSin(kTau * (4 * x - 3 * t) + 2.6 * nd);
            const AiHaloPresence::At at = presence.at(x);
            // Leaves before the costly waves for dots the front has not reached.
            if (at.opacity <= 0)
                continue;
            const double sigma = band.swell(x);
            const double u = band.fieldAt(x, nd);
            const double wave = (tableSin(kTau * (3 * x + 2 * t) + 1.7 * nd) + 0.7 * tableSin(kTau * (5 * x - 3 * t) - 2.3 * nd + 0.8)) / 1.7;
            // The waves push a dot in or out by a few pitches; the floor keeps it from crossing
            // the window's edge.
            const double v = std::max(0.0, (0.8 * u + wave * 1.8 * nd) * pitch + row.depth);
            const double reach = band.breath * band.width * (0.6 * sigma + 0.4) * at.strength;
            // With almost no reach the dot counts as lying at the inner end, which makes its size
            // 0 and avoids a division by nearly nothing.
            const double w = reach < 1 ? 1 : clamp01(v / reach);
            const double rest = 1 - w;
            const double f = rest * std::sqrt(std::sqrt(rest)); // rest^1.25
            const double g = band.ripple(w);
            const double diameter = 0.9 * pitch * f * (0.3 * u + 0.7) * (1 + 0.5 * g) * (1 + 0.35 * at.crest);
            if (diameter < 0.4)
                continue;
            putDot(transforms, count, diameter, haloContourPoint(bounds, r0, v, x));
            // As x already contains t, the shift in hueAt cancels out: a dot keeps its hue on its
            // way round, apart from the small wobble, and matches the wash beneath it.
            const quint32 rgb = rgbTowardWhite(hueAt(x, t), f * f * f * 0.35 + 0.2 * g + 0.5 * at.crest);
            colors[count] = halftoneColor(rgb, (0.7 * f + 0.3 + 0.35 * g + 0.4 * at.crest) * (0.4 * sigma + 0.6) * at.opacity);
            ++count;
        }
    }
    return int(count);
}

const std::vector<AiMote> &aiMotes()
{
    static const std::vector<AiMote> motes = [] {
        std::vector<AiMote> out;
        out.reserve(kAiMaxMotes);
        // All values come from one sequence, so adding, removing or reordering a draw changes the
        // motes that follow. Both branches of the size take one draw.
        SplitMix random(23);
        for (int i = 0; i < kAiMaxMotes; ++i) {
            AiMote m;
            const bool large = random.next() < 0.12;
            const double weight = large ? 0.35 : 1;
            m.size = large ? 4.5 + 2.5 * random.next() : 1.8 + 1.6 * random.next();
            m.x = random.next();
            m.y0 = random.next();
            m.rgb = aiHaloColorAt(random.next()) & 0xFFFFFF;
            m.opacity = (0.45 + 0.45 * random.next()) * weight;
            // The twinkle, sway and rise rates are whole numbers, so every mote is back where it
            // began when the drift loop restarts.
            m.twinkleFrequency = random.below(4) + 2;
            m.twinklePhase = random.next();
            m.swayAmplitude = 10 + 22 * random.next();
            m.swayFrequency = random.below(3) + 1;
            m.swayPhase = random.next();
            m.riseSpeed = random.next() >= 0.3 ? 1 : 2;
            m.gatherDelay = 0.06 * random.next();
            // The power favours small values (0.5 becomes 0.33), so more motes settle near the
            // edge.
            m.reach = std::pow(random.next(), 1.6);
            out.push_back(m);
        }
        return out;
    }();
    return motes;
}

int aiMoteCount(const QSizeF &size)
{
    if (size.isEmpty())
        return 0;
    // One mote per 2,600 square units up to the limit: 1280 by 720 gives 354.
    return int(std::min<long>(kAiMaxMotes, std::lround(size.width() * size.height() / 2600)));
}

double aiMoteFlightProgress(double h, double gatherDelay, double g)
{
    if (g <= 0)
        return 0;
    // Motes below the centre (h 0.5) leave first. Those above wait 0.42 plus a delay of up to 0.06
    // and fly for 0.48, so the last arrive at 0.96, before the gather ends.
    return clamp01((g - (0.84 * std::abs(h - 0.5) + gatherDelay)) / 0.48);
}

AiMoteBuffers::AiMoteBuffers()
    : dotTransforms(size_t(kAiMaxMotes) * 16), glowTransforms(size_t(kAiMaxMotes) * 16),
      dotColors(size_t(kAiMaxMotes) * 4), glowColors(size_t(kAiMaxMotes) * 4)
{
}

void buildAiMoteDots(const QSizeF &size, double r0, double d, double g, double p, AiMoteBuffers &out)
{
    // Reset before the early returns, so an absent field leaves an empty batch.
    out.count = 0;
    if (size.isEmpty() || p <= 0 || g >= 1)
        return;
    const int n = aiMoteCount(size);
    const double band = aiHaloBandWidth(size);
    const QRectF bounds(QPointF(0, 0), size);
    const QPointF c = bounds.center();
    auto emit = [&](QPointF at, double diameter, quint32 rgb, double opacity) {
        // Images too faint or small are skipped without taking a slot, so dots and glows stay
        // packed and paired.
        if (opacity <= 0.004 || diameter < 0.4)
            return;
        const size_t i = size_t(out.count++);
        const double o = clamp01(opacity);
        putDot(out.dotTransforms, i, diameter, at);
        putDot(out.glowTransforms, i, 3.4 * diameter, at);
        out.dotColors[i] = halftoneColor(rgb, o);
        out.glowColors[i] = halftoneColor(rgb, 0.16 * o);
    };
    const std::vector<AiMote> &motes = aiMotes();
    for (int i = 0; i < n; ++i) {
        const AiMote &m = motes[size_t(i)];
        // Rising means y falls as the drift grows, and a mote leaving at the top returns at the
        // bottom.
        const double yf = frac(m.y0 - m.riseSpeed * d);
        const double phi = kTau * (m.swayFrequency * d + m.swayPhase);
        const QPointF at(m.x * size.width() + std::sin(phi) * m.swayAmplitude,
                         yf * size.height() + 0.5 * m.swayAmplitude * std::cos(phi));
        // Faded over the outer tenth at both ends, which hides that jump.
        const double fadeIn = smooth(clamp01(yf / 0.1)), fadeOut = smooth(clamp01((1 - yf) / 0.1));
        double a = (0.7 + 0.3 * std::sin(kTau * (m.twinkleFrequency * d + m.twinklePhase))) * m.opacity * fadeIn * fadeOut
                   * (1 - 0.35 * yf) * p;
        // The direction from the centre as a clockwise turn from straight up: right is 0.25, down
        // 0.5. It is then used as the contour position, so a mote flies roughly outwards.
        const double h = frac(std::atan2(at.x() - c.x(), -(at.y() - c.y())) / kTau);
        const double w = aiMoteFlightProgress(h, m.gatherDelay, g);
        if (w <= 0) {
            emit(at, m.size, rgbTowardWhite(m.rgb, 0.3), a);
            continue;
        }
        const QPointF target = haloContourPoint(bounds, r0, 0.5 * band * m.reach, h);
        // Over the flight, s swells to its peak halfway, k flashes around 0.9, and q fades the
        // mote out from 0.86 until it is gone on arrival.
        const double s = std::sin(std::numbers::pi * w);
        const double z = (w - 0.9) / 0.06;
        const double k = std::exp(-z * z);
        const double q = clamp01((w - 0.86) / 0.14);
        const quint32 rgb = rgbTowardWhite(m.rgb, 0.3 - 0.2 * s + 0.5 * k);
        // A mote that was dim or fading still lights up for its flight.
        a = std::max(a, m.opacity * p * s);
        // A trail of up to four images, each 0.045 behind, smaller and fainter. At w 0.1 the
        // progress is 0.1, 0.055 and 0.01; the fourth has not set off.
        for (int j = 0; j < 4; ++j) {
            const double e = w - 0.045 * j;
            if (e <= 0)
                break;
            // Squared, so the flight starts slowly: half the progress covers a quarter of the way.
            const double e2 = e * e;
            emit(at + (target - at) * e2, m.size * (1 + 0.7 * s + 0.9 * k) * std::pow(0.8, j), rgb,
                 a * (1 + 1.6 * s) * (1 - smooth(q)) * std::pow(0.55, j));
        }
    }
}

AiRevealDisc aiRevealDisc(const QSizeF &size, const std::optional<QRectF> &origin)
{
    AiRevealDisc disc;
    if (origin && !origin->isEmpty()) {
        disc.centre = origin->center();
        disc.startRadius = std::min(origin->width(), origin->height()) / 2;
    } else {
        disc.centre = QPointF(size.width() / 2, 0.2 * size.height());
        disc.startRadius = 20;
    }
    // The distance to the farthest corner, so the full disc covers the whole area. For 400 by 300
    // with the centre at (100, 60) it is the root of 300² + 240², about 384.
    const double dx = std::max(disc.centre.x(), size.width() - disc.centre.x());
    const double dy = std::max(disc.centre.y(), size.height() - disc.centre.y());
    disc.endRadius = std::sqrt(dx * dx + dy * dy);
    return disc;
}

double aiRevealEase(double a)
{
    static const QEasingCurve curve = bezier(0.55, 0, 0.2, 1);
    return curve.valueForProgress(clamp01(a));
}

double aiOrbFlightEase(double a, bool closing)
{
    static const QEasingCurve curve = bezier(0.4, 0, 0.2, 1);
    const double x = clamp01(a);
    // Closing runs the same curve point-mirrored, so its gentle and steep ends change places.
    return closing ? 1 - curve.valueForProgress(1 - x) : curve.valueForProgress(x);
}

namespace {

// A point on the arc from begin to end: a circle through both whose centre sits level with the
// end (when the travel is mostly vertical) or plumb with the begin (mostly horizontal).
QPointF arcPoint(QPointF begin, QPointF end, double t)
{
    const QPointF delta = end - begin;
    const double dx = std::abs(delta.x()), dy = std::abs(delta.y());
    const double distance = std::hypot(delta.x(), delta.y());
    // Nearly straight travel would need an enormous radius, so it goes in a line.
    if (dx <= 2 || dy <= 2)
        return begin + delta * t;
    auto sign = [](double v) { return v < 0 ? -1.0 : (v > 0 ? 1.0 : 0.0); };
    double radius = 0, beginAngle = 0, endAngle = 0;
    QPointF centre;
    if (dx < dy) {
        // The circle through both points with this centre: for 30 across and 40 down, 50² / 30 / 2
        // = 41.7.
        radius = distance * distance / dx / 2;
        centre = QPointF(end.x() + radius * sign(begin.x() - end.x()), end.y());
        // The angle of the chord, at most a quarter turn here; the cap keeps rounding from handing
        // asin a value above 1.
        const double sweep = 2 * std::asin(std::min(1.0, distance / (2 * radius)));
        if (begin.x() < end.x()) {
            beginAngle = sweep * sign(begin.y() - end.y());
            endAngle = 0;
        } else {
            beginAngle = std::numbers::pi + sweep * sign(end.y() - begin.y());
            endAngle = std::numbers::pi;
        }
    } else {
        radius = distance * distance / dy / 2;
        centre = QPointF(begin.x(), begin.y() + sign(end.y() - begin.y()) * radius);
        const double sweep = 2 * std::asin(std::min(1.0, distance / (2 * radius)));
        if (begin.y() < end.y()) {
            beginAngle = -std::numbers::pi / 2;
            endAngle = beginAngle + sweep * sign(end.x() - begin.x());
        } else {
            beginAngle = std::numbers::pi / 2;
            endAngle = beginAngle + sweep * sign(begin.x() - end.x());
        }
    }
    const double angle = beginAngle + (endAngle - beginAngle) * t;
    return centre + radius * QPointF(std::cos(angle), std::sin(angle));
}

} // namespace

QRectF aiOrbFlightRect(const QRectF &from, const QRectF &to, double t)
{
    // The ends return the exact rectangles, free of rounding from the arc.
    if (t <= 0)
        return from;
    if (t >= 1)
        return to;
    const QPointF centre = arcPoint(from.center(), to.center(), t);
    const QSizeF size(from.width() + (to.width() - from.width()) * t, from.height() + (to.height() - from.height()) * t);
    return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
}

} // namespace tavoro
