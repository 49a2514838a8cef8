/*
 * Checks which favourites are stored and listed, and how the favourites notifier follows the
 * active profile. The store tests write through FavoritesStore or straight into the box, where an
 * entry has a profile-prefixed key and a type_id text as its value. The notifier test runs on the
 * same storage, with the sync service replaced by a counter of uploads.
 */
#include "core/history/favorites_notifier.h"
#include "core/history/favorites_store.h"
#include "core/history/history_sync.h"
#include "core/profiles/active_profile.h"
#include "core/sync_port/tavoro_remote_sync_service.h"
#include "history_fixture.h"

using namespace tavoro;
using tavoro::testing::HistoryFixture;
using tavoro::testing::runTask;

namespace {

class CountingFavoritesSync : public TavoroRemoteSyncService {
public:
    QCoro::Task<> pushPreferencesForActiveProfile() override { co_return; }
    QCoro::Task<> pushFavoritesForActiveProfile() override
    {
        ++pushes;
        co_return;
    }
    int pushes{0};
};

class Favorites : public HistoryFixture {
protected:
    FavoritesStore favorites{storage};
};

TEST_F(Favorites, InvalidFavouritesAreNotStored)
{
    runTask(favorites.addFavorite("live", 0));
    runTask(favorites.addFavorite("episode", 5));
    runTask(favorites.addFavorite("movie", 5));
    // Id 0 and the type episode are refused without an exception. The stored value carries no
    // profile prefix.
    EXPECT_EQ(BoxStore::instance().box(storagebox::favorites).get("p1|movie_5")->toText(), "movie_5");
    EXPECT_EQ(BoxStore::instance().box(storagebox::favorites).length(), 1);
}

TEST_F(Favorites, StoredValuesAreListedOnlyWhenTheyParse)
{
    auto &box = BoxStore::instance().box(storagebox::favorites);
    // The value is parsed, not the key, so the keys a to d don't matter. The space in "live_ 7" is
    // tolerated and listed unchanged; an unknown type or a negative id hides the entry.
    box.put("p1|a", BoxValue("live_ 7"));
    box.put("p1|b", BoxValue("my_live_3"));
    box.put("p1|c", BoxValue("movie_9"));
    box.put("p1|d", BoxValue("series_-1"));
    EXPECT_EQ(favorites.allFavorites(), (QStringList{"live_ 7", "movie_9"}));
    EXPECT_EQ(HistorySync::_favoriteKeyToBackendFavorite("movie_9"), (BackendFavorite{"vod", "9"}));
}

TEST_F(Favorites, ClearingAProfileKeepsProfilesWithALongerId)
{
    runTask(favorites.addFavorite("live", 1));
    // Put straight into the box because the store writes under the active profile, p1.
    BoxStore::instance().box(storagebox::favorites).put("p10|live_1", BoxValue("live_1"));
    runTask(favorites.clearFavoritesForProfile("p1"));
    EXPECT_TRUE(favorites.allFavorites().isEmpty());
    EXPECT_TRUE(BoxStore::instance().box(storagebox::favorites).contains("p10|live_1"));
}

TEST_F(Favorites, NotifierTogglesFollowsTheProfileAndUploadsEveryChange)
{
    auto service = std::make_shared<CountingFavoritesSync>();
    // The fixture owns storage, so the shared_ptr gets a deleter that does nothing; a normal one
    // would delete a member.
    fw::ProviderContainer cells({localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {})),
                                 tavoroRemoteSyncServiceProvider.overrideWithValue(service)});
    auto &active = cells.read(activeProfileIdProvider.notifier());
    active.activate("p1", storage);
    auto &notifier = cells.read(favoritesProvider.notifier());
    runTask(notifier.toggle("live", 1201));
    EXPECT_TRUE(cells.read(favoritesProvider).contains("live_1201"));
    runTask(notifier.toggle("live", 1201));
    EXPECT_FALSE(cells.read(favoritesProvider).contains("live_1201"));
    EXPECT_EQ(service->pushes, 2);

    runTask(notifier.setFavorite("vod", 3, true));
    active.activate("p2", storage);
    EXPECT_TRUE(cells.read(favoritesProvider).isEmpty());
    // vod_3 has to come back from storage, as the cell was empty under p2.
    active.activate("p1", storage);
    EXPECT_EQ(cells.read(favoritesProvider), QSet<QString>{"vod_3"});
}

} // namespace
