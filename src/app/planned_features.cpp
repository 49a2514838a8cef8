/*
 * Builds the registration of a family whose only route is marked planned, so that the route table
 * gives it the placeholder page and passes the title key on to it.
 */
#include "planned_features.h"

#include "framework/router_location.h"
#include "shared/router/app_routes.h"

namespace tavoro {

namespace {

// The default branch of -1 keeps the route outside the shell's branches.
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

} // namespace tavoro
