/*
 * Describes the film library as one registration value holding its route, its provider overrides
 * and a callback that publishes its services. Other features get the detail pages and film tiles
 * through those services.
 */
#include "vod_feature.h"

#include "core/library/library_artwork_lookups.h"
#include "movie_tile_source.h"
#include "shared/feature_services.h"
#include "shared/router/app_routes.h"

namespace tavoro {

FeatureRegistration vodFeature()
{
    FeatureRegistration f;
    f.name = QStringLiteral("vod");
    f.routes = {{.path = approutes::vod, .page = QStringLiteral("Vod/VodScreen.qml"), .titleKey = QStringLiteral("moviesTitle"),
                 .branch = 2}};
    // official titles and posters for continue watching and the history's poster repair
    f.cellOverrides = [] { return libraryArtworkLookupOverrides(); };
    f.provide = [](FeatureContext &context) {
        context.services.provide(MovieDetailPagesService{QStringLiteral("Vod/VodMovieDetailPage.qml"),
                                                         QStringLiteral("Vod/VodMovieDetailSheetPage.qml")});
        // The container arrives with each call instead of being captured, so one registered
        // factory can serve different containers. Tiles made here allow official titles.
        context.services.provide(MovieTilesService{[](fw::ProviderContainer &cells, QList<Movie> movies) -> std::shared_ptr<const LibraryTileSource> {
            return std::make_shared<MovieTileSource>(OrderedList<Movie>(std::move(movies)), cells, true);
        }});
    };
    return f;
}

} // namespace tavoro
