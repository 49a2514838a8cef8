#include "features/intro/intro_scene.h"
#include "features/intro/intro_timeline.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace tavoro;

namespace {

// A raster of the mark box with its left half fully covered.
QImage halfCovered()
{
    QImage raster(402, 522, QImage::Format_RGBA8888);
    raster.fill(Qt::transparent);
    QPainter p(&raster);
    p.fillRect(QRectF(0, 0, 33.35 * 6, 522), Qt::black);
    return raster;
}

struct Buffers {
    explicit Buffers(int capacity) : transforms(size_t(capacity) * 4), colors(size_t(capacity)) {}
    std::vector<float> transforms;
    std::vector<quint32> colors;
    int alpha(int i) const { return int(colors[size_t(i)] >> 24); }
    double size(int i) const { return transforms[size_t(i) * 4] * 64.0; }
};

} // namespace

TEST(IntroHalftone, SamplesAHexGridAndDropsCellsUnderTenPercent)
{
    const IntroHalftone h = IntroHalftone::sample(halfCovered());
    EXPECT_NEAR(h.pitch, 1.7492164302210491, 1e-12);
    ASSERT_GT(h.size(), 0);
    for (int i = 0; i < h.size(); ++i) {
        EXPECT_GE(h.coverage[size_t(i)], 0.1f);
        EXPECT_LT(h.xs[size_t(i)], 33.35 + h.pitch);
    }
    // even rows start at half a pitch, odd rows a half pitch further in
    EXPECT_NEAR(h.xs[0], h.pitch / 2, 1e-5);
    EXPECT_NEAR(h.ys[0], 2 + 0.5 * 84.83 / 56, 1e-5);
    const auto secondRow = std::find_if(h.ys.begin(), h.ys.end(), [&](float y) { return y > h.ys[0] + 0.1f; });
    ASSERT_NE(secondRow, h.ys.end());
    EXPECT_NEAR(h.xs[size_t(secondRow - h.ys.begin())], h.pitch, 1e-5);
    EXPECT_FLOAT_EQ(h.coverage[0], 1.f);
    EXPECT_FLOAT_EQ(h.ys.back(), float(2 + 55.5 * 84.83 / 56));
    // an unreadable mark gives no dots rather than a crash
    EXPECT_EQ(IntroHalftone::sample(QImage()).size(), 0);
}

TEST(IntroHalftone, TheShippedMarkRasterises)
{
    const IntroHalftone h = IntroHalftone::sample(IntroHalftone::rasterOf(QStringLiteral(":/TavoroTV/Shared/assets/branding/tavoro-tv-icon.svg")));
    EXPECT_GT(h.size(), 500);
}

TEST(IntroParticles, TimingsStayInTheirWindowsAndRepeatOnEveryStart)
{
    const IntroParticles a(IntroHalftone::sample(halfCovered()));
    const IntroParticles b(IntroHalftone::sample(halfCovered()));
    for (int i = 0; i < a.size(); ++i) {
        EXPECT_GE(a.arriveAt(i), 760.f);
        EXPECT_LE(a.arriveAt(i), 1400.f);
        EXPECT_GE(a.launchAt(i), 160.f);
        EXPECT_LE(a.appearAt(i), a.arriveAt(i) - 300.f + 1e-3f);
        EXPECT_EQ(a.arriveAt(i), b.arriveAt(i));
    }
}

TEST(IntroParticles, FramesByTime)
{
    const IntroParticles particles(IntroHalftone::sample(halfCovered()));
    const QSizeF view(1920, 1080);
    Buffers buf(particles.capacity());
    auto particlesAt = [&](double t) { return particles.write(IntroCamera::at(view, t), buf.colors, view, buf.transforms, t); };
    auto rippleAt = [&](double t) { return particles.writeRipple(IntroCamera::at(view, t), buf.colors, 0, view, buf.transforms, t); };

    EXPECT_EQ(particlesAt(0), 0); // nothing has appeared yet
    EXPECT_GT(particlesAt(600), 0);
    EXPECT_EQ(particlesAt(1860), 0);
    EXPECT_EQ(particlesAt(2200), 0);
    EXPECT_EQ(rippleAt(1400), 0);
    EXPECT_EQ(rippleAt(2250), 0);
    EXPECT_GT(rippleAt(2200), 0); // the hold keeps the frozen ripple

    // landed (t 1440: every particle arrived): a fully covered dot's shimmer keeps it between
    // 68 % and 100 % of 0.95 pitch, grown by the glow and the fading flash
    const int n = particlesAt(1440);
    ASSERT_EQ(n, particles.size());
    const double P = particles.halftone().pitch * IntroCamera::at(view, 1440).scale;
    const double grow = 1 + 0.2 + 0.5 * std::exp(-40.0 / 120);
    for (int i = 0; i < n; ++i) {
        const double cover = std::sqrt(particles.halftone().coverage[size_t(i)]);
        EXPECT_GE(buf.size(i), 0.95 * P * cover * 0.68 * grow - 1e-3);
        EXPECT_LE(buf.size(i), 0.95 * P * cover * grow + 1e-3);
    }
}

TEST(IntroParticles, RippleRingsAreCappedAndFadeOut)
{
    const IntroParticles particles(IntroHalftone::sample(halfCovered()));
    // a long, low view: small dots, wide rings that would need more than 720 dots each
    const QSizeF view(20000, 200);
    Buffers buf(particles.capacity());
    const double t = 1800;
    EXPECT_EQ(particles.writeRipple(IntroCamera::at(view, t), buf.colors, 0, view, buf.transforms, t), 3 * 720);

    const QSizeF normal(1280, 720);
    auto alphaAt = [&](double at) {
        const int n = particles.writeRipple(IntroCamera::at(normal, at), buf.colors, 0, normal, buf.transforms, at);
        return n > 0 ? buf.alpha(0) : -1;
    };
    EXPECT_GT(alphaAt(1450), alphaAt(1900));
    // held at 2200: the frozen ripple is all but transparent
    EXPECT_LE(alphaAt(2200), 3);
}

TEST(IntroScene, HueTableRunsRoundTheStops)
{
    const auto &hue = introHueTable();
    EXPECT_EQ(hue[0], 0xFFB27Au);
    // colours change gradually all the way round, back towards the first stop
    for (size_t i = 1; i < hue.size(); ++i) {
        for (int shift : {16, 8, 0})
            EXPECT_LE(std::abs(int(hue[i] >> shift & 0xFF) - int(hue[i - 1] >> shift & 0xFF)), 12) << i;
    }
    EXPECT_NEAR(introEaseInOut(0.5), 0.516875, 1e-6); // the curve is not symmetric
    EXPECT_NEAR(introEaseIn(0), 0, 1e-9);
    EXPECT_NEAR(introEaseIn(1), 1, 1e-9);
    EXPECT_LT(introEaseIn(0.5), 0.5);
}
