/*
 * Checks how catalog preferences are cleaned up when they are read from storage. Language tags are
 * tested first, because the preferred-language list is built from the same tag rules, and the
 * whole preferences object then combines that list with the three preference words and one flag.
 * Unusable input is expected to fall back to a default instead of failing. The parameterised
 * suites pair one raw input with its expected result and share no state, so cases can be added or
 * reordered freely.
 */
#include "core/models/catalog_language.h"
#include "core/models/catalog_profile_preferences.h"

#include "model_test_printers.h"
#include "case_names.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

TEST(CatalogLanguage, ThirtySixTagsInOrder)
{
    const auto &langs = supportedCatalogLanguages();
    // Stops the test on a wrong size, so that the fixed index 6 below cannot reach past the end of
    // the list.
    ASSERT_EQ(langs.size(), 36);
    EXPECT_EQ(langs.first().tag, QStringLiteral("en-US"));
    EXPECT_EQ(langs[6].tag, QStringLiteral("pt-BR"));
    EXPECT_EQ(langs[6].displayName, QStringLiteral("Português (Brasil)"));
    EXPECT_EQ(langs.last().tag, QStringLiteral("uk-UA"));
}

struct TagCase {
    const char *input;
    std::optional<QString> tag;
};

class NormalizeCatalogLanguageTag : public ::testing::TestWithParam<TagCase> {};

// An exact tag wins, otherwise the lower-cased base code picks the listed tag. The exact
// comparison is case-sensitive: "pt-br" misses "pt-BR", is cut to "pt" and ends as "pt-PT", while
// " pt-BR " matches once trimmed.
TEST_P(NormalizeCatalogLanguageTag, ExactTagOrBaseCode)
{
    EXPECT_EQ(normalizeCatalogLanguageTag(QString::fromUtf8(GetParam().input)), GetParam().tag);
}

const std::optional<QString> tag(const char *t) { return QString::fromLatin1(t); }

INSTANTIATE_TEST_SUITE_P(Tags, NormalizeCatalogLanguageTag,
                         ::testing::Values(TagCase{"fr_CA", tag("fr-FR")}, TagCase{"FR", tag("fr-FR")},
                                           TagCase{"fr-BE", tag("fr-FR")}, TagCase{"pt-br", tag("pt-PT")},
                                           TagCase{"pt-BR", tag("pt-BR")}, TagCase{" pt-BR ", tag("pt-BR")},
                                           TagCase{"no", tag("nb-NO")}, TagCase{"nb", tag("nb-NO")},
                                           TagCase{"xx", std::nullopt}, TagCase{"  ", std::nullopt}),
    ::tavoro::testing::namedBy([](const TagCase &c) { return std::string(c.input); }));

TEST(CatalogLanguage, BaseCode)
{
    // The base code is the part before "-" or "_" in lower case. It is not checked against the
    // supported list, so "zz" comes back although no such language is known.
    EXPECT_EQ(catalogLanguageBaseCode(u"pt-BR"), QStringLiteral("pt"));
    EXPECT_EQ(catalogLanguageBaseCode(u"zz_ZZ"), QStringLiteral("zz"));
    EXPECT_EQ(catalogLanguageBaseCode(u""), QString());
    EXPECT_EQ(catalogLanguageBaseCode(u"FR_ca"), QStringLiteral("fr"));
}

struct StoredLanguagesCase {
    // A JSON value and not a string, because the reader has to cope with text, arrays and other
    // JSON types.
    QJsonValue stored;
    QStringList expected;
};

class NormalizePreferredLanguages : public ::testing::TestWithParam<StoredLanguagesCase> {};

TEST_P(NormalizePreferredLanguages, NeverEmptyDistinctSupported)
{
    EXPECT_EQ(normalizeCatalogPreferredLanguages(GetParam().stored), GetParam().expected);
}

// Text may be a comma list or a JSON array written as text. In "fr, en ,xx,fr" the unknown "xx"
// and the second "fr" drop out, leaving "fr-FR" and "en-US" in their first order. Entries that are
// not strings are skipped, and an empty outcome becomes "en-US".
INSTANTIATE_TEST_SUITE_P(
    Stored, NormalizePreferredLanguages,
    ::testing::Values(StoredLanguagesCase{QStringLiteral("fr, en ,xx,fr"), {"fr-FR", "en-US"}},
                      StoredLanguagesCase{QStringLiteral("[]"), {"en-US"}},
                      StoredLanguagesCase{QStringLiteral("de"), {"de-DE"}},
                      StoredLanguagesCase{QStringLiteral("42"), {"en-US"}},
                      StoredLanguagesCase{QStringLiteral(R"(["it-IT","de",null,"it"])"), {"it-IT", "de-DE"}},
                      StoredLanguagesCase{QJsonArray{QStringLiteral("pt-BR"), 7, QStringLiteral("es")},
                                          {"pt-BR", "es-ES"}},
                      StoredLanguagesCase{QJsonValue(true), {"en-US"}},
                      StoredLanguagesCase{QStringLiteral("   "), {"en-US"}}),
    ::tavoro::testing::namedBy([](const StoredLanguagesCase &c) { return c.stored.isString() ? c.stored.toString().toStdString() : c.stored.isArray() ? std::string("array") : std::string("other"); }));

TEST(CatalogPreferenceWords, ExactTrimmedWordsElseAutomatic)
{
    EXPECT_EQ(catalogQualityPreferenceFromStorage(QStringLiteral("  hd_max ")), CatalogQualityPreference::hdMax);
    // Only the surrounding blanks are forgiven; a different letter case makes the word unknown.
    EXPECT_EQ(catalogQualityPreferenceFromStorage(QStringLiteral("HD_MAX")), CatalogQualityPreference::automatic);
    EXPECT_EQ(catalogSubtitlePreferenceFromStorage(QVariant()), CatalogSubtitlePreference::automatic);
    EXPECT_EQ(catalogSubtitlePreferenceFromStorage(QStringLiteral("none")), CatalogSubtitlePreference::none);
    EXPECT_EQ(catalogAudioPreferenceFromStorage(QStringLiteral("dubbed_if_available")),
              CatalogAudioPreference::dubbedIfAvailable);
    // A JSON null inside a QVariant is a valid variant, unlike the empty QVariant above, so it is
    // a separate path to the same default.
    EXPECT_EQ(catalogAudioPreferenceFromStorage(QVariant::fromValue(QJsonValue(QJsonValue::Null))),
              CatalogAudioPreference::automatic);
}

TEST(CatalogProfilePreferences, JsonFormHasFixedKeyOrderAndRoundTrips)
{
    CatalogProfilePreferences p;
    p.preferredLanguages = {QStringLiteral("fr-FR"), QStringLiteral("en-US")};
    p.audioPreference = CatalogAudioPreference::originalLanguage;
    p.subtitlePreference = CatalogSubtitlePreference::none;
    p.qualityPreference = CatalogQualityPreference::dataSaver;
    p.showRawIptvSources = true;
    // Compares bytes, so key order counts. A QJsonObject keeps its keys sorted and would put
    // "audio_preference" first.
    EXPECT_EQ(p.toJsonText(),
              QByteArray(R"({"preferred_languages":["fr-FR","en-US"],"audio_preference":"original_language",)"
                         R"("subtitle_preference":"none","quality_preference":"data_saver","show_raw_iptv_sources":true})"));
    EXPECT_EQ(CatalogProfilePreferences::fromJson(QJsonDocument::fromJson(p.toJsonText()).object()), p);
    EXPECT_EQ(qHash(CatalogProfilePreferences::fromJson(p.toJson())), qHash(p));

    // The order of the languages is part of equality, as it expresses which one is preferred.
    CatalogProfilePreferences swapped = p;
    swapped.preferredLanguages = {QStringLiteral("en-US"), QStringLiteral("fr-FR")};
    EXPECT_NE(swapped, p);
}

TEST(CatalogProfilePreferences, LenientReading)
{
    // Each field falls back separately: the number 5 resets only the audio choice, and the absent
    // quality key gives automatic, while the other fields are still read.
    const auto p = CatalogProfilePreferences::fromJson(QJsonDocument::fromJson(
        R"({"preferred_languages":"de,xx","audio_preference":5,"subtitle_preference":" english ",
            "show_raw_iptv_sources":" TRUE "})").object());
    EXPECT_EQ(p.preferredLanguages, QStringList{QStringLiteral("de-DE")});
    EXPECT_EQ(p.audioPreference, CatalogAudioPreference::automatic);
    EXPECT_EQ(p.subtitlePreference, CatalogSubtitlePreference::english);
    EXPECT_EQ(p.qualityPreference, CatalogQualityPreference::automatic);
    EXPECT_TRUE(p.showRawIptvSources);
    // The text " TRUE " turns the flag on, but the number 1 does not.
    EXPECT_FALSE(CatalogProfilePreferences::fromJson(QJsonObject{{"show_raw_iptv_sources", 1}}).showRawIptvSources);
    EXPECT_EQ(CatalogProfilePreferences::fromJson(QJsonObject{}).preferredLanguages, QStringList{"en-US"});
}

}  // namespace
