/*
 * Checks how one colour is chosen from a poster, from a ready palette and from a logo, and how a
 * chosen colour is adjusted for the ambient background. Pictures are drawn with known shares of
 * each colour, so the expected winner can be worked out by hand. Tests of the palette choice skip
 * the pixels and build swatches directly, while functions that take raw data get tightly packed
 * RGBA bytes with their width and height.
 */
#include "color_test_images.h"
#include "core/colors/color_extractor.h"
#include "core/colors/median_cut_palette.h"
#include "core/colors/representative_color.h"

#include <gtest/gtest.h>

using namespace tavoro;
using namespace tavoro::colortest;

namespace {

// Copies width * 4 bytes per row, so the result holds no row padding whatever the stride of the
// image: 10 x 10 pixels give 400 bytes.
QByteArray rgbaBytes(const QImage &image)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    QByteArray out;
    for (int y = 0; y < rgba.height(); ++y)
        out.append(reinterpret_cast<const char *>(rgba.constScanLine(y)), rgba.width() * 4);
    return out;
}

PaletteSwatch swatch(const QColor &c, int pop)
{
    return {c, pop};
}

// The first swatch becomes the dominant one, so callers have to pass the list with the largest
// population first. An empty list leaves dominant unset.
PaletteResult paletteOf(std::vector<PaletteSwatch> swatches)
{
    PaletteResult p;
    p.swatches = std::move(swatches);
    if (!p.swatches.empty())
        p.dominant = p.swatches.front();
    return p;
}

} // namespace

TEST(RepresentativeColor, OrangePatchOnGreyPosterIsOrange)
{
    // The patch side is round(sqrt(0.4) * 200) = 126, starting at 37. It covers rows 37 to 162 and
    // about 40 % of the top 200 x 200 square.
    const auto color = ColorExtractor::posterColorFromPixels(patchPoster(kOrange, 0.4), 24, 280);
    ASSERT_TRUE(color);
    EXPECT_LT(colorDistance(*color, kOrange), 20.0) << color->name().toStdString();
}

TEST(RepresentativeColor, OnlyTheTopSquareOfAPosterCounts)
{
    // Blue fills the bottom third, outside the top square; the top is grey with an orange patch.
    QImage poster = patchPoster(kOrange, 0.4);
    // This paints 100 * 200 = 20000 blue pixels against 126 * 126 = 15876 orange ones, so blue
    // would outnumber orange if the whole poster counted.
    for (int y = 200; y < 300; ++y)
        for (int x = 0; x < 200; ++x)
            poster.setPixelColor(x, y, QColor(20, 60, 230));
    const auto color = ColorExtractor::posterColorFromPixels(poster, 24, 280);
    ASSERT_TRUE(color);
    EXPECT_LT(colorDistance(*color, kOrange), 20.0);
}

// The populations of each case add up to 100, so they can be read as percentages.
struct WarmAccentCase {
    const char *name;
    int orangePop;
    std::vector<int> greyPops;
    bool orangeWins;
    // Lets a failure message show the case name.
    friend std::ostream &operator<<(std::ostream &os, const WarmAccentCase &c) { return os << c.name; }
};

class LonelyWarmAccent : public ::testing::TestWithParam<WarmAccentCase> {};

TEST_P(LonelyWarmAccent, SmallWarmAccentOnGreyFallsBackToTheMainGrey)
{
    const auto &c = GetParam();
    const QColor orange = colorFromHsl({30, 0.6, 0.5, 1});
    std::vector<PaletteSwatch> swatches;
    // One level per entry of greyPops, which may therefore hold at most four.
    const int greyLevels[] = {120, 90, 160, 60};
    for (std::size_t i = 0; i < c.greyPops.size(); ++i)
        swatches.push_back(swatch(QColor(greyLevels[i], greyLevels[i], greyLevels[i] + 4), c.greyPops[i]));
    swatches.push_back(swatch(orange, c.orangePop));
    // paletteOf takes the front as dominant, hence the sort. With accent9 the order is 45, 25, 21,
    // 9 and the grey of 45 is expected; with accent24 it is 45, 31, 24 and orange wins from last
    // place.
    std::stable_sort(swatches.begin(), swatches.end(), [](auto &a, auto &b) { return a.population > b.population; });
    const auto picked = representative::pickRepresentativeColor(paletteOf(swatches));
    ASSERT_TRUE(picked);
    if (c.orangeWins)
        EXPECT_EQ(picked->rgb(), orange.rgb());
    else
        EXPECT_EQ(picked->rgb(), swatches.front().color.rgb());
}

INSTANTIATE_TEST_SUITE_P(Cases, LonelyWarmAccent,
                         ::testing::Values(WarmAccentCase{"accent9", 9, {45, 25, 21}, false},
                                           WarmAccentCase{"accent24", 24, {45, 31}, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(RepresentativeColor, EmptyPaletteGivesNoneAndSingleSwatchGivesIt)
{
    EXPECT_FALSE(representative::pickRepresentativeColor(PaletteResult{}));
    const QColor teal(10, 150, 140);
    EXPECT_EQ(representative::pickRepresentativeColor(paletteOf({swatch(teal, 10)}))->rgb(), teal.rgb());
}

TEST(MedianCutPalette, IgnoresTransparentPixelsAndSortsByPopulation)
{
    QImage image(10, 10, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    // Rows 0 to 5 give 60 red pixels and row 6 gives 10 blue ones; the 30 pixels of rows 7 to 9
    // stay transparent and must not appear as a swatch.
    for (int x = 0; x < 10; ++x) {
        for (int y = 0; y < 6; ++y)
            image.setPixelColor(x, y, QColor(200, 30, 30));
        image.setPixelColor(x, 6, QColor(30, 30, 200));
    }
    // The populations below add up to all 70 opaque pixels, so an empty QRect means the whole
    // image.
    const PaletteResult p = generateMedianCutPalette(rgbaBytes(image), 10, 10, QRect(), 16, {});
    ASSERT_EQ(p.swatches.size(), 2u);
    EXPECT_EQ(p.swatches[0].population, 60);
    EXPECT_EQ(p.swatches[1].population, 10);
    EXPECT_EQ(p.dominant->population, 60);
}

TEST(MedianCutPalette, ManyColoursAreCutToTheMaximumAndFilterApplies)
{
    QImage image(64, 64, QImage::Format_RGBA8888);
    // Red follows x and green follows y, so all 4096 pixels differ and the palette really has to
    // be cut.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixelColor(x, y, QColor(x * 4, y * 4, (x + y) * 2));
    const PaletteResult p = generateMedianCutPalette(rgbaBytes(image), 64, 64, QRect(), 12, &standardPaletteFilter);
    EXPECT_LE(p.swatches.size(), 12u);
    // A lower bound instead of exactly 12, because the filter may take colours away.
    EXPECT_GE(p.swatches.size(), 6u);
    for (std::size_t i = 1; i < p.swatches.size(); ++i)
        EXPECT_GE(p.swatches[i - 1].population, p.swatches[i].population);
    // Each returned colour has to pass the filter itself, not just the pixels it was made from.
    for (const auto &s : p.swatches)
        EXPECT_TRUE(standardPaletteFilter(hslOf(s.color)));
}

TEST(LiveLogoColor, AlphaFortyIsSkippedFortyOneCounts)
{
    QImage image(2, 1, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    QByteArray bytes = rgbaBytes(image);
    // Writes the bytes directly, as a premultiplying conversion would change the colour along with
    // the alpha: blue 200 at alpha 40 would become about 31. The index i counts pixels, four bytes
    // each.
    auto put = [&](int i, int r, int g, int b, int a) {
        bytes[i * 4] = char(r); bytes[i * 4 + 1] = char(g); bytes[i * 4 + 2] = char(b); bytes[i * 4 + 3] = char(a);
    };
    put(0, 0, 0, 200, 40);
    EXPECT_FALSE(representative::pickLiveLogoColorFromRaw(bytes, 2, 1));
    put(0, 0, 0, 200, 41);
    EXPECT_TRUE(representative::pickLiveLogoColorFromRaw(bytes, 2, 1));
}

TEST(LiveLogoColor, GreyOrTransparentLogoGivesNoColour)
{
    QImage grey(40, 20, QImage::Format_RGBA8888);
    grey.fill(QColor(128, 128, 128));
    // White pixels differ from the grey in lightness but have no hue either, so they must not
    // count as a colour.
    for (int x = 0; x < 10; ++x)
        grey.setPixelColor(x, 0, Qt::white);
    EXPECT_FALSE(ColorExtractor::liveLogoColorFromPixels(grey, 18));
    QImage clear(40, 20, QImage::Format_RGBA8888);
    clear.fill(Qt::transparent);
    EXPECT_FALSE(ColorExtractor::liveLogoColorFromPixels(clear, 18));
}

TEST(LiveLogoColor, StrongestHueBinWins)
{
    QImage logo(30, 10, QImage::Format_RGBA8888);
    logo.fill(Qt::transparent);
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 10; ++y)
            logo.setPixelColor(x, y, QColor(220, 20, 40));
    // Ten green pixels stand against 200 red ones.
    for (int x = 20; x < 30; ++x)
        logo.setPixelColor(x, 0, QColor(20, 200, 40));
    const auto c = ColorExtractor::liveLogoColorFromPixels(logo, 18);
    ASSERT_TRUE(c);
    // A distance below 3 means that the green is not mixed into the result.
    EXPECT_LT(colorDistance(*c, QColor(220, 20, 40)), 3.0);
}

TEST(LiveLogoColor, FallbackColourIgnoresBlanksAndIsStable)
{
    const QColor a = representative::liveLogoFallbackColor(QStringLiteral("  Sky News "));
    EXPECT_EQ(a, representative::liveLogoFallbackColor(QStringLiteral("Sky News")));
    const Hsl h = hslOf(a);
    // Saturation and lightness are expected at fixed values; the name decides the hue.
    EXPECT_NEAR(h.s, 0.62, 0.01);
    EXPECT_NEAR(h.l, 0.38, 0.01);
    // FNV-1a of "" is the offset basis: 2166136261 % 360 = 61.
    EXPECT_NEAR(hslOf(representative::liveLogoFallbackColor(QString())).h, 61, 0.5);
}

TEST(AmbientAdjustment, ChromaticColoursDarkenAndGreysStayNeutral)
{
    const Hsl orange = hslOf(representative::ambientExtractedColor(kOrange));
    EXPECT_NEAR(orange.h, hslOf(kOrange).h, 1.0);
    EXPECT_NEAR(orange.l, 0.32, 0.01); // 0.5 - 0.18
    // The grey starts at 128 / 255 = 0.502 and so ends near 0.322, within the tolerance.
    const Hsl grey = hslOf(representative::ambientExtractedColor(kGrey));
    EXPECT_LE(grey.s, 0.10);
    EXPECT_NEAR(grey.l, 0.32, 0.01);
}
