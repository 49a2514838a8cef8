#include "live_feature.h"

#include "core/home/home_catalog_cells.h"
#include "features/player/player_cells.h"
#include "features/player/player_live_bar.h"
#include "features/player/player_titles.h"
#include "live_app_hooks.h"
#include "live_discovery_cells.h"
#include "live_favorite_actions.h"
#include "live_replay_cells.h"
#include "shared/feature_services.h"
#include "shared/live_favorite_flows.h"
#include "shared/router/app_routes.h"
#include "short_epg_cells.h"

namespace tavoro {

FeatureRegistration liveFeature()
{
    FeatureRegistration f;
    f.name = QStringLiteral("live");
    f.routes = {{.path = approutes::live, .page = QStringLiteral("Live/LiveScreen.qml"), .titleKey = QStringLiteral("liveTvTitle"),
                 .branch = 1}};
    // every screen's live favourite buttons and card menus ask for folders as the live screen does,
    // and the player's channel tray, its live bar's guide and its catch-up menu are this family's
    f.cellOverrides = [] {
        return std::vector<fw::Override>{
            liveFavoriteFlowsProvider.overrideWithValue(makeLiveFavoriteFlows()),
            playerChannelTrayPageProvider.overrideWithValue(QStringLiteral("Live/LiveChannelTray.qml")),
            playerCatchupSheetPageProvider.overrideWithValue(QStringLiteral("Live/LiveCatchupSheet.qml")),
            playerShortGuideProvider.overrideWith([](fw::Ref &ref, qint64 streamId) -> QCoro::Task<QList<ShortEpgListing>> {
                co_return co_await ref.watchAsync(shortEpgForStreamProvider(streamId));
            }),
            playerCatchupProgrammesProvider.overrideWith([](fw::Ref &ref, qint64 streamId) -> QCoro::Task<QList<CatchupProgramme>> {
                co_return co_await ref.watchAsync(catchupProgrammesProvider(streamId));
            }),
            // the home page's favourite channels are this family's favourites category
            homeFavoriteChannelsProvider.overrideWith([](fw::Ref &ref) -> QCoro::Task<QList<StreamItem>> {
                co_return co_await ref.watchAsync(liveDiscoveryFavoritesProvider);
            })};
    };
    f.install = [](FeatureContext &context) -> std::function<void()> {
        auto hooks = context.cells.read(liveAppHooksProvider);
        hooks->push = context.push;
        hooks->sportsSectionsPage = context.services.need<SportsDiscoverySectionsService>().page;
        return [hooks] { *hooks = {}; };
    };
    return f;
}

} // namespace tavoro
