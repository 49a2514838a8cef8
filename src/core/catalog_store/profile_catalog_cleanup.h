// How LocalStorage removes a profile's catalogue: its files (raw lists, derived lists, shards,
// side files), its cached lists in the catalogue box and, when the profile itself is deleted,
// the retirement of its id so that a refresh or build still running for it writes nothing more.
#pragma once

#include "playlist_catalog_cache.h"

#include "core/storage/local_storage.h"

#include <memory>

namespace tavoro {

// The cache is the application's one instance, so its memory of the profile's lists goes too.
void installProfileCatalogCleanup(LocalStorage &storage, const std::shared_ptr<PlaylistCatalogCache> &cache);

} // namespace tavoro
