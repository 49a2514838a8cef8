#include "home_search_cells.h"

#include "core/prefs/catalog_preferences_notifier.h"
#include "core/search/home_search_service.h"

namespace tavoro {

SearchIndexConfig toSearchIndexConfig(const HomeSearchConfig &config)
{
    return {config.signature,           config.moviesIndexPath,          config.seriesIndexPath,      config.liveIndexPath,
            config.hiddenVodCategoryIds, config.hiddenSeriesCategoryIds, config.hiddenLiveCategoryIds};
}

QCoro::Task<std::optional<QString>> buildCatalogLabelLanguage(fw::Ref &ref)
{
    const QStringList preferred = ref.watch(catalogProfilePreferencesProvider).preferredLanguages;
    if (preferred.isEmpty())
        co_return std::nullopt;
    const std::optional<HomeSearchConfig> config = ref.watch(homeSearchServiceConfigProvider);
    if (!config)
        co_return std::nullopt;
    QCoro::Task<std::optional<QString>> asking = HomeSearchService::instance()->dominantLabelLanguage(toSearchIndexConfig(*config), preferred);
    co_return co_await std::move(asking);
}

QCoro::Task<QStringList> buildCatalogMarketRanking(fw::Ref &ref)
{
    const std::optional<HomeSearchConfig> config = ref.watch(homeSearchServiceConfigProvider);
    if (!config)
        co_return QStringList();
    QCoro::Task<QStringList> asking = HomeSearchService::instance()->marketRanking(toSearchIndexConfig(*config));
    co_return co_await std::move(asking);
}

} // namespace tavoro
