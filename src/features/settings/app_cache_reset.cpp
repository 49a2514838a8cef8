/*
 * Builds a coroutine action that first empties the stored derived results, then the poster files,
 * and last invalidates the cells and home rows computed from such data. The invalidations come
 * after both awaits on purpose: a cell invalidated earlier could be read again while the task is
 * suspended, and rebuild itself from a stored result about to go.
 */
#include "app_cache_reset.h"

#include "core/caches/derived_result_caches.h"
#include "core/caches/poster_disk_cache.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/discovery/detail_recommendations.h"
#include "core/discovery/trending_cells.h"
#include "core/home/home_because_you_watched.h"
#include "core/home/home_genre_disk_result.h"
#include "core/home/home_trending.h"
#include "core/storage/local_storage_provider.h"
#include "core/tmdb/enrichment_cells.h"

namespace tavoro {

AppCacheReset buildAppCacheReset(fw::Ref &ref)
{
    fw::ProviderContainer *cells = &ref.container();
    // The coroutine reaches cells through this closure after its awaits, so the std::function has
    // to outlive a running task. The shared pointers below sit in the coroutine's own frame and
    // keep storage and catalogue cache alive across the suspension.
    return [cells]() -> QCoro::Task<> {
        const std::shared_ptr<LocalStorage> storage = cells->read(localStorageProvider);
        const std::shared_ptr<PlaylistCatalogCache> catalogCache = cells->read(playlistCatalogCacheProvider);
        PosterDiskCache *posters = cells->read(posterDiskCacheProvider);
        co_await DerivedResultCaches(*storage, *catalogCache).clearRegenerableCaches();
        // posters are the only network images kept on disk
        co_await posters->clear();
        // their next readers compute them again
        cells->invalidate(rawMovieRecommendationsProvider);
        cells->invalidate(rawShowRecommendationsProvider);
        cells->invalidate(tvSeasonTmdbEpisodesProvider);
        cells->invalidate(episodeTmdbMediaProvider);
        cells->invalidate(cachedHomeBecauseYouWatchedProvider);
        cells->invalidate(cachedMatchedTrendingMoviesProvider);
        cells->invalidate(cachedMatchedTrendingShowsProvider);
        invalidateHomeBecauseYouWatchedForWidget(*cells);
        invalidateHomeTrendingDiskResults(*cells);
        invalidateHomeGenreDiskResultForWidget(*cells);
    };
}

} // namespace tavoro
