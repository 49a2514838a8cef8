#include "live_feature.h"

#include "features/player/player_cells.h"
#include "shared/router/app_routes.h"

namespace tavoro {

FeatureRegistration liveFeature()
{
    FeatureRegistration f;
    f.name = QStringLiteral("live");
    f.routes = {{.path = approutes::live, .page = QStringLiteral("Live/LiveScreen.qml"), .titleKey = QStringLiteral("liveTvTitle"),
                 .branch = 1}};
    // the player's channel tray is this family's
    f.cellOverrides = [] {
        return std::vector<fw::Override>{playerChannelTrayPageProvider.overrideWithValue(QStringLiteral("Live/LiveChannelTray.qml"))};
    };
    return f;
}

} // namespace tavoro
