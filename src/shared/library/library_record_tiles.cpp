/*
 * Helpers shared by the record tiles of every kind; a failed read of the enrichment service
 * becomes null, which callers must expect.
 */
#include "library_record_tiles.h"

#include "core/models/display_labels.h"
#include "core/tmdb/enrichment_cells.h"

namespace tavoro {

std::shared_ptr<const EnrichmentService> libraryEnrichmentService(fw::ProviderContainer &cells)
{
    try {
        return cells.read(enrichmentServiceProvider);
    } catch (...) {
        fw::logCaught("tavoro.library", "reading the enrichment service for tiles");
        return nullptr;
    }
}

bool isProvidedTmdbPoster(const QList<LibraryTile> &provided, int row)
{
    // Rows past the tiles handed in have no provided poster.
    return row < provided.size() && isTmdbArtworkUrl(provided.at(row).posterUrl);
}

} // namespace tavoro
