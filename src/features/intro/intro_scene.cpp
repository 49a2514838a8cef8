/*
 * Turns an intro time and a view size into the dots of one frame. The mark's image is rasterised
 * and sampled once into a grid of dots, and each dot gets a fixed flight schedule from a seeded
 * generator. For a frame, the camera maps mark units to view pixels, the particles are written
 * from entry 0 and the ripple is appended after them, so the count returned by the first step is
 * the start of the second. The layer then derives a halo from each written dot and hands both
 * batches, with their shared count, to its two child items.
 */
#include "intro_scene.h"

#include "intro_timeline.h"
#include "shared/halftone_dots.h"

#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <random>

namespace tavoro {

using namespace introscene;

namespace {

constexpr double kPi = 3.14159265358979323846;

// y of the cubic Bézier timing curve (0,0) (x1,y1) (x2,y2) (1,1) at x = p.
double cubicBezier(double x1, double y1, double x2, double y2, double p)
{
    p = std::clamp(p, 0.0, 1.0);
    // With the end points fixed at 0 and 1, one polynomial serves both the x and the y coordinate;
    // slope is its derivative by s.
    auto curve = [](double a, double b, double s) { return 3 * a * s * (1 - s) * (1 - s) + 3 * b * s * s * (1 - s) + s * s * s; };
    auto slope = [](double a, double b, double s) { return 3 * a * (1 - s) * (1 - s) + 6 * (b - a) * s * (1 - s) + 3 * (1 - b) * s * s; };
    double s = p;
    for (int i = 0; i < 8; ++i) {
        const double d = slope(x1, x2, s);
        // A nearly flat slope would throw the division below far off, so the bisection takes over
        // from the current s.
        if (std::abs(d) < 1e-6)
            break;
        s = std::clamp(s - (curve(x1, x2, s) - p) / d, 0.0, 1.0);
    }
    // bisection finishes where Newton's steps were too flat
    double lo = 0, hi = 1;
    // Halving the interval relies on x rising with s, which holds while x1 and x2 lie in 0 to 1.
    // The loop does not run when Newton's result is already within 1e-7.
    for (int i = 0; i < 30 && std::abs(curve(x1, x2, s) - p) > 1e-7; ++i) {
        (curve(x1, x2, s) < p ? lo : hi) = s;
        s = (lo + hi) / 2;
    }
    return curve(y1, y2, s);
}

// Rounding down makes negative values wrap too: -0.25 gives 0.75. Hue positions do go negative,
// because write() subtracts the elapsed time.
double frac(double v) { return v - std::floor(v); }

// The clamp matters for a tiny negative position, where frac() can round to exactly 1.0 and give
// index 256, one past the table.
quint32 hueAt(double position) { return introHueTable()[size_t(std::clamp(int(std::floor(frac(position) * 256)), 0, 255))]; }

quint32 argbOf(quint32 rgb, double whiteness, double alpha)
{
    // write() passes sums above 1 around the flash, so whiteness is limited here, as alpha is
    // below. A channel of 114 at whiteness 0.5 becomes 114 + 141 * 0.5, rounded to 185.
    const double w = std::clamp(whiteness, 0.0, 1.0);
    auto toward = [w](quint32 c) { return quint32(std::lround(double(c) + (255.0 - double(c)) * w)); };
    const quint32 a = quint32(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    return a << 24 | toward(rgb >> 16 & 0xFF) << 16 | toward(rgb >> 8 & 0xFF) << 8 | toward(rgb & 0xFF);
}

// Writes one dot centred on (x, y) as scale, 0, left and top. The scale is relative to a size of
// 64, so a dot of 16 stores 0.25, and refresh() multiplies by 64 to get the size back. The entry
// is not checked against the buffers; callers must keep it below their capacity.
void put(std::vector<float> &transforms, std::vector<quint32> &colors, int entry, quint32 rgb, double x, double y,
         double size, double whiteness, double alpha)
{
    float *tr = transforms.data() + size_t(entry) * 4;
    tr[0] = float(size / 64);
    tr[1] = 0;
    tr[2] = float(x - size / 2);
    tr[3] = float(y - size / 2);
    colors[size_t(entry)] = argbOf(rgb, whiteness, alpha);
}

} // namespace

double introSmoothstep(double start, double end, double t)
{
    const double p = introProgress(t, start, end);
    return p * p * (3 - 2 * p);
}

double introEaseIn(double p) { return cubicBezier(0.55, 0.055, 0.675, 0.19, p); }
double introEaseInOut(double p) { return cubicBezier(0.645, 0.045, 0.355, 1.0, p); }
double introZoomCurve(double p) { return std::pow(p, 2.6); }

const std::array<quint32, 256> &introHueTable()
{
    static const std::array<quint32, 256> table = [] {
        // The last stop repeats the first, so the colours close into a ring and a hue that wraps
        // from entry 255 to 0 shows no jump.
        constexpr quint32 stops[] = {0xFFB27A, 0xFF7FA6, 0xD783FF, 0x8E94FF, 0x72C6FF, 0xB8A4FF, 0xFF93BE, 0xFFB27A};
        std::array<quint32, 256> t{};
        for (int i = 0; i < 256; ++i) {
            // Eight stops span seven segments: entry 64 falls at 1.75, three quarters of the way
            // from stop 1 to stop 2.
            const double pos = i / 256.0 * 7;
            const int seg = std::min(6, int(pos));
            const double f = pos - seg;
            quint32 c = 0;
            for (int shift : {16, 8, 0}) {
                const double a = stops[seg] >> shift & 0xFF, b = stops[seg + 1] >> shift & 0xFF;
                c |= quint32(std::lround(a + (b - a) * f)) << shift;
            }
            t[size_t(i)] = c;
        }
        return t;
    }();
    return table;
}

double IntroCamera::markAloneScale(QSizeF size)
{
    // The mark takes 32% of the view's shorter side in height, unless that would make it wider
    // than 60% of the view. At 1920 × 1080 the height decides: 345.6 / 84.83 is about 4.07 pixels
    // per unit.
    return std::min(std::min(size.width(), size.height()) * 0.32 / kMarkHeight, size.width() * 0.6 / kMarkWidth);
}

IntroCamera IntroCamera::at(QSizeF size, double t)
{
    IntroCamera c;
    c.focus = QPointF(size.width() / 2, size.height() / 2);
    // The zoom is exponential, from 1 to 10 times the resting scale. Progress 0.5 gives an
    // exponent of about 0.165, so the mark is then only about 1.46 times as large.
    c.scale = markAloneScale(size) * std::pow(10.0, introZoomCurve(introProgress(t, introtime::kHoldMs, introtime::kTotalMs)));
    return c;
}

QImage IntroHalftone::rasterOf(const QString &markPath)
{
    const int w = int(std::ceil(kMarkWidth * kRasterScale)) + 1;
    const int h = int(std::ceil((kMarkHeight + kMarkTop) * kRasterScale)) + 1;
    QImage raster(w, h, QImage::Format_RGBA8888);
    raster.fill(Qt::transparent);
    QImageReader reader(markPath);
    const QSize natural = reader.size();
    // An unreadable or empty image would make the fit below divide by zero. The null image
    // returned instead becomes a halftone without dots in sample().
    if (!natural.isValid() || natural.isEmpty())
        return {};
    // fitted into the mark box and centred, as the intro draws it
    const double fit = std::min(kMarkWidth / natural.width(), kMarkHeight / natural.height());
    const QSizeF box(natural.width() * fit, natural.height() * fit);
    const QRectF target((kMarkCenterX - box.width() / 2) * kRasterScale, (kMarkCenterY - box.height() / 2) * kRasterScale,
                        box.width() * kRasterScale, box.height() * kRasterScale);
    // Set before read() so that a vector mark is rendered at the target's resolution instead of
    // being enlarged from its natural size.
    reader.setScaledSize(target.size().toSize());
    const QImage mark = reader.read();
    if (mark.isNull())
        return {};
    QPainter painter(&raster);
    painter.drawImage(target.topLeft(), mark);
    return raster;
}

IntroHalftone IntroHalftone::sample(const QImage &source)
{
    IntroHalftone out;
    const double rowPitch = kMarkHeight / kRows;
    // 0.866 is about √3/2, the ratio of row distance to dot distance in a hexagonal grid. The
    // pitch is set before the null check because the ripple takes its spacing from it even when
    // there are no particles.
    out.pitch = rowPitch / 0.866;
    if (source.isNull())
        return out;
    const QImage raster = source.convertToFormat(QImage::Format_RGBA8888);
    auto alphaAt = [&](double x, double y) {
        // Sampling squares of dots near the right edge reach beyond the raster, so coordinates are
        // held to its border pixels.
        const int px = std::clamp(int(std::floor(x * kRasterScale)), 0, raster.width() - 1);
        const int py = std::clamp(int(std::floor(y * kRasterScale)), 0, raster.height() - 1);
        return raster.constScanLine(py)[px * 4 + 3] / 255.0;
    };
    const double side = 0.9 * out.pitch;
    for (int row = 0; row < kRows; ++row) {
        const double y = kMarkTop + (row + 0.5) * rowPitch;
        // Odd rows start half a pitch further right, which puts their dots between those of the
        // rows above and below.
        for (double x = row % 2 == 0 ? out.pitch / 2 : out.pitch; x < kMarkWidth; x += out.pitch) {
            double sum = 0;
            for (int j = 0; j < 5; ++j)
                for (int k = 0; k < 5; ++k)
                    sum += alphaAt(x - side / 2 + (j + 0.5) * side / 5, y - side / 2 + (k + 0.5) * side / 5);
            // Coverage is the mean alpha of 25 samples in a square around the dot. Two opaque
            // samples give 0.08 and the dot is dropped; three give 0.12 and it stays.
            const double coverage = sum / 25;
            if (coverage < 0.1)
                continue;
            out.xs.push_back(float(x));
            out.ys.push_back(float(y));
            out.coverage.push_back(float(coverage));
        }
    }
    return out;
}

IntroParticles::IntroParticles(IntroHalftone halftone) : m_halftone(std::move(halftone))
{
    // The fixed seed gives the same flight on every run. The random() calls below share one
    // sequence, so adding, removing or reordering one changes the particles' whole schedule.
    std::mt19937_64 engine(7);
    // The top 53 bits fill a double's mantissa exactly, giving values from 0 up to but not
    // including 1.
    auto random = [&engine] { return double(engine() >> 11) * 0x1.0p-53; };
    const size_t n = size_t(size());
    for (auto *v : {&m_appearAt, &m_launchAt, &m_arriveAt, &m_angle, &m_spread, &m_phase, &m_order})
        v->resize(n);
    for (size_t i = 0; i < n; ++i) {
        const double u = m_halftone.xs[i] / kMarkWidth;
        // The order runs right to left through the upper half (0 to 0.5), then left to right
        // through the lower half (0.5 to 1), meeting at the left edge. It sets both the arrival
        // time and the hue.
        const double order = m_halftone.ys[i] >= 44.3 ? 0.5 + 0.5 * u : 0.5 * (1 - u);
        const double d = std::clamp(order + (random() - 0.5) * 0.07, 0.0, 1.0);
        // Arrivals spread from 760 to 1400 ms, so the last particle lands no later than the flash
        // and the ripple begin.
        const double arrive = 760 + 640 * std::pow(d, 0.9);
        // A flight takes 520 to 820 ms, cut short only where it would start before 160 ms. Since
        // arrivals are at 760 or later, it still lasts at least 520.
        const double launch = std::max(160.0, arrive - (520 + 300 * random()));
        // The power favours late appearances, but each particle shows at least 300 ms before it
        // lands, longer than the 260 ms fade-in in write().
        const double appear = std::min(950 * std::pow(random(), 0.4), arrive - 300);
        m_order[i] = float(order);
        m_arriveAt[i] = float(arrive);
        m_launchAt[i] = float(launch);
        m_appearAt[i] = float(appear);
        m_angle[i] = float(2 * kPi * random());
        m_spread[i] = float(0.35 + 0.65 * std::sqrt(random()));
        m_phase[i] = float(random());
    }
}

int IntroParticles::write(const IntroCamera &camera, std::vector<quint32> &colors, QSizeF view, std::vector<float> &transforms,
                          double t) const
{
    const double fade = 1 - introSmoothstep(1460, 1860, t);
    if (fade <= 0)
        return 0;
    const QPointF c(view.width() / 2, view.height() / 2);
    const double W = view.width(), H = view.height();
    const double P = m_halftone.pitch * camera.scale;
    const double glow = introSmoothstep(1080, 1400, t);
    // Jumps to 1 at 1400 ms and falls to about 0.37 after another 120 ms.
    const double flash = t >= 1400 ? std::exp(-(t - 1400) / 120) : 0;
    const double swirl = 0.00016 * t;
    const double tighten = 1 - 0.05 * t / 1000;
    int entry = 0;
    for (int i = 0; i < size(); ++i) {
        const size_t k0 = size_t(i);
        if (t < m_appearAt[k0])
            continue;
        const double fadeIn = introProgress(t, m_appearAt[k0], m_appearAt[k0] + 260);
        const double flight = m_arriveAt[k0] - m_launchAt[k0];
        const double s = introEaseInOut(flight > 0 ? std::clamp((t - m_launchAt[k0]) / flight, 0.0, 1.0) : 1.0);
        const double k = 1 - s;
        const QPointF a = camera.map(QPointF(m_halftone.xs[k0], m_halftone.ys[k0]));
        const double theta = m_angle[k0] + swirl;
        const QPointF scattered(c.x() + W * 0.62 * std::cos(theta) * m_spread[k0] * tighten,
                                c.y() + H * 0.62 * std::sin(theta) * m_spread[k0] * tighten);
        const QPointF control = c + 0.22 * (a - c);
        // A quadratic Bézier path from the scattered place (s = 0) to the dot's place in the mark
        // (s = 1), pulled towards the view's centre by the control point.
        const QPointF b = scattered * (k * k) + control * (2 * s * k) + a * (s * s);
        QPointF r = b - c;
        // The extra twist is zero at both ends, so it moves neither start nor landing place; it
        // peaks at s = 1/3 with about 0.36 radians.
        const double v = 2.4 * s * k * k;
        if (v != 0)
            r = QPointF(r.x() * std::cos(v) - r.y() * std::sin(v), r.x() * std::sin(v) + r.y() * std::cos(v));
        const double phase = m_phase[k0];
        const double amp = 3 * P * k * k;
        const double x = c.x() + r.x() + amp * std::sin(2 * kPi * phase + 0.0041 * t);
        const double y = c.y() + r.y() + amp * std::cos(9.1 * phase + 0.0034 * t);
        const double flying = (0.5 + 0.4 * std::abs(std::sin(20 * phase + 0.009 * t))) * P;
        // The square root makes a landed dot's area, not its diameter, follow the coverage.
        const double landed = 0.95 * P * std::sqrt(m_halftone.coverage[k0])
                              * (0.84 + 0.16 * std::sin(0.19 * m_halftone.xs[k0] + 0.11 * m_halftone.ys[k0] - 0.0031 * t));
        const double dot = (flying + (landed - flying) * s) * (1 + 0.2 * glow + 0.5 * flash);
        // Skipped dots take no entry, so the batch stays gapless and an entry's number is not the
        // particle's index.
        if (dot < 0.4)
            continue;
        const quint32 hue = hueAt(0.85 * m_order[k0] + 0.06 * phase - t / kHueCycleMs);
        const double whiteness = 0.5 * k + 0.12 + 0.35 * glow + 0.9 * flash;
        const double alpha = fadeIn * fadeIn * (3 - 2 * fadeIn) * fade * (0.55 + 0.45 * s + 0.2 * glow);
        put(transforms, colors, entry++, hue, x, y, dot, whiteness, alpha);
    }
    return entry;
}

int IntroParticles::writeRipple(const IntroCamera &camera, std::vector<quint32> &colors, int first, QSizeF view,
                                std::vector<float> &transforms, double t) const
{
    const double p = introProgress(t, 1400, 2250);
    if (p <= 0 || p >= 1)
        return first;
    const QPointF o = camera.map(QPointF(kMarkCenterX, kMarkCenterY));
    const double longer = std::max(view.width(), view.height());
    const double e = introEaseOut(p);
    const double strength = std::pow(1 - p, 1.6);
    const double spacing = m_halftone.pitch * camera.scale * 1.6;
    if (spacing <= 0)
        return first;
    int entry = first;
    // The ripple shares the buffers with the particles already written, so its dots stop where the
    // smaller buffer ends.
    const int room = int(std::min(transforms.size() / 4, colors.size()));
    for (int ring = 0; ring < kRippleRings; ++ring) {
        const double radius = camera.scale * kMarkHeight * 0.55 + longer * 0.62 * e - ring * 0.87 * spacing;
        // Each further ring trails by 0.87 of the spacing and is smaller, so once one has no
        // radius the rest have none either.
        if (radius <= 0)
            break;
        // The dot count follows the circumference to keep the spacing even, up to the per-ring
        // maximum that capacity() reserves. A count of 0 skips the loop, and with it the division
        // by n.
        const int n = int(std::min<double>(kRippleRingMax, std::round(radius * 2 * kPi / spacing)));
        const double m = 1 - ring / 3.0;
        const double dot = 0.8 * spacing * m * (1 - 0.5 * p);
        for (int j = 0; j < n && entry < room; ++j) {
            const double f = (ring % 2 == 1 ? j + 0.5 : double(j)) / n;
            put(transforms, colors, entry++, hueAt(f + t / kHueCycleMs), o.x() + radius * std::cos(2 * kPi * f),
                o.y() + radius * std::sin(2 * kPi * f), dot, 0.3 * m, 0.55 * m * strength);
        }
    }
    return entry;
}

IntroParticleLayer::IntroParticleLayer(QQuickItem *parent) : QQuickItem(parent)
{
    m_particles = std::make_unique<IntroParticles>(
        IntroHalftone::sample(IntroHalftone::rasterOf(QStringLiteral(":/TavoroTV/Shared/assets/branding/tavoro-tv-icon.svg"))));
    // Buffers are sized once for the largest possible frame; refresh() only overwrites entries and
    // never grows them.
    const int capacity = m_particles->capacity();
    m_dotTransforms.assign(size_t(capacity) * 4, 0.f);
    m_haloTransforms.assign(size_t(capacity) * 4, 0.f);
    m_rects = halftoneSpriteRects(capacity);
    m_dotColors.assign(size_t(capacity), 0);
    m_haloColors.assign(size_t(capacity), 0);
    // the halos go first, under the dots
    m_halos = new HalftoneDots(this);
    m_halos->setHalo(true);
    m_dots = new HalftoneDots(this);
}

IntroParticleLayer::~IntroParticleLayer() = default;

void IntroParticleLayer::setT(double t)
{
    if (t == m_t)
        return;
    m_t = t;
    refresh();
    Q_EMIT tChanged();
}

void IntroParticleLayer::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The child items do not follow the parent's size by themselves, and the camera depends on it,
    // so a resize needs a new frame even when t stands still.
    for (QQuickItem *layer : {static_cast<QQuickItem *>(m_halos), static_cast<QQuickItem *>(m_dots)})
        layer->setSize(newGeometry.size());
    refresh();
}

void IntroParticleLayer::refresh()
{
    const QSizeF view = size();
    int count = 0;
    if (view.width() > 0 && view.height() > 0) {
        const IntroCamera camera = IntroCamera::at(view, m_t);
        count = m_particles->write(camera, m_dotColors, view, m_dotTransforms, m_t);
        count = m_particles->writeRipple(camera, m_dotColors, count, view, m_dotTransforms, m_t);
    }
    for (int i = 0; i < count; ++i) {
        const float *dot = m_dotTransforms.data() + size_t(i) * 4;
        float *halo = m_haloTransforms.data() + size_t(i) * 4;
        const float dotSize = dot[0] * 64;
        halo[0] = dot[0] * 3.4f;
        halo[1] = 0;
        // Moving the corner by 1.2 dot sizes, half of 3.4 - 1, keeps the halo centred. A dot of 10
        // at 100 gets a halo of 34 at 88, both centred on 105.
        halo[2] = dot[2] - 1.2f * dotSize;
        halo[3] = dot[3] - 1.2f * dotSize;
        const quint32 c = m_dotColors[size_t(i)];
        // Keeps the dot's colour and reduces its alpha to 22%: 200 becomes 44.
        m_haloColors[size_t(i)] = quint32(std::lround((c >> 24) * 0.22)) << 24 | (c & 0xFFFFFF);
    }
    // Entries past count still hold older frames, so the count must go along with the buffers.
    m_halos->setBatch(m_haloTransforms, m_rects, m_haloColors, count);
    m_dots->setBatch(m_dotTransforms, m_rects, m_dotColors, count);
    m_count = count;
}

} // namespace tavoro
