/*
 * Checks the provider that publishes the catalogue preferences: how stored values are read, and
 * that a setter stores the value, republishes the state and pushes it to the account. The fixture
 * runs it in a container whose storage, sync service and system locales are replaced, so pushes
 * can be counted and the language fallback is known. A value written straight to storage is not
 * picked up by itself; the provider has to be invalidated before it is read again.
 */
#include "core/prefs/catalog_preferences_notifier.h"
#include "core/storage/box_store.h"
#include "core/sync_port/tavoro_remote_sync_service.h"
#include "counting_pushes.h"
#include "local_storage_fixture.h"

using namespace tavoro;
using tavoro::testing::LocalStorageFixture;

namespace {

using tavoro::testing::CountingPushes;

class CatalogPreferencesCell : public LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        // Storage is opened before the container exists, because the providers read from it.
        init();
        // The shared pointer has a deleter that does nothing: storage is a member of the fixture,
        // and the container must not delete it.
        cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {})),
            tavoroRemoteSyncServiceProvider.overrideWithValue(sync),
            systemPreferredLocalesProvider.overrideWithValue({QStringLiteral("es_MX")})});
    }
    void TearDown() override
    {
        // The container goes first, since its providers still point at the storage that the base
        // class is about to tear down.
        cells.reset();
        LocalStorageFixture::TearDown();
    }
    LocalStorage storage;
    std::shared_ptr<CountingPushes> sync = std::make_shared<CountingPushes>();
    std::unique_ptr<fw::ProviderContainer> cells;
};

} // namespace

TEST_F(CatalogPreferencesCell, MissingLanguagesFollowTheMetadataLanguage)
{
    // Nothing is stored, so the system locale es_MX decides, and its language maps to the
    // supported tag es-ES.
    EXPECT_EQ(cells->read(catalogProfilePreferencesProvider).preferredLanguages, QStringList{QStringLiteral("es-ES")});
    // Three values that must not be taken as they are: a list with no supported language, the text
    // "true" where a boolean belongs, and an unknown quality name.
    storage.writePreference(QStringLiteral("catalog_preferred_languages"), BoxValue("xx, yy"));
    storage.writePreference(QStringLiteral("catalog_show_raw_iptv_sources"), BoxValue("true"));
    storage.writePreference(QStringLiteral("catalog_quality_preference"), BoxValue("HD_MAX"));
    cells->invalidate(catalogProfilePreferencesProvider);
    const auto p = cells->read(catalogProfilePreferencesProvider);
    EXPECT_EQ(p.preferredLanguages, QStringList{QStringLiteral("en-US")}) << "nothing supported reads as en-US";
    EXPECT_FALSE(p.showRawIptvSources) << "only a stored boolean true counts";
    EXPECT_EQ(p.qualityPreference, CatalogQualityPreference::automatic);
}

TEST_F(CatalogPreferencesCell, SettersStoreRepublishAndPush)
{
    auto &n = cells->read(catalogProfilePreferencesProvider.notifier());
    n.setPreferredLanguages({QStringLiteral("pt-BR"), QStringLiteral("en")});
    // A bare language is completed with its region, so "en" is published as en-US. The order given
    // is kept, and the first entry sets the metadata language.
    EXPECT_EQ(cells->read(catalogProfilePreferencesProvider).preferredLanguages, (QStringList{"pt-BR", "en-US"}));
    EXPECT_EQ(cells->read(tmdbContentLanguageProvider), QStringLiteral("pt-BR"));
    n.setAudioPreference(CatalogAudioPreference::dubbedIfAvailable);
    n.setSubtitlePreference(CatalogSubtitlePreference::none);
    n.setQualityPreference(CatalogQualityPreference::dataSaver);
    n.setShowRawIptvSources(true);
    const auto p = cells->read(catalogProfilePreferencesProvider);
    EXPECT_EQ(p.audioPreference, CatalogAudioPreference::dubbedIfAvailable);
    EXPECT_EQ(p.subtitlePreference, CatalogSubtitlePreference::none);
    EXPECT_EQ(p.qualityPreference, CatalogQualityPreference::dataSaver);
    EXPECT_TRUE(p.showRawIptvSources);
    // One push for each of the five setter calls above.
    EXPECT_EQ(sync->pushes, 5);

    // Device-wide: another profile sees the same values.
    cells->read(activeProfileIdProvider.notifier()).activate(QStringLiteral("p9"), storage);
    EXPECT_TRUE(cells->read(catalogProfilePreferencesProvider).showRawIptvSources);
}

TEST_F(CatalogPreferencesCell, FailedStoreLeavesTheStateAndPushesNothing)
{
    const auto before = cells->read(catalogProfilePreferencesProvider);
    // Closing the box makes the write fail. The exception must leave the setter before it changes
    // the state or pushes, or the screen and the account would show a value that was not stored.
    BoxStore::instance().closeBox(storagebox::appPreferences);
    EXPECT_THROW(cells->read(catalogProfilePreferencesProvider.notifier()).setShowRawIptvSources(true), std::exception);
    EXPECT_EQ(cells->read(catalogProfilePreferencesProvider), before);
    EXPECT_EQ(sync->pushes, 0);
    EXPECT_EQ(getCatalogProfilePreferences(storage, {QStringLiteral("de")}).preferredLanguages, QStringList{QStringLiteral("en-US")})
        << "an unreadable store gives the metadata fallback";
}
