// The live channels every live view reads, keyed by a live category id (empty: no category):
// a category's canonical channel groups, the same after the profile's pins and hidden channels,
// the unsorted list of a category or favourites scope, and the sorted list the live screen shows.
// Every key is kept for the run and rebuilds when the catalogue, the preferences, the
// arrangement, the favourites or the sort mode change.
#pragma once

#include "core/catalog/live_channel_grouping.h"
#include "core/models/stream_item.h"
#include "framework/cells.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace tavoro {

// One provider category after the user's arrangement.
struct LiveCategoryChannels {
    QList<StreamItem> pinned; // in pin order
    QList<StreamItem> others; // in catalogue order
    // Representative's stream id -> every stream id of its group.
    QHash<qint64, QList<qint64>> pinnedGroups;

    // Only representatives of pinned groups answer true.
    bool isPinned(qint64 streamId) const { return pinnedGroups.contains(streamId); }
    bool operator==(const LiveCategoryChannels &) const = default;
};

// The raw live catalogue read once for the category lists, on a worker whenever it changes:
// each category's streams by position and what every channel name gives its key. A category's
// list then gathers its streams and looks their names up instead of reading them again.
struct LiveCatalogueIndex {
    QList<StreamItem> raw; // the catalogue read
    QHash<QString, QList<qsizetype>> byCategory;
    LiveChannelNameFactsIndex names;
};
LiveCatalogueIndex indexLiveCatalogue(const QList<StreamItem> &raw);

namespace livechannels {
inline constexpr qsizetype kFilterYieldEvery = 750;
// a category with at least this many streams is grouped on a worker
inline constexpr qsizetype kBackgroundGroupingFrom = 5000;
} // namespace livechannels

// The channels passing the test, in input order, yielding to the event loop every 750.
QCoro::Task<QList<StreamItem>> filterLiveStreamsCooperatively(QList<StreamItem> channels,
                                                              std::function<bool(const StreamItem &)> test);

// The raw channels whose id is in ids, read for the calling cell: the loaded raw catalogue
// without a dependency when there is one, else waiting for it (and then watching it).
QCoro::Task<QList<StreamItem>> liveStreamsWithIds(fw::Ref &ref, QSet<qint64> ids);

QCoro::Task<std::shared_ptr<const LiveCatalogueIndex>> buildLiveCatalogueIndex(fw::Ref &ref);
QCoro::Task<QList<CanonicalLiveChannel>> buildLiveCategoryCanonicalChannels(fw::Ref &ref, QString categoryId);
QCoro::Task<LiveCategoryChannels> buildLiveCategoryChannels(fw::Ref &ref, QString categoryId);
QCoro::Task<QList<StreamItem>> buildLiveStreamsForCategory(fw::Ref &ref, QString categoryId);
QCoro::Task<QList<StreamItem>> buildLiveStreams(fw::Ref &ref, QString categoryId);

// Empty (null) for an empty catalogue.
inline const auto liveCatalogueIndexProvider = fw::FutureProvider<std::shared_ptr<const LiveCatalogueIndex>>(
    &buildLiveCatalogueIndex, {.name = "liveCatalogueIndexProvider"});
inline const auto liveCategoryCanonicalChannelsProvider = fw::FutureProviderFamily<QList<CanonicalLiveChannel>, QString>(
    &buildLiveCategoryCanonicalChannels, {.name = "liveCategoryCanonicalChannelsProvider"});
inline const auto liveCategoryChannelsProvider = fw::FutureProviderFamily<LiveCategoryChannels, QString>(
    &buildLiveCategoryChannels, {.name = "liveCategoryChannelsProvider"});
// Unsorted: a category's pinned then other channels, a favourites scope in catalogue order, or
// (empty id or the catch-up page) the whole merged catalogue.
inline const auto liveStreamsForCategoryProvider = fw::FutureProviderFamily<QList<StreamItem>, QString>(
    &buildLiveStreamsForCategory, {.name = "liveStreamsForCategoryProvider"});
// What the live screen lists: a provider category with its other channels in the sort mode.
inline const auto liveStreamsProvider =
    fw::FutureProviderFamily<QList<StreamItem>, QString>(&buildLiveStreams, {.name = "liveStreamsProvider"});

} // namespace tavoro
