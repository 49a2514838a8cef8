/*
 * Clears the account's local data in one coroutine. The storage is held by reference across the
 * suspensions and must outlive the task, while the cache and its refresh state live in the
 * coroutine frame until the end.
 */
#include "account_data_reset.h"

#include "core/catalog_store/playlist_catalog_cache.h"
#include "core/catalog_store/playlist_refresh_state.h"

namespace tavoro {

QCoro::Task<> clearAccountDataLocally(LocalStorage &storage)
{
    PlaylistCatalogCache cache(storage);
    PlaylistRefreshState refreshState(storage, cache);
    co_await refreshState.invalidatePlaylistCatalogCacheAfterAccountLogout();
    co_await storage.saveBackendSession(std::nullopt);
    storage.setLastActiveProfileId(std::nullopt);
    storage.saveViewerProfiles({});
    co_await storage.deleteAllCredentials();
}

} // namespace tavoro
