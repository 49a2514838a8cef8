#include "home_feature.h"

#include "shared/router/app_routes.h"

namespace tavoro {

FeatureRegistration homeFeature()
{
    FeatureRegistration f;
    f.name = QStringLiteral("home");
    f.routes = {{.path = approutes::home, .page = QStringLiteral("Home/HomeScreen.qml"), .titleKey = QStringLiteral("navHome"),
                 .branch = 0}};
    return f;
}

} // namespace tavoro
