#include "series_feature.h"

#include "shared/router/app_routes.h"

namespace tavoro {

FeatureRegistration seriesFeature()
{
    FeatureRegistration f;
    f.name = QStringLiteral("series");
    f.routes = {{.path = approutes::series, .page = QStringLiteral("Series/SeriesScreen.qml"),
                 .titleKey = QStringLiteral("seriesTitle"), .branch = 3}};
    return f;
}

} // namespace tavoro
