/*
 * Checks how a live channel name is taken apart into a bare title, scope tags, country tags and an
 * opening marker, and how countries are ranked over a list of names. The first tests run tables of
 * literal names and stream the name on failure, so a failing row identifies itself. The last two
 * run generated titles and hold the shortcut functions to what the full country tag list says, so
 * that list is the reference for both. The generator takes its seed as an argument and keeps no
 * state between calls, so a failing title can be produced again.
 */
#include "catalog_test_printers.h"
#include "core/catalog/live_channel_title.h"

#include <gtest/gtest.h>

#include <random>

using namespace tavoro;

namespace {

// Flag letters lie above U+FFFF and take two UTF-16 units each, so a two-letter flag becomes a
// QString of four units.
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
    // Bracket text that is neither a scope nor noise stays, without its brackets: "(Paris HD)"
    // leaves "Paris". "FRANCE 2" keeps its country word because no separator follows it. A name
    // made of noise alone, such as "HD", gives an empty title, so callers must expect one.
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
    // A bracket counts only if its whole text is one token: "[VOSTFR]" gives "fr", "[FR HD]" gives
    // nothing. Prefix tags come before bracket tags, and a repeated tag is listed once.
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
    // A trailing code is not added once an opening marker has given a tag, so "FR | Eurosport DE"
    // is only "fr", while a flag and a bracket do add up. "ABC | News" shows that the list can
    // hold a tag that is no country.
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
    // Both functions see the same marker and differ only in the "ABC" row, where the second one
    // also asks for a known country. Codes are normalized first, so "POR" becomes "pt" and "UK"
    // becomes "gb".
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
    // Regional indicators run from U+1F1E6 for A, so U+1F1EB is five further on, F, and U+1F1F7 is
    // R. The letters U and K go through the same mapping as text codes and come out as "gb".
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
    // Empty and blank texts count as noise. "server" needs a number after it to count, which is
    // why it stands alone in the next list.
    for (const char16_t *noise : {u"hd", u"Full HD", u"server 12", u"HDR10+", u"", u" "})
        EXPECT_TRUE(livetitle::isLiveNoiseText(noise)) << QString::fromUtf16(noise).toStdString();
    for (const char16_t *word : {u"Paris", u"server", u"FR"})
        EXPECT_FALSE(livetitle::isLiveNoiseText(word)) << QString::fromUtf16(word).toStdString();
    EXPECT_EQ(livetitle::normalizeScopeToken(u"uk"), "gb");
    EXPECT_EQ(livetitle::normalizeScopeToken(u"VOSTFR"), "fr");
    EXPECT_EQ(livetitle::normalizeScopeToken(u"Paris"), std::nullopt);
}

namespace {

// Titles made of the pieces providers use: markers, flags, brackets, accents, country words,
// codes, noise words and separators, joined in random orders.
QStringList randomCountryTitles(int count, unsigned seed)
{
    // Several pieces change letter or length with case: "ß" uppercases to "SS" and "ı" to "I". The
    // twenty-digit number does not fit in 64 bits. The single space is repeated to make it more
    // frequent.
    const QStringList pieces{
        "UK", "uk", "FR", "Fr", "BE", "DE", "US", "USA", "POR", "GER", "ABC", "HD", "FHD", "SD", "4K", "HEVC",
        "SERVER 2", "srv12", "BACKUP", "1", "12", "2024", "99999999999999999999", "BBC", "One", "TF1", "Das", "Erste",
        "VRT", "Sky", "Sports", "France", "FRANCE", "Belgique", "ESPAÑA", "España", "Türkiye", "TÜRKIYE", "Deutschland",
        "Schweiz", "Brésil", "Œuvre", "ı", "ſ", "ﬀ", "ß", "Ünal", "日本", "٣", "x", "a", "Z",
        "|", ":", "-", " - ", "_", "/", ".", "+", "[", "]", "(", ")", "[FR]", "(BE)", "( u k )", "[ f-r ]", "[HD]",
        "(VOSTFR)", "[]", "{", "'", "’", "\t", "\u00a0", "\u3000", "  ", " ", " ", " ", " ",
    };
    // The last three are not whole flags: a lone indicator, a black flag that is no regional
    // indicator, and a high surrogate without its low half.
    const QStringList flags{fromUcs4({0x1F1EB, 0x1F1F7}), fromUcs4({0x1F1E9, 0x1F1EA}), fromUcs4({0x1F1FA, 0x1F1F0}),
                            fromUcs4({0x1F1EB}), fromUcs4({0x1F3F4}), QString(QChar(0xD83C))};
    // The standard fixes the output of std::mt19937, and plain remainders are used on it, so a
    // seed gives the same titles with each standard library.
    std::mt19937 rng(seed);
    QStringList out;
    for (int i = 0; i < count; ++i) {
        QString title;
        // Zero parts are possible, so empty titles occur too.
        const int parts = int(rng() % 8);
        for (int p = 0; p < parts; ++p)
            title += rng() % 8 == 0 ? flags[rng() % flags.size()] : pieces[rng() % pieces.size()];
        out.append(title);
    }
    return out;
}

QStringList knownCountryTitles()
{
    return {
        kFranceFlag + " TF1 (BE)", "TF1 HD FR", "RMC Sport 1", QString::fromUtf8("ESPAÑA TV"), "FRANCE 2",
        "FR | Eurosport DE", "ABC | News", "Sky Sports 1 HD UK", "", "UK: BBC One HD", "|FR| TF1",
        fromUcs4({0x1F1E9, 0x1F1EA}) + " Das Erste", "BE - VRT 1", "News Sport 12", "Weather Kids 25999",
        "DE| Sky Bundesliga", "[POR] SPORT TV 1", "HD: Channel", "FR - TF1", "TF1 [FR HD]", "BE: La Une (FR)",
        "PPV 12: Arsenal v Chelsea 20:45", "AR: beIN Sports 3 HD", "Canal+ (fr) [uk]", "BBC (HD) (UK", "[FR",
        "FR]", "US", "USA Network", "TV5 Monde Suisse", "Rai 1 IT", "RAI 1 it", "ES:", " UK ", "fr: tf1",
        "Télé Belgique", "ÉQUIPE FR", kUkFlag + kFranceFlag, fromUcs4({0x1F1EB}) + " " + kBelgiumFlag,
    };
}

} // namespace

TEST(LiveChannelTitle, FirstCountryTagIsTheFirstOfAllTags)
{
    QStringList titles = knownCountryTitles() + randomCountryTitles(20000, 7);
    // value(0) gives an empty QString for a title without tags, and the shortcut must match that
    // as well. ASSERT stops at the first mismatch instead of printing thousands.
    for (const QString &title : std::as_const(titles))
        ASSERT_EQ(liveChannelFirstCountryTag(title), liveChannelCountryTags(title).value(0)) << title.toStdString();
}

TEST(LiveChannelTitle, CountryRankingCountsFirstTagsOfKnownCountries)
{
    // "gb" and "fr" both count two, since "Canal+ (FR)" adds to "fr", and "gb" leads because it
    // was seen first. "be" has one and "TF1" adds nothing.
    const QStringList titles{"UK: BBC One", "FR: TF1", "ABC | News", "UK: ITV", "BE - VRT 1", "Canal+ (FR)", "TF1"};
    // "abc" is a marker but no country; ties keep the order first seen
    EXPECT_EQ(rankLiveChannelCountries(titles), (QStringList{"gb", "fr", "be"}));
    EXPECT_EQ(rankLiveChannelCountries({}), QStringList{});

    // the same ranking as one read off every title's whole tag list
    const QStringList random = randomCountryTitles(5000, 11) + knownCountryTitles();
    QHash<QString, int> counts;
    QStringList order;
    for (const QString &title : random) {
        const QStringList tags = liveChannelCountryTags(title);
        if (tags.isEmpty() || !isKnownLiveCountryCode(tags.front()))
            continue;
        if (!counts.contains(tags.front()))
            order.append(tags.front());
        ++counts[tags.front()];
    }
    // The sort must be stable: order holds the countries as first seen, and an unstable sort could
    // swap those with equal counts.
    std::stable_sort(order.begin(), order.end(), [&counts](const QString &a, const QString &b) { return counts[a] > counts[b]; });
    EXPECT_EQ(rankLiveChannelCountries(random), order);
}
