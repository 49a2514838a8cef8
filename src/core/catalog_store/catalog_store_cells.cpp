/*
 * Builds the catalogue's disk store, its playlist cache and the time of the last successful
 * refresh from other cells. The cache and the refresh time both rest on the local storage cell,
 * and the refresh time also reads through the cache.
 */
#include "catalog_store_cells.h"

#include "playlist_refresh_state.h"

namespace tavoro {

std::optional<CatalogDiskStore> buildCatalogDiskStore(fw::Ref &)
{
    const auto folder = LocalStorage::appDataDirectory();
    if (!folder || folder->isEmpty())
        return std::nullopt;
    return CatalogDiskStore(*folder);
}

std::shared_ptr<PlaylistCatalogCache> buildPlaylistCatalogCache(fw::Ref &ref)
{
    std::shared_ptr<LocalStorage> storage = ref.read(localStorageProvider);
    // The cache refers to the storage; its deleter keeps that storage alive as long as it is.
    return std::shared_ptr<PlaylistCatalogCache>(new PlaylistCatalogCache(*storage),
                                                 [storage](PlaylistCatalogCache *cache) { delete cache; });
}

std::optional<QDateTime> PlaylistLastSuccessfulRefreshNotifier::build()
{
    // Only the profile is watched; storage and cache are merely read, so a change of profile is
    // what reruns this build.
    const std::optional<QString> profileId = ref().watch(activeProfileIdProvider);
    // Without an active profile there is no refresh time, and neither storage nor cache is
    // touched.
    if (!profileId || profileId->isEmpty())
        return std::nullopt;
    std::shared_ptr<LocalStorage> storage = ref().read(localStorageProvider);
    std::shared_ptr<PlaylistCatalogCache> cache = ref().read(playlistCatalogCacheProvider);
    return PlaylistRefreshState(*storage, *cache).getPlaylistLastSuccessfulRefreshAt(profileId);
}

} // namespace tavoro
