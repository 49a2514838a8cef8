/*
 * Runs the catalogue and enrichment pruning side by side, and the poster pruning once both have
 * ended. Each of the first two parts catches and logs standard exceptions itself, so such a
 * failure in one stops neither the other nor the posters.
 */
#include "startup_cache_housekeeping.h"

#include "core/catalog_store/playlist_catalog_cache.h"
#include "derived_result_caches.h"
#include "poster_disk_cache.h"

#include <QDebug>

namespace tavoro {

namespace {

QCoro::Task<> housekeepingCatalogPart(PlaylistCatalogCache &catalogCache)
{
    try {
        co_await catalogCache.pruneDiskBackedPlaylistPayloadCache();
        // Compaction waits for the prune and is skipped when the prune throws.
        catalogCache._compactPlaylistCatalogBox();
    } catch (const std::exception &e) {
        qWarning().noquote() << "[Cache] catalogue housekeeping failed:" << e.what();
    }
}

QCoro::Task<> housekeepingEnrichmentPart()
{
    try {
        co_await DerivedResultCaches::pruneTmdbEnrichmentCache();
    } catch (const std::exception &e) {
        qWarning().noquote() << "[Cache] enrichment prune failed:" << e.what();
    }
}

} // namespace

QCoro::Task<> pruneStartupCaches(LocalStorage &storage, PlaylistCatalogCache &catalogCache, PosterDiskCache &posters)
{
    Q_UNUSED(storage);
    // Both start at once; each runs until its first wait before the other begins.
    QCoro::Task<> catalogPart = housekeepingCatalogPart(catalogCache);
    QCoro::Task<> enrichmentPart = housekeepingEnrichmentPart();
    co_await std::move(catalogPart);
    co_await std::move(enrichmentPart);
    // Nothing catches here: an exception from the poster prune ends up in the returned task.
    co_await posters.prune();
}

} // namespace tavoro
