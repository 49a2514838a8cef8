/*
 * Checks how a two-colour tint, an upper and a lower ARGB value, is chosen and derived. The lookup
 * by competition and sport gives either fixed colours or the result of fromBrand, which darkens a
 * brand colour by way of HSL. sportsHubLightTint turns such a tint into pastels, and lerp blends
 * two of them. The derived cases rest on sportsHslOf and sportsArgbOf, so a change there shifts
 * several tests at once.
 */
#include "core/sports/sports_hub_tint.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

// Saturation gets the wider tolerance because eight-bit rounding hits it harder: at lightness
// 0.105 the largest and smallest channel add up to about 54, so one step in either moves
// saturation by about 0.02 but lightness by 0.002.
void expectHsl(quint32 colour, double saturation, double lightness, const char *what)
{
    const SportsHsl hsl = sportsHslOf(colour);
    EXPECT_NEAR(hsl.saturation, saturation, 0.015) << what;
    EXPECT_NEAR(hsl.lightness, lightness, 0.005) << what;
}

TEST(SportsHubTint, FixedTintsOfSportsAndCompetitions)
{
    struct Case {
        std::optional<QString> competition;
        SportKind sport;
        SportsHubTint tint;
    };
    const Case cases[] = {
        {std::nullopt, SportKind::football, {0xFF124430, 0xFF0C2A1D}},
        {std::nullopt, SportKind::formula1, {0xFF4A1111, 0xFF2B0D0D}},
        {std::nullopt, SportKind::nba, {0xFF103A73, 0xFF0A1D3D}},
        {QStringLiteral("Ligue 1"), SportKind::football, {0xFF0C2D6E, 0xFF0A1937}},
        {QStringLiteral("UEFA Champions League"), SportKind::football, {0xFF0E2550, 0xFF0A1530}},
        // a key without a glow: the sport's
        {QStringLiteral("Formula 1"), SportKind::formula1, {0xFF4A1111, 0xFF2B0D0D}},
        {QStringLiteral("Coupe de France"), SportKind::football, {0xFF124430, 0xFF0C2A1D}},
        {QStringLiteral(""), SportKind::cricket, SportsHubTint::fromBrand(0xFF2E7D6B)},
        {std::nullopt, SportKind::cricket, SportsHubTint::fromBrand(0xFF2E7D6B)},
        {QStringLiteral("IPL"), SportKind::cricket, SportsHubTint::fromBrand(0xFF3F6BFF)},
        {QStringLiteral("Premier League"), SportKind::football, SportsHubTint::fromBrand(0xFF7C4FA8)},
        {std::nullopt, SportKind::nhl, SportsHubTint::fromBrand(0xFF4F6D8A)},
        {std::nullopt, SportKind::nfl, SportsHubTint::fromBrand(0xFF013369)},
        {std::nullopt, SportKind::ufc, SportsHubTint::fromBrand(0xFFC8102E)},
        {std::nullopt, SportKind::tennis, SportsHubTint::fromBrand(0xFF3E7C17)},
    };
    for (const Case &c : cases) {
        const SportsHubTint t = SportsHubTint::forCompetition(c.competition, c.sport);
        EXPECT_EQ(t.upper, c.tint.upper) << qPrintable(c.competition.value_or("-")) << int(c.sport);
        EXPECT_EQ(t.lower, c.tint.lower) << qPrintable(c.competition.value_or("-")) << int(c.sport);
    }
    // Guards the order of the lookup: a competition with a brand colour wins over its sport.
    EXPECT_NE(SportsHubTint::forCompetition(QStringLiteral("IPL"), SportKind::cricket), SportsHubTint::forSport(SportKind::cricket));
}

TEST(SportsHubTint, FromBrandKeepsHueAndCapsSaturation)
{
    const SportsHubTint ufc = SportsHubTint::fromBrand(0xFFC8102E);
    // The brand colour has a saturation of (200 - 16) / (200 + 16) = 0.85, so both caps take hold,
    // 0.6 above and 0.55 below.
    expectHsl(ufc.upper, 0.6, 0.17, "upper");
    expectHsl(ufc.lower, 0.55, 0.105, "lower");
    EXPECT_NEAR(sportsHslOf(ufc.upper).hue, sportsHslOf(0xFFC8102E).hue, 1.5);
    // a dull colour keeps its own saturation
    const SportsHsl nhl = sportsHslOf(0xFF4F6D8A);
    // Here the saturation is 59 / 217 = 0.27, which lies under the cap and passes through.
    expectHsl(SportsHubTint::fromBrand(0xFF4F6D8A).upper, nhl.saturation, 0.17, "nhl");
    // a grey gives two greys
    const SportsHubTint grey = SportsHubTint::fromBrand(0xFF808080);
    // 0.17 x 255 = 43.35 rounds to 0x2B, and 0.105 x 255 = 26.8 rounds to 0x1B.
    EXPECT_EQ(grey.upper, 0xFF2B2B2Bu);
    EXPECT_EQ(grey.lower, 0xFF1B1B1Bu);
    // alpha is kept
    EXPECT_EQ(SportsHubTint::fromBrand(0x80C8102E).upper >> 24, 0x80u);
}

TEST(SportsHubTint, LightTintIsAPastelWithClampedSaturation)
{
    const SportsHubTint light = sportsHubLightTint(SportsHubTint::forSport(SportKind::formula1));
    // The dark upper colour has a saturation of 57 / 91 = 0.626, just over the upper bound of
    // 0.62.
    expectHsl(light.upper, 0.62, 0.8, "f1 upper");
    // 0.536 already lies inside the clamp
    expectHsl(light.lower, 0.536, 0.88, "f1 lower");
    // Greys start at saturation 0 and are lifted to the lower bound of 0.42, so their light tint
    // does have a colour.
    const SportsHubTint grey = sportsHubLightTint({0xFF2B2B2B, 0xFF1B1B1B});
    // eight bits a channel near white round the saturation a little
    EXPECT_NEAR(sportsHslOf(grey.upper).saturation, 0.42, 0.015);
    EXPECT_NEAR(sportsHslOf(grey.lower).saturation, 0.42, 0.015);
    EXPECT_NEAR(sportsHslOf(grey.upper).lightness, 0.8, 0.005);
}

TEST(SportsHubTint, LerpIsPerChannelAndEqualTintsHashAlike)
{
    const SportsHubTint a{0xFF000000, 0x00FFFFFF};
    const SportsHubTint b{0xFFFF8040, 0xFF000000};
    EXPECT_EQ(SportsHubTint::lerp(a, b, 0), a);
    EXPECT_EQ(SportsHubTint::lerp(a, b, 1), b);
    // Alpha is blended like the other channels, and halfway from 0 to 255 is 127.5, which rounds
    // up to 0x80.
    EXPECT_EQ(SportsHubTint::lerp(a, b, 0.5), (SportsHubTint{0xFF804020, 0x80808080}));
    const SportsHubTint again{0xFF124430, 0xFF0C2A1D};
    EXPECT_EQ(again, SportsHubTint::forSport(SportKind::football));
    // QSet looks in the bucket of the hash first, so equal tints with different hashes would be
    // stored twice.
    EXPECT_EQ(qHash(again), qHash(SportsHubTint::forSport(SportKind::football)));
    EXPECT_EQ((QSet<SportsHubTint>{again, SportsHubTint::forSport(SportKind::football)}).size(), 1);
}

TEST(SportsHubTint, HslRoundTrip)
{
    // White, black and grey have no hue to recover, yet they too must come back bit for bit.
    for (const quint32 c : {0xFF124430u, 0xFFC8102Eu, 0xFF3E7C17u, 0xFF013369u, 0xFFFFFFFFu, 0xFF000000u, 0xFF808080u})
        EXPECT_EQ(sportsArgbOf(sportsHslOf(c)), c) << std::hex << c;
}

} // namespace
