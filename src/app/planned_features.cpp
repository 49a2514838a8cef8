#include "planned_features.h"

#include "framework/router_location.h"
#include "shared/router/app_routes.h"

namespace tavoro {

namespace {

FeatureRoute planned(QLatin1String path, const char *page, const char *titleKey, int branch = -1)
{
    return {.path = path, .page = QLatin1String(page), .titleKey = QLatin1String(titleKey), .state = FeatureRoute::Page::planned,
            .branch = branch};
}

FeatureRegistration family(const char *name, QList<FeatureRoute> routes)
{
    FeatureRegistration f;
    f.name = QLatin1String(name);
    f.routes = std::move(routes);
    return f;
}

} // namespace

FeatureRegistration aiSearchFeature()
{
    return family("ai search", {planned(approutes::aiSearch, "AiSearch/AiSearchScreen.qml", "aiSearchTitle")});
}

FeatureRegistration sportsFeature()
{
    return family("sports", {
                                planned(approutes::sports, "Sports/SportsScreen.qml", "pageSectionsTabSports"),
                                planned(approutes::formula1, "Sports/Formula1Screen.qml", "pageSectionsTabSports"),
                                planned(approutes::nba, "Sports/NbaScreen.qml", "pageSectionsTabSports"),
                                planned(approutes::nhl, "Sports/NhlScreen.qml", "pageSectionsTabSports"),
                                planned(approutes::nfl, "Sports/NflScreen.qml", "pageSectionsTabSports"),
                                planned(approutes::ufc, "Sports/UfcScreen.qml", "pageSectionsTabSports"),
                                planned(approutes::tennis, "Sports/TennisScreen.qml", "pageSectionsTabSports"),
                                planned(approutes::cricket, "Sports/CricketScreen.qml", "pageSectionsTabSports"),
                            });
}

} // namespace tavoro
