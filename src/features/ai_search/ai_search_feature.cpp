/*
 * Builds the registration that puts the AI search screen on its route and, on install, hands the
 * film and show services' tile makers to the shared hooks object. The function returned by install
 * empties the same hooks again.
 */
#include "ai_search_feature.h"

#include "ai_search_app_hooks.h"
#include "shared/feature_services.h"
#include "shared/router/app_routes.h"

#include <QRectF>

namespace tavoro {

FeatureRegistration aiSearchFeature()
{
    FeatureRegistration f;
    f.name = QStringLiteral("ai search");
    FeatureRoute screen{.path = approutes::aiSearch, .page = QStringLiteral("AiSearch/AiSearchScreen.qml"),
                        .titleKey = QStringLiteral("aiSearchTitle")};
    // the AI button's rectangle, when the push carries one, is where the reveal starts
    screen.arguments = [](const fw::RouteMatch &match, fw::ProviderContainer &) {
        // The page gets an "origin" on each push: an empty rectangle stands for none, and
        // AiSearchMotion::revealDisc reads it that way.
        const bool rect = match.extra.metaType() == QMetaType::fromType<QRectF>() || match.extra.metaType() == QMetaType::fromType<QRect>();
        return QVariantMap{{QStringLiteral("origin"), rect ? match.extra.toRectF() : QRectF()}};
    };
    f.routes = {screen};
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
