/*
 * Checks the path from a stored or system language to the texts shown. A stored value becomes a
 * mode, the mode and the system's list of languages become a locale code, and a code picks a
 * message catalogue. Each test feeds literal inputs to these functions and shares no state with
 * the others. With the app's own locale list, English is the answer when no language matches.
 */
#include "l10n/app_language.h"
#include "l10n/app_localizations_lookup.h"

#include <gtest/gtest.h>

using namespace tavoro;

TEST(AppLanguageMode, StoredValuesReadBackByCodeOrNameElseAutomatic)
{
    EXPECT_EQ(appLanguageModeFromStorage(QStringLiteral("FR")), AppLanguageMode::french);
    // Padding and letter case are dropped before the comparison, so " french " and "FR" both give
    // french.
    EXPECT_EQ(appLanguageModeFromStorage(QStringLiteral(" french ")), AppLanguageMode::french);
    EXPECT_EQ(appLanguageModeFromStorage(QStringLiteral("Arabic")), AppLanguageMode::arabic);
    EXPECT_EQ(appLanguageModeFromStorage(QStringLiteral("system")), AppLanguageMode::automatic);
    EXPECT_EQ(appLanguageModeFromStorage(QStringLiteral("klingon")), AppLanguageMode::automatic);
    // A value of the wrong type, or none at all, has to end as automatic, like an unknown word.
    EXPECT_EQ(appLanguageModeFromStorage(42), AppLanguageMode::automatic);
    EXPECT_EQ(appLanguageModeFromStorage(QVariant()), AppLanguageMode::automatic);
    // Nothing here walks the enum by itself: a new mode is checked for its round trip only once it
    // is added to this list.
    for (AppLanguageMode m : {AppLanguageMode::automatic, AppLanguageMode::french, AppLanguageMode::english,
                              AppLanguageMode::spanish, AppLanguageMode::german, AppLanguageMode::portuguese,
                              AppLanguageMode::italian, AppLanguageMode::turkish, AppLanguageMode::russian,
                              AppLanguageMode::arabic})
        EXPECT_EQ(appLanguageModeFromStorage(appLanguageModeStorageText(m)), m);
}

TEST(ResolveAppLocale, LanguageDecidesAndUnknownSystemsGetEnglish)
{
    const QStringList supported = appLanguage::kSupportedLocales;
    EXPECT_EQ(resolveAppLocale({QStringLiteral("fr-CA"), QStringLiteral("en-US")}, supported), u"fr");
    EXPECT_EQ(resolveAppLocale({QStringLiteral("de_AT")}, supported), u"de");
    EXPECT_EQ(resolveAppLocale({QStringLiteral("ja-JP")}, supported), u"en");
    // The list of preferences is tried to its end before English is assumed: "ja" matches nothing,
    // but the second entry, "it", does.
    EXPECT_EQ(resolveAppLocale({QStringLiteral("ja"), QStringLiteral("it")}, supported), u"it");
    EXPECT_EQ(resolveAppLocale({QStringLiteral("iw")}, supported), u"en");
    EXPECT_EQ(resolveAppLocale({}, supported), u"en");
    // An empty supported list still gives en, while the next case, a list with neither ja nor en,
    // gives its first entry, fr.
    EXPECT_EQ(resolveAppLocale({QStringLiteral("ja")}, {}), u"en");
    EXPECT_EQ(resolveAppLocale({QStringLiteral("ja")}, {QStringLiteral("fr"), QStringLiteral("de")}), u"fr");
    // a supported locale with a region wins only for that region
    EXPECT_EQ(resolveAppLocale({QStringLiteral("pt-PT")}, {QStringLiteral("pt-BR"), QStringLiteral("pt-PT")}),
              u"pt-PT");
    // Angola matches neither region, so the first entry with the same language wins, here pt-BR.
    EXPECT_EQ(resolveAppLocale({QStringLiteral("pt-AO")}, {QStringLiteral("pt-BR"), QStringLiteral("pt-PT")}),
              u"pt-BR");
}

TEST(ResolveAppLocale, DeprecatedCodesAreComparedInTheirCurrentForm)
{
    EXPECT_EQ(canonicalLanguageCode(QStringLiteral("iw")), u"he");
    EXPECT_EQ(canonicalLanguageCode(QStringLiteral("in_ID")), u"id");
    EXPECT_EQ(canonicalCountryCode(QStringLiteral("de_DD")), u"DE");
    EXPECT_EQ(canonicalLanguageCode(QStringLiteral("pt_BR")), u"pt");
    EXPECT_EQ(canonicalCountryCode(QStringLiteral("es-419")), u"419");
    EXPECT_EQ(canonicalCountryCode(QStringLiteral("es")), u"");
}

TEST(EffectiveAppLocale, ChosenLanguageWinsOverTheSystem)
{
    EXPECT_EQ(effectiveAppLocale(AppLanguageMode::russian, {QStringLiteral("fr")}), u"ru");
    EXPECT_EQ(effectiveAppLocale(AppLanguageMode::automatic, {QStringLiteral("ja"), QStringLiteral("it")}), u"it");
    EXPECT_EQ(effectiveAppLocale(AppLanguageMode::automatic, {QStringLiteral("ja")}), u"en");
}

TEST(LookupAppLocalizations, RegionIsIgnoredAndOtherLanguagesResolveToEnglish)
{
    for (const char *name : {"pt_BR", "pt_PT", "es_419", "de_CH", "fr_CA", "ar_EG", "en_GB"})
        EXPECT_TRUE(isSupportedAppLocale(QString::fromLatin1(name))) << name;
    // Not being supported does not make the lookup fail: ja is false here, yet
    // lookupAppLocalizations still returns the English catalogue for ja_JP below.
    for (const char *name : {"ja", "he", "iw"})
        EXPECT_FALSE(isSupportedAppLocale(QString::fromLatin1(name))) << name;

    EXPECT_EQ(lookupAppLocalizations(QStringLiteral("pt_PT"))->localeName(), u"pt");
    EXPECT_NE(dynamic_cast<AppLocalizationsPt *>(lookupAppLocalizations(QStringLiteral("pt_PT")).get()), nullptr);
    EXPECT_EQ(lookupAppLocalizations(QStringLiteral("es_419"))->localeName(), u"es");
    EXPECT_EQ(lookupAppLocalizations(QStringLiteral("ar_EG"))->localeName(), u"ar");
    // the offline-download notifications pass the system language: Japanese must not fail
    EXPECT_EQ(lookupAppLocalizations(QStringLiteral("ja_JP"))->localeName(), u"en");
    EXPECT_EQ(lookupAppLocalizations(QLocale(QLocale::Japanese))->localeName(), u"en");
}
