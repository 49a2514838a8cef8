/*
 * Feeds the live discovery rails from the channel list, the playlist's markets and the programme
 * guides. The brand rails are gathered into a self-contained job, so the heavy resolving and the
 * cache file are handled on a worker without touching the cells. The popular list is a slice of
 * that result, and the on-now list builds on it: favourites and popular channels are merged, their
 * guides fetched, and those with a current programme kept.
 */
#include "live_discovery_cells.h"

#include "core/api/xtream_providers.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/profiles/active_profile.h"
#include "core/sports_data/sports_data_cells.h"
#include "core/updates/app_update_cells.h"
#include "framework/background_job.h"
#include "framework/caught.h"
#include "framework/clock.h"
#include "live_category_scope.h"
#include "live_channel_cells.h"
#include "short_epg_cells.h"

#include <QHash>
#include <QSet>

namespace tavoro {

LiveBrandRails loadOrResolveLiveBrandRails(const LiveBrandRailsJob &job)
{
    // An empty channel list, path or build key turns off both the read and the write, so the rails
    // are then resolved afresh.
    const bool cached = !job.cachePath.isEmpty() && !job.buildKey.isEmpty() && !job.channels.isEmpty();
    QString key;
    if (cached) {
        key = liveBrandRailsCacheKey(job.channels, job.buildKey, job.markets);
        if (auto rails = readLiveBrandRails(job.cachePath, key, job.channels))
            return std::move(*rails);
    }
    LiveBrandRails rails = resolveLiveBrandRails(job.channels, job.markets);
    if (cached)
        writeLiveBrandRails(job.cachePath, key, rails);
    return rails;
}

std::optional<ShortEpgListing> currentEpgListing(const QList<ShortEpgListing> &listings, const QDateTime &now)
{
    // The stop time is exclusive: with 19:00-20:00 followed by 20:00-21:00, a now of exactly 20:00
    // skips the first and returns the second. The order of the list decides when listings overlap.
    for (const ShortEpgListing &listing : listings) {
        if (listing.title.trimmed().isEmpty())
            continue;
        const auto start = shortEpgStart(listing);
        const auto stop = shortEpgEnd(listing);
        if (!start || !stop)
            return listing;
        if (now < *start)
            continue;
        if (now < *stop)
            return listing;
    }
    return std::nullopt;
}

QList<StreamItem> liveOnNowCandidates(const QList<StreamItem> &favorites, const QList<StreamItem> &popular)
{
    QList<StreamItem> out;
    QSet<qint64> seen;
    for (const QList<StreamItem> *list : {&favorites, &popular}) {
        for (const StreamItem &s : *list) {
            // Tested before each insert, so 10 favourites and 10 popular channels with 2 in common
            // give the 10 favourites and the first 6 new popular ones.
            if (out.size() == livediscovery::kOnNowCandidates)
                return out;
            if (!seen.contains(s.streamId)) {
                seen.insert(s.streamId);
                out.append(s);
            }
        }
    }
    return out;
}

QCoro::Task<LiveBrandRails> buildLiveBrandRails(fw::Ref &ref)
{
    const QList<StreamItem> channels = co_await ref.watchAsync(liveStreamsCatalogProvider);
    QStringList markets;
    try {
        markets = co_await ref.watchAsync(playlistMarketsProvider);
    } catch (const fw::BuildSuperseded &) {
        // A superseded build has to end here; the catch-all below would swallow the exception and
        // let it run on.
        throw;
    } catch (...) {
        // The rails don't depend on this succeeding: they are resolved with an empty market list.
        fw::logCaught("tavoro.live", "reading the playlist's markets");
    }
    LiveBrandRailsJob job{channels, markets, {}, {}};
    const std::optional<CatalogDiskStore> &store = ref.watch(catalogDiskStoreProvider);
    const QString profileId = ref.watch(activeProfileIdProvider).value_or(QString());
    if (store && !profileId.isEmpty()) {
        job.cachePath = store->derivedPath(profileId, QStringLiteral("live_brand_rails"));
        try {
            job.buildKey = appBuildKeyOf(co_await ref.watchAsync(appVersionProvider));
        } catch (const fw::BuildSuperseded &) {
            throw;
        } catch (...) {
            fw::logCaught("tavoro.live", "reading the version for the brand rails cache");
        }
    }
    co_return co_await fw::runInBackground(fw::WorkerPool::shared(), std::move(job), &loadOrResolveLiveBrandRails);
}

QCoro::Task<QList<StreamItem>> buildLiveDiscoveryFavorites(fw::Ref &ref)
{
    co_return co_await ref.watchAsync(liveStreamsForCategoryProvider(livecategory::favorites));
}

QCoro::Task<QList<LiveOnNowEntry>> buildLiveOnNow(fw::Ref &ref)
{
    const std::optional<Credential> credential = ref.watch(credentialProvider);
    // Leaves before the lists or any guide are watched, so an M3U playlist causes no guide
    // requests here.
    if (credential && credential->isM3u())
        co_return QList<LiveOnNowEntry>{};
    const QList<StreamItem> favorites = co_await ref.watchAsync(liveDiscoveryFavoritesProvider);
    const QList<StreamItem> popular = co_await ref.watchAsync(livePopularChannelsProvider);
    const QList<StreamItem> candidates = liveOnNowCandidates(favorites, popular);
    if (candidates.isEmpty())
        co_return QList<LiveOnNowEntry>{};
    // every guide is asked before any is awaited, so the queue runs them side by side
    for (const StreamItem &s : candidates)
        ref.watch(shortEpgForStreamProvider(s.streamId));
    QList<QList<ShortEpgListing>> guides;
    for (const StreamItem &s : candidates) {
        try {
            // One entry is appended per candidate, on failure too, because guides[i] is later
            // paired with candidates[i].
            guides.append(co_await ref.watchAsync(shortEpgForStreamProvider(s.streamId)));
        } catch (const fw::BuildSuperseded &) {
            throw;
        } catch (...) {
            // one channel's failed guide leaves the others on the rail
            guides.append(QList<ShortEpgListing>());
        }
    }
    const QDateTime now = fw::Clock::instance().now();
    QList<LiveOnNowEntry> out;
    // There are 16 candidates for 12 places, so up to four channels without a current programme
    // can drop out before the rail gets shorter.
    for (qsizetype i = 0; i < candidates.size() && out.size() < livediscovery::kOnNowLimit; ++i)
        if (const auto listing = currentEpgListing(guides[i], now))
            out.append({*listing, candidates[i]});
    co_return out;
}

} // namespace tavoro
