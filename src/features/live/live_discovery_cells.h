// The data of the live discovery view: the popular and theme rails of the playlist's market
// (resolved on a worker once per channel list and cached beside the catalogue), the profile's
// favourite channels, and up to 12 of those channels with a programme on air now. The recently
// watched channels are the home page's cell.
#pragma once

#include "core/discovery/live_brand_rails.h"
#include "core/home/continue_watching_cells.h"
#include "core/models/short_epg_listing.h"
#include "core/models/stream_item.h"
#include "framework/cells.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <optional>

namespace tavoro {

namespace livediscovery {
inline constexpr qsizetype kOnNowCandidates = 16;
inline constexpr qsizetype kOnNowLimit = 12;
inline constexpr qsizetype kFavoritesRailLimit = 15;
} // namespace livediscovery

struct LiveOnNowEntry {
    ShortEpgListing listing;
    StreamItem stream;
    bool operator==(const LiveOnNowEntry &o) const
    {
        return stream == o.stream && listing.title == o.listing.title && listing.start == o.listing.start
            && listing.end == o.listing.end && listing.startTimestamp == o.listing.startTimestamp
            && listing.stopTimestamp == o.listing.stopTimestamp;
    }
};

// What the worker gets: the list, the markets, and where the cached record lives (none: no cache).
struct LiveBrandRailsJob {
    QList<StreamItem> channels;
    QStringList markets;
    QString cachePath;
    QString buildKey;
};
// Reads the cached record when its key still fits, else resolves and rewrites it. Worker side.
LiveBrandRails loadOrResolveLiveBrandRails(const LiveBrandRailsJob &job);

// The programme on air at now: the first listing with a title whose start <= now < stop; a
// listing whose times cannot be read counts as on air when it is reached.
std::optional<ShortEpgListing> currentEpgListing(const QList<ShortEpgListing> &listings, const QDateTime &now);

// Favourites first, then popular channels, each stream id once, at most 16.
QList<StreamItem> liveOnNowCandidates(const QList<StreamItem> &favorites, const QList<StreamItem> &popular);

QCoro::Task<LiveBrandRails> buildLiveBrandRails(fw::Ref &ref);
inline const auto liveBrandRailsProvider = fw::FutureProvider<LiveBrandRails>(&buildLiveBrandRails, {.name = "liveBrandRailsProvider"});

inline const auto livePopularChannelsProvider = fw::FutureProvider<QList<StreamItem>>(
    [](fw::Ref &ref) -> QCoro::Task<QList<StreamItem>> { co_return (co_await ref.watchAsync(liveBrandRailsProvider)).popular; },
    {.name = "livePopularChannelsProvider", .autoDispose = true});

QCoro::Task<QList<StreamItem>> buildLiveDiscoveryFavorites(fw::Ref &ref);
inline const auto liveDiscoveryFavoritesProvider = fw::FutureProvider<QList<StreamItem>>(
    &buildLiveDiscoveryFavorites, {.name = "liveDiscoveryFavoritesProvider", .autoDispose = true});

QCoro::Task<QList<LiveOnNowEntry>> buildLiveOnNow(fw::Ref &ref);
inline const auto liveOnNowProvider =
    fw::FutureProvider<QList<LiveOnNowEntry>>(&buildLiveOnNow, {.name = "liveOnNowProvider", .autoDispose = true});

} // namespace tavoro
