#include "vod_feature.h"

#include "shared/router/app_routes.h"

namespace tavoro {

FeatureRegistration vodFeature()
{
    FeatureRegistration f;
    f.name = QStringLiteral("vod");
    f.routes = {{.path = approutes::vod, .page = QStringLiteral("Vod/VodScreen.qml"), .titleKey = QStringLiteral("moviesTitle"),
                 .branch = 2}};
    return f;
}

} // namespace tavoro
