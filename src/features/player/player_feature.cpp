#include "player_feature.h"

#include "core/prefs/playback_preferences.h"
#include "core/storage/local_storage_provider.h"
#include "shared/router/app_routes.h"
#include "shared/router/player_route_arguments.h"

namespace tavoro {

FeatureRegistration playerFeature()
{
    FeatureRegistration f;
    f.name = QStringLiteral("player");
    FeatureRoute player{.path = approutes::player, .page = QStringLiteral("Player/PlayerScreen.qml"), .titleKey = QStringLiteral("playerNowPlaying")};
    player.arguments = [](const fw::RouteMatch &match, fw::ProviderContainer &cells) {
        return playerRouteArguments(match, getDefaultLiveStreamExt(*cells.read(localStorageProvider))).toPageProperties();
    };
    // however the player is reached, the screens it covers stay built for the way back
    player.keepsShellBelow = true;
    f.routes = {player};
    return f;
}

} // namespace tavoro
