/*
 * Answers two questions through the shared home search service: the dominant label language and
 * the market ranking of the catalogue. Both need a search configuration and give an empty answer
 * without one. The ranking can also go through a disk cache, which is probed on a worker thread
 * before the service is asked and written after a miss.
 */
#include "home_search_cells.h"

#include "market_ranking_cache.h"

#include "core/catalog_store/catalog_store_cells.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "core/profiles/active_profile.h"
#include "core/search/home_search_service.h"
#include "framework/background_job.h"

#include <QRunnable>

namespace tavoro {

// Values are matched by position, so this order must follow the fields of SearchIndexConfig.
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
    // Without a build key the disk cache is neither probed nor written.
    co_return co_await buildCatalogMarketRankingStored(ref, std::nullopt);
}

QCoro::Task<QStringList> buildCatalogMarketRankingStored(fw::Ref &ref, std::optional<QString> buildKey)
{
    const std::optional<HomeSearchConfig> config = ref.watch(homeSearchServiceConfigProvider);
    if (!config)
        co_return QStringList();
    // Held by reference, so it is used only before the first co_await; `config` is a copy and
    // stays usable after it.
    const std::optional<CatalogDiskStore> &store = ref.watch(catalogDiskStoreProvider);
    const QString profileId = ref.watch(activeProfileIdProvider).value_or(QString());
    std::optional<MarketRankingCacheLocation> location;
    // If one of these is missing, `location` stays empty, which also skips the write at the end.
    if (buildKey && store && !profileId.isEmpty() && config->liveIndexPath) {
        MarketRankingCacheQuery query{*buildKey, *config->liveIndexPath, config->hiddenLiveCategoryIds,
                                      store->derivedPath(profileId, QStringLiteral("live_market_ranking"))};
        const MarketRankingCacheProbe probe =
            co_await fw::runInBackground(fw::WorkerPool::shared(), std::move(query), &probeMarketRankingCache);
        // Tests whether a ranking is present, not whether it has entries, so a stored empty list
        // is returned as it is.
        if (probe.stored)
            co_return *probe.stored;
        location = probe.location;
    }
    QCoro::Task<QStringList> asking = HomeSearchService::instance()->marketRanking(toSearchIndexConfig(*config));
    const QStringList ranking = co_await std::move(asking);
    // The job copies the location and the ranking because it may run after this coroutine has
    // ended.
    if (location) {
        // the cell does not wait for the write; a failed write only means computing it again
        fw::WorkerPool::shared().start(QRunnable::create([where = *location, ranking] { writeStoredMarketRanking(where, ranking); }));
    }
    co_return ranking;
}

} // namespace tavoro
