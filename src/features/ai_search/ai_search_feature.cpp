#include "ai_search_feature.h"

#include "ai_search_app_hooks.h"
#include "shared/feature_services.h"
#include "shared/router/app_routes.h"

namespace tavoro {

FeatureRegistration aiSearchFeature()
{
    FeatureRegistration f;
    f.name = QStringLiteral("ai search");
    f.routes = {FeatureRoute{.path = approutes::aiSearch, .page = QStringLiteral("AiSearch/AiSearchScreen.qml"),
                             .titleKey = QStringLiteral("aiSearchTitle")}};
    f.install = [](FeatureContext &context) -> std::function<void()> {
        auto hooks = context.cells.read(aiSearchAppHooksProvider);
        hooks->movieTiles = context.services.need<MovieTilesService>().make;
        hooks->seriesTiles = context.services.need<SeriesTilesService>().make;
        return [hooks] {
            hooks->movieTiles = {};
            hooks->seriesTiles = {};
        };
    };
    return f;
}

} // namespace tavoro
