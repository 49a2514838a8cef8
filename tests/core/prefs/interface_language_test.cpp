/*
 * Checks how the interface language and the metadata language are chosen from the system locales,
 * the stored mode and the preferred catalogue languages. Tests build a container with given system
 * locales, read the providers and, where the interface matters, bind the container to the shared
 * LanguageController. For metadata, a preferred catalogue language comes before the mode, and the
 * automatic mode falls back to the system locales. Languages without support end up as English.
 */
#include "core/prefs/catalog_preferences_notifier.h"
#include "core/prefs/interface_language.h"
#include "l10n/language_controller.h"
#include "local_storage_fixture.h"

using namespace tavoro;
using tavoro::testing::LocalStorageFixture;

namespace {

class InterfaceLanguage : public LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
    }
    // Returns the container instead of keeping it in the fixture, so it is destroyed when the test
    // body ends, while the storage it points to without owning is still alive.
    std::unique_ptr<fw::ProviderContainer> cellsWithSystem(const QStringList &system)
    {
        return std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {})),
            systemPreferredLocalesProvider.overrideWithValue(system)});
    }
    LocalStorage storage;
};

} // namespace

TEST_F(InterfaceLanguage, SystemFrenchCanadaThenEnglishGivesFrenchInterfaceAndFrenchMetadata)
{
    const QStringList system{QStringLiteral("fr_CA"), QStringLiteral("en_US")};
    auto cells = cellsWithSystem(system);
    EXPECT_EQ(cells->read(appLanguageModeProvider), AppLanguageMode::automatic);
    // The region of the system locale is not carried over: fr_CA gives fr-FR for metadata and
    // plain fr for the interface. The first locale decides, although English follows it.
    EXPECT_EQ(cells->read(tmdbContentLanguageProvider), QStringLiteral("fr-FR"));
    EXPECT_EQ(cells->read(catalogProfilePreferencesProvider).preferredLanguages, QStringList{QStringLiteral("fr-FR")});

    LanguageController *controller = LanguageController::instance();
    // The binding is held in a variable for the rest of the test and, being declared after the
    // container, is released before it. The controller is a single shared instance, so each test
    // that checks it binds its own container first.
    const auto binding = bindLanguageController(*cells, *controller);
    EXPECT_EQ(controller->localeName(), QStringLiteral("fr"));
}

TEST_F(InterfaceLanguage, SystemJapaneseOnlyGivesEnglish)
{
    auto cells = cellsWithSystem({QStringLiteral("ja")});
    EXPECT_EQ(cells->read(tmdbContentLanguageProvider), QStringLiteral("en-US"));
    LanguageController *controller = LanguageController::instance();
    const auto binding = bindLanguageController(*cells, *controller);
    EXPECT_EQ(controller->localeName(), QStringLiteral("en"));

    EXPECT_EQ(tmdbContentLanguageForAppLanguageMode(AppLanguageMode::automatic, {QStringLiteral("ja-JP")}), QStringLiteral("en-US"));
    // "iw" is an old code for Hebrew; it too ends in the English fallback.
    EXPECT_EQ(tmdbContentLanguageForAppLanguageMode(AppLanguageMode::automatic, {QStringLiteral("iw")}), QStringLiteral("en-US"));
}

TEST_F(InterfaceLanguage, ChosenModeIsStoredBeforeTheInterfaceFollowsIt)
{
    auto cells = cellsWithSystem({QStringLiteral("ja")});
    LanguageController *controller = LanguageController::instance();
    const auto binding = bindLanguageController(*cells, *controller);
    cells->read(appLanguageModeProvider.notifier()).setMode(AppLanguageMode::german);
    // The mode is stored as its language code, not as a name or a number.
    EXPECT_EQ(storage.readPreference(QStringLiteral("app_language_mode")), std::optional<BoxValue>(BoxValue("de")));
    // The controller has already switched when setMode() returns; no further read or event loop
    // turn is needed.
    EXPECT_EQ(controller->localeName(), QStringLiteral("de"));
    EXPECT_EQ(cells->read(tmdbContentLanguageProvider), QStringLiteral("de-DE")) << "the metadata language follows the mode";
    cells->read(appLanguageModeProvider.notifier()).setMode(AppLanguageMode::automatic);
    // Back in automatic mode the system list counts again, and Japanese alone gives English.
    EXPECT_EQ(controller->localeName(), QStringLiteral("en"));
}

TEST_F(InterfaceLanguage, FirstPreferredCatalogueLanguageWinsOverTheInterface)
{
    auto cells = cellsWithSystem({QStringLiteral("fr_FR")});
    EXPECT_EQ(cells->read(tmdbContentLanguageProvider), QStringLiteral("fr-FR"));
    // Only the first entry decides the metadata language, so French in second place has no effect
    // even though the system is French.
    cells->read(catalogProfilePreferencesProvider.notifier()).setPreferredLanguages({QStringLiteral("de-DE"), QStringLiteral("fr")});
    EXPECT_EQ(cells->read(tmdbContentLanguageProvider), QStringLiteral("de-DE"));
}

TEST(InterfaceLanguageRules, StoredModesMetadataTagsAndScripts)
{
    // stored is a QVariant so that the table can also hold values of the wrong type, such as a
    // number or nothing at all.
    struct ModeCase {
        QVariant stored;
        AppLanguageMode mode;
    };
    // Codes and English names are both accepted, with letter case and outer spaces ignored.
    // Unknown text, a number and a missing value all read as automatic instead of failing.
    for (const auto &c : std::vector<ModeCase>{{QStringLiteral("FR"), AppLanguageMode::french},
                                               {QStringLiteral(" french "), AppLanguageMode::french},
                                               {QStringLiteral("Arabic"), AppLanguageMode::arabic},
                                               {QStringLiteral("system"), AppLanguageMode::automatic},
                                               {QStringLiteral("klingon"), AppLanguageMode::automatic},
                                               {QVariant(3), AppLanguageMode::automatic},
                                               {QVariant(), AppLanguageMode::automatic}})
        EXPECT_EQ(appLanguageModeFromStorage(c.stored), c.mode) << c.stored.toString().toStdString();

    // The mode has no region, so a fixed one is added: Portuguese gives pt-BR. An explicit pt-PT
    // is still kept by the normalizing function below.
    EXPECT_EQ(tmdbContentLanguageForAppLanguageMode(AppLanguageMode::portuguese), QStringLiteral("pt-BR"));
    EXPECT_EQ(tmdbContentLanguageForAppLanguageMode(AppLanguageMode::arabic), QStringLiteral("ar-SA"));
    EXPECT_EQ(normalizeTmdbContentLanguage(QStringLiteral("en-us")), QStringLiteral("en-US"));
    EXPECT_EQ(normalizeTmdbContentLanguage(QStringLiteral(" pt-PT ")), QStringLiteral("pt-PT"));
    EXPECT_EQ(normalizeTmdbContentLanguage(QStringLiteral("xx-YY")), QStringLiteral("en-US"));

    // True needs at least one letter and no Latin one. Digits do not count as letters, so "Москва
    // 2" passes, "2024" fails for lack of letters, and a mixed title fails because of its Latin
    // word.
    EXPECT_TRUE(hasLettersNoneLatin(QStringLiteral("Москва 2")));
    EXPECT_FALSE(hasLettersNoneLatin(QStringLiteral("Moscow")));
    EXPECT_FALSE(hasLettersNoneLatin(QStringLiteral("2024")));
    EXPECT_FALSE(hasLettersNoneLatin(QStringLiteral("Москва Moscow")));
    EXPECT_TRUE(languageUsesLatinScript(QStringLiteral("pt-BR")));
    EXPECT_FALSE(languageUsesLatinScript(QStringLiteral("ru-RU")));
}
