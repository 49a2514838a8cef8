#include "home_feature.h"

#include "core/home/home_search_cells.h"
#include "core/tmdb/enrichment_cells.h"
#include "core/updates/app_update_cells.h"
#include "framework/caught.h"
#include "shared/router/app_routes.h"

namespace tavoro {

namespace {

// The stored market ranking is keyed by the running build, which only this layer can read.
QCoro::Task<QStringList> buildStoredMarketRanking(fw::Ref &ref)
{
    std::optional<QString> buildKey;
    try {
        buildKey = appBuildKeyOf(co_await ref.watchAsync(appVersionProvider));
    } catch (const fw::BuildSuperseded &) {
        throw;
    } catch (...) {
        fw::logCaught("tavoro.home", "reading the version for the market ranking");
    }
    co_return co_await buildCatalogMarketRankingStored(ref, std::move(buildKey));
}

} // namespace

FeatureRegistration homeFeature()
{
    FeatureRegistration f;
    f.name = QStringLiteral("home");
    f.routes = {{.path = approutes::home, .page = QStringLiteral("Home/HomeScreen.qml"), .titleKey = QStringLiteral("navHome"),
                 .branch = 0}};
    // the films' label language comes from the search worker, where the catalogues are resident
    f.cellOverrides = [] {
        return std::vector<fw::Override>{catalogLabelLanguageProvider.overrideWith(&buildCatalogLabelLanguage),
                                         catalogMarketRankingProvider.overrideWith(&buildStoredMarketRanking)};
    };
    return f;
}

} // namespace tavoro
