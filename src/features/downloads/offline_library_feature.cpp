#include "offline_library_feature.h"

#include "framework/router_location.h"
#include "shared/router/app_routes.h"

namespace tavoro {

FeatureRegistration offlineLibraryFeature()
{
    FeatureRegistration f;
    f.name = QStringLiteral("offline library");
    FeatureRoute library{.path = approutes::offlineLibrary, .page = QStringLiteral("OfflineLibrary/OfflineLibraryScreen.qml"),
                         .titleKey = QStringLiteral("offlineLibraryTitle")};
    FeatureRoute series{.path = approutes::offlineSeries, .page = QStringLiteral("OfflineLibrary/OfflineLibrarySeriesScreen.qml"),
                        .titleKey = QStringLiteral("offlineLibraryTitle")};
    series.parent = approutes::offlineLibrary;
    FeatureRoute season{.path = approutes::offlineSeason, .page = QStringLiteral("OfflineLibrary/OfflineLibrarySeasonScreen.qml"),
                        .titleKey = QStringLiteral("offlineLibraryTitle")};
    season.parent = fw::RoutePattern::join(approutes::offlineLibrary, approutes::offlineSeries);
    f.routes = {library, series, season};
    return f;
}

} // namespace tavoro
