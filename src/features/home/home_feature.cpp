#include "home_feature.h"

#include "core/home/home_search_cells.h"
#include "core/tmdb/enrichment_cells.h"
#include "shared/router/app_routes.h"

namespace tavoro {

FeatureRegistration homeFeature()
{
    FeatureRegistration f;
    f.name = QStringLiteral("home");
    f.routes = {{.path = approutes::home, .page = QStringLiteral("Home/HomeScreen.qml"), .titleKey = QStringLiteral("navHome"),
                 .branch = 0}};
    // the films' label language comes from the search worker, where the catalogues are resident
    f.cellOverrides = [] {
        return std::vector<fw::Override>{catalogLabelLanguageProvider.overrideWith(&buildCatalogLabelLanguage)};
    };
    return f;
}

} // namespace tavoro
