#include "live_feature.h"

#include "shared/router/app_routes.h"

namespace tavoro {

FeatureRegistration liveFeature()
{
    FeatureRegistration f;
    f.name = QStringLiteral("live");
    f.routes = {{.path = approutes::live, .page = QStringLiteral("Live/LiveScreen.qml"), .titleKey = QStringLiteral("liveTvTitle"),
                 .branch = 1}};
    return f;
}

} // namespace tavoro
