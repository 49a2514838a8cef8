/*
 * Checks the colours derived from one ambient colour: scaffold, wash, backdrop fade and play
 * button, plus the packed 32-bit form. Derived colours are compared with small tolerances because
 * channel values are rounded, while fixed fallback colours must match exactly.
 */
#include "core/colors/ambient_color_derivations.h"
#include "core/colors/palette_color.h"

#include <gtest/gtest.h>

using namespace tavoro;

TEST(AmbientDerivations, ScaffoldOfWhiteIsCappedAndOfNoneIsTheBase)
{
    const QColor white = ambient::ambientModalScaffoldColor(QColor(Qt::white));
    EXPECT_LE(relativeLuminance(white), ambient::kLuminanceCap + 1e-4);
    EXPECT_EQ(ambient::ambientModalScaffoldColor(std::nullopt).rgba(), ambient::kDetailBase);
    const QColor bright = ambient::ambientModalScaffoldColor(QColor(250, 220, 40));
    EXPECT_LE(relativeLuminance(bright), ambient::kLuminanceCap + 1e-4);
}

TEST(AmbientDerivations, ShellWashKeepsHueAndBoundsLightness)
{
    // The orange has a hue of 140 / 255 * 60, about 33 degrees, which must survive while its
    // lightness of 0.5 comes down to 0.34. The grey below goes the other way: about 0.12 is raised
    // to 0.16, and its saturation stays near zero.
    const Hsl wash = hslOf(ambient::shellAmbientWash(QColor(255, 140, 0)));
    EXPECT_NEAR(wash.h, 33, 1.5);
    EXPECT_NEAR(wash.l, 0.34, 0.01);
    EXPECT_NEAR(wash.s, 0.76, 0.01);
    const Hsl grey = hslOf(ambient::shellAmbientWash(QColor(30, 30, 30)));
    EXPECT_LE(grey.s, 0.07 + 1e-3);
    EXPECT_NEAR(grey.l, 0.16, 0.01);
}

TEST(AmbientDerivations, BackdropFadeRunsFromClearToScaffold)
{
    const auto stops = ambient::backdropFadeOverlayForAmbient(QColor(40, 90, 200), false);
    ASSERT_EQ(stops.size(), 33u);
    EXPECT_EQ(stops.front().second.alpha(), 0);
    EXPECT_EQ(stops.back().second.rgba(), ambient::ambientModalScaffoldColor(QColor(40, 90, 200)).rgba());
    // Stop 16 is the middle of 33, where a straight fade would have reached about half.
    EXPECT_LT(stops[16].second.alphaF(), 0.5) << "ease-in keeps the top light";
}

TEST(AmbientDerivations, PlayButtonCases)
{
    EXPECT_EQ(ambient::playButtonForAmbient(std::nullopt, true).second.rgba(), 0xFF101012u);
    EXPECT_EQ(ambient::playButtonForAmbient(std::nullopt, false).first.rgba(), 0xFF2C2C2Cu);
    // The channels differ by just 4, so the colour counts as grey and gets a fixed tone instead of
    // a tint.
    EXPECT_EQ(ambient::playButtonForAmbient(QColor(100, 100, 104), false).first.rgba(), 0xFF30343Au);
    const auto coloured = ambient::playButtonForAmbient(QColor(200, 30, 30), false);
    EXPECT_NEAR(hslOf(coloured.first).l, 0.44, 0.01);
    EXPECT_NEAR(coloured.second.alphaF(), 0.96, 0.01);
}

TEST(PaletteColor, PackedFormRoundTrips)
{
    const QColor c = QColor::fromRgbF(0.5f, 0.25f, 1.0f, 1.0f);
    // Alpha is the top byte, then red, green and blue: 0.5 * 255 = 127.5 becomes 0x80, and 0.25 *
    // 255 = 63.75 becomes 0x40.
    EXPECT_EQ(packArgb32(c), 0xFF8040FFu);
    EXPECT_EQ(packArgb32(unpackArgb32(0x80123456u)), 0x80123456u);
}
