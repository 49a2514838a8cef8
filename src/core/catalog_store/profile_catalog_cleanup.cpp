/*
 * Registers the callback that clears a profile's catalogue, holding the cache weakly so storage
 * does not keep it alive.
 */
#include "profile_catalog_cleanup.h"

#include "catalog_profile_retirement.h"

namespace tavoro {

void installProfileCatalogCleanup(LocalStorage &storage, const std::shared_ptr<PlaylistCatalogCache> &cache)
{
    std::weak_ptr<PlaylistCatalogCache> weak = cache;
    storage.setProfileCatalogCleaner([weak](QString profileId, bool profileRemoved) -> QCoro::Task<> {
        // Precedes the suspending delete, so a running build cannot write in between.
        if (profileRemoved)
            retireCatalogProfile(profileId);
        if (const auto cache = weak.lock())
            co_await cache->deletePlaylistCatalogCacheForProfile(profileId);
    });
}

} // namespace tavoro
