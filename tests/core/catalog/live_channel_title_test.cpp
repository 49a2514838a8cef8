#include "catalog_test_printers.h"
#include "core/catalog/live_channel_title.h"

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

QString fromUcs4(std::initializer_list<char32_t> cps)
{
    QString s;
    for (const char32_t cp : cps)
        s += QString::fromUcs4(&cp, 1);
    return s;
}

const QString kFranceFlag = fromUcs4({0x1F1EB, 0x1F1F7});
const QString kBelgiumFlag = fromUcs4({0x1F1E7, 0x1F1EA});
const QString kUkFlag = fromUcs4({0x1F1FA, 0x1F1F0});

}  // namespace

TEST(LiveChannelTitle, BareTitleDropsPrefixesNoiseAndScopeBrackets)
{
    const struct {
        QString name;
        QString bare;
    } cases[] = {
        {"FR | TF1 HD", "TF1"},
        {"UK: Sky Sports Main Event [FHD]", "Sky Sports Main Event"},
        {"TF1 (FR)", "TF1"},
        {"TF1 (Paris)", "TF1 Paris"},
        {"beIN Sports 1 (Backup)", "beIN Sports 1"},
        {"|FR| TF1", "TF1"},
        {"FR: UK: TF1", "TF1"},
        {"FRANCE 2", "FRANCE 2"},
        {"Canal+", "Canal"},
        {"HD", ""},
        {"", ""},
        {"[HEVC] M6 | 4K", "M6"},
        {"TF1 [VOSTFR]", "TF1"},
        {"TF1 (Paris HD)", "TF1 Paris"},
        {"RMC Sport 1 H.265 Server 2", "RMC Sport 1"},
        {"ARTE ()", "ARTE"},
        {"  DE: ZDF.info  ", "ZDF info"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(normalizeLiveChannelTitle(c.name), c.bare) << c.name.toStdString();
}

TEST(LiveChannelTitle, ScopeTagsComeFromPrefixesAndWholeBracketTokens)
{
    const struct {
        QString name;
        QStringList scope;
    } cases[] = {
        {"FR: TF1", {"fr"}},
        {"UK: Sky One (US)", {"gb", "us"}},
        {"TF1 [VOSTFR]", {"fr"}},
        {"TF1 [FR HD]", {}},
        {"|AR| MBC 1", {"ar"}},
        {"BE: La Une (FR)", {"be", "fr"}},
        {"FR: TF1 (FR)", {"fr"}},
        {"TF1", {}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(liveChannelScopeTags(c.name), c.scope) << c.name.toStdString();
}

TEST(LiveChannelTitle, CountryTagsReadFlagsBracketsMarkersNamesAndTrailingCode)
{
    const struct {
        QString name;
        QStringList countries;
    } cases[] = {
        {kFranceFlag + " TF1 (BE)", {"fr", "be"}},
        {"TF1 HD FR", {"fr"}},
        {"RMC Sport 1", {}},
        {QString::fromUtf8("ESPAÑA TV"), {"es"}},
        {"FRANCE 2", {"fr"}},
        {"FR | Eurosport DE", {"fr"}},
        {"ABC | News", {"abc"}},
        {"Sky Sports 1 HD UK", {"gb"}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(liveChannelCountryTags(c.name), c.countries) << c.name.toStdString();
}

TEST(LiveChannelTitle, OpeningMarkerKeepsOnlyKnownCountries)
{
    const struct {
        QString name;
        std::optional<QString> marker;
        std::optional<QString> country;
    } cases[] = {
        {"DE| Sky Bundesliga", "de", "de"},
        {"[POR] SPORT TV 1", "pt", "pt"},
        {"HD: Channel", std::nullopt, std::nullopt},
        {"ABC | News", "abc", std::nullopt},
        {"FR - TF1", "fr", "fr"},
        {"UK: BBC One", "gb", "gb"},
        {"TF1", std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(livetitle::openingCountryMarker(c.name), c.marker) << c.name.toStdString();
        EXPECT_EQ(liveChannelOpeningCountry(c.name), c.country) << c.name.toStdString();
    }
    EXPECT_TRUE(isKnownLiveCountryCode(u"ar"));
    EXPECT_FALSE(isKnownLiveCountryCode(u"abc"));
}

TEST(LiveChannelTitle, FlagsPairRegionalIndicators)
{
    EXPECT_EQ(livetitle::flagCountryCodes(kFranceFlag + kBelgiumFlag), (QStringList{"fr", "be"}));
    EXPECT_EQ(livetitle::flagCountryCodes(kUkFlag), QStringList{"gb"});
    EXPECT_EQ(livetitle::flagCountryCodes(fromUcs4({0x1F1EB}) + " TF1"), QStringList{});
    // a lone indicator before a pair does not steal its first letter
    EXPECT_EQ(livetitle::flagCountryCodes(fromUcs4({0x1F1EB}) + " " + kBelgiumFlag), QStringList{"be"});
}

TEST(LiveChannelTitle, CleanTagAndNoiseTokens)
{
    EXPECT_EQ(cleanTag(u" full-hd_x "), "FULLHDX");
    EXPECT_EQ(cleanTag(QStringLiteral("FHD")), "FHD");
    for (const char16_t *noise : {u"hd", u"Full HD", u"server 12", u"HDR10+", u"", u" "})
        EXPECT_TRUE(livetitle::isLiveNoiseText(noise)) << QString::fromUtf16(noise).toStdString();
    for (const char16_t *word : {u"Paris", u"server", u"FR"})
        EXPECT_FALSE(livetitle::isLiveNoiseText(word)) << QString::fromUtf16(word).toStdString();
    EXPECT_EQ(livetitle::normalizeScopeToken(u"uk"), "gb");
    EXPECT_EQ(livetitle::normalizeScopeToken(u"VOSTFR"), "fr");
    EXPECT_EQ(livetitle::normalizeScopeToken(u"Paris"), std::nullopt);
}
