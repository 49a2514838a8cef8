#include "live_feature.h"

#include "live_app_hooks.h"
#include "live_favorite_actions.h"
#include "shared/live_favorite_flows.h"
#include "shared/router/app_routes.h"

namespace tavoro {

FeatureRegistration liveFeature()
{
    FeatureRegistration f;
    f.name = QStringLiteral("live");
    f.routes = {{.path = approutes::live, .page = QStringLiteral("Live/LiveScreen.qml"), .titleKey = QStringLiteral("liveTvTitle"),
                 .branch = 1}};
    // every screen's live favourite buttons and card menus ask for folders as the live screen does
    f.cellOverrides = [] { return std::vector<fw::Override>{liveFavoriteFlowsProvider.overrideWithValue(makeLiveFavoriteFlows())}; };
    f.install = [](FeatureContext &context) -> std::function<void()> {
        auto hooks = context.cells.read(liveAppHooksProvider);
        hooks->push = context.push;
        return [hooks] { hooks->push = {}; };
    };
    return f;
}

} // namespace tavoro
