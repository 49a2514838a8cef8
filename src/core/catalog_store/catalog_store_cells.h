// State cells of the catalogue on disk: the disk store, the box cache (one per container, so
// its memo is shared) and the active profile's last successful playlist refresh.
#pragma once

#include "catalog_disk_store.h"
#include "playlist_catalog_cache.h"

#include "core/profiles/active_profile.h"
#include "core/storage/local_storage_provider.h"
#include "framework/cells.h"

#include <QDateTime>

#include <memory>
#include <optional>

namespace tavoro {

// Nothing while the application data folder is unknown.
std::optional<CatalogDiskStore> buildCatalogDiskStore(fw::Ref &ref);
inline const auto catalogDiskStoreProvider =
    fw::Provider<std::optional<CatalogDiskStore>>(&buildCatalogDiskStore, {.name = "catalogDiskStoreProvider"});

std::shared_ptr<PlaylistCatalogCache> buildPlaylistCatalogCache(fw::Ref &ref);
inline const auto playlistCatalogCacheProvider = fw::Provider<std::shared_ptr<PlaylistCatalogCache>>(
    &buildPlaylistCatalogCache, {.name = "playlistCatalogCacheProvider"});

// Rebuilt when the active profile changes; the refresh and the playlist removal invalidate it.
class PlaylistLastSuccessfulRefreshNotifier : public fw::Notifier<std::optional<QDateTime>> {
public:
    std::optional<QDateTime> build() override;
};
inline const auto playlistLastSuccessfulRefreshProvider = fw::NotifierProvider<PlaylistLastSuccessfulRefreshNotifier>(
    {.name = "playlistLastSuccessfulRefreshProvider"});

} // namespace tavoro
