#include "series_feature.h"

#include "series_app_hooks.h"
#include "series_tile_source.h"
#include "shared/feature_services.h"
#include "shared/router/app_routes.h"

namespace tavoro {

FeatureRegistration seriesFeature()
{
    FeatureRegistration f;
    f.name = QStringLiteral("series");
    f.routes = {{.path = approutes::series, .page = QStringLiteral("Series/SeriesScreen.qml"),
                 .titleKey = QStringLiteral("seriesTitle"), .branch = 3}};
    f.provide = [](FeatureContext &context) {
        context.services.provide(SeriesDetailPagesService{QStringLiteral("Series/SeriesDetailPage.qml"),
                                                          QStringLiteral("Series/SeriesDetailSheetPage.qml")});
        context.services.provide(SeriesTilesService{[](fw::ProviderContainer &cells, QList<Series> series) -> std::shared_ptr<const LibraryTileSource> {
            return std::make_shared<SeriesTileSource>(OrderedList<Series>(std::move(series)), cells, true);
        }});
    };
    f.install = [](FeatureContext &context) -> std::function<void()> {
        auto hooks = context.cells.read(seriesAppHooksProvider);
        hooks->showEpisodePicker = context.services.find<EpisodeDownloadPickerService>().show;
        return [hooks] { hooks->showEpisodePicker = {}; };
    };
    return f;
}

} // namespace tavoro
