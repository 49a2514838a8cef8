// The official artwork the home data and the watch history ask for, served from the metadata
// enrichment cells (and the provider's series information): the app installs these in place of
// the empty defaults, so continue watching shows official titles and posters and repairs
// posters that fail.
#pragma once

#include "core/catalog_state/history_artwork_lookup.h"
#include "core/home/home_artwork_lookup.h"
#include "framework/cells.h"

#include <memory>

namespace tavoro {

std::shared_ptr<HomeArtworkLookup> makeEnrichmentHomeArtworkLookup(fw::ProviderContainer &cells);
std::shared_ptr<HistoryArtworkLookup> makeEnrichmentHistoryArtworkLookup(fw::ProviderContainer &cells);

// The two cells with these lookups, for the app's start.
std::vector<fw::Override> libraryArtworkLookupOverrides();

} // namespace tavoro
