/*
 * Discards the home rows computed from the watch history, in two independent steps: one deletes a
 * profile's stored results, the other invalidates the cells that hold them in memory.
 */
#include "history_derived_rows.h"

#include "home_because_you_watched.h"
#include "home_genre_disk_result.h"
#include "home_genre_rows.h"

#include "core/caches/derived_result_caches.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/storage/local_storage_provider.h"

namespace tavoro {

QCoro::Task<> clearHistoryDerivedHomeRows(fw::ProviderContainer &container, QString profileId)
{
    // Everything is fetched from the container before the first suspension, and the shared
    // pointers keep storage and cache alive until both deletions end.
    std::shared_ptr<LocalStorage> storage = container.read(localStorageProvider);
    std::shared_ptr<PlaylistCatalogCache> catalogCache = container.read(playlistCatalogCacheProvider);
    const std::optional<CatalogDiskStore> store = container.read(catalogDiskStoreProvider);
    co_await DerivedResultCaches(*storage, *catalogCache).clearHistoryDerivedHomeRows(profileId);
    co_await deleteHomeGenreDiskCache(store, profileId);
}

void reloadHistoryDerivedHomeRows(fw::ProviderContainer &container)
{
    container.invalidate(cachedHomeBecauseYouWatchedProvider);
    container.invalidate(cachedHomeGenreRowsProvider);
    invalidateHomeGenreDiskResultForWidget(container);
}

} // namespace tavoro
