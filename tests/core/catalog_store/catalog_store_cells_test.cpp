/*
 * Checks the providers that expose the catalogue store, using a container whose storage provider
 * is overridden with the fixture's own LocalStorage. The refresh time has to follow the active
 * profile, and the disk store has to sit under the fixture's data folder.
 */
#include "core/catalog_store/catalog_store_cells.h"
#include "core/catalog_store/playlist_refresh_state.h"

#include "../storage/local_storage_fixture.h"

using namespace tavoro;

namespace {

class CatalogStoreCells : public tavoro::testing::LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        // The shared pointer has a deleter that does nothing, because the fixture owns the storage
        // and the container only borrows it.
        cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {}))});
    }
    void TearDown() override
    {
        // The container goes first, while the storage its providers use is still open.
        cells.reset();
        LocalStorageFixture::TearDown();
    }
    LocalStorage storage;
    std::unique_ptr<fw::ProviderContainer> cells;
};

} // namespace

TEST_F(CatalogStoreCells, LastRefreshFollowsTheActiveProfile)
{
    PlaylistCatalogCache cache(storage);
    PlaylistRefreshState state(storage, cache);
    state.setPlaylistLastSuccessfulRefreshAt(QDateTime::fromMSecsSinceEpoch(1700000000000), QStringLiteral("p1"));

    EXPECT_FALSE(cells->read(playlistLastSuccessfulRefreshProvider));
    cells->read(activeProfileIdProvider.notifier()).activate(QStringLiteral("p1"), storage);
    const auto seen = cells->read(playlistLastSuccessfulRefreshProvider);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->toMSecsSinceEpoch(), 1700000000000);
    // Nothing was stored for p2, so an empty result proves that the provider dropped p1's value on
    // the switch.
    cells->read(activeProfileIdProvider.notifier()).activate(QStringLiteral("p2"), storage);
    EXPECT_FALSE(cells->read(playlistLastSuccessfulRefreshProvider));
}

TEST_F(CatalogStoreCells, DiskStoreIsRootedAtTheApplicationDataFolder)
{
    const auto store = cells->read(catalogDiskStoreProvider);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->catalogDir(), dir.path() + "/catalog");
    EXPECT_EQ(cells->read(playlistCatalogCacheProvider), cells->read(playlistCatalogCacheProvider));
}
