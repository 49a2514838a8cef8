#include "live_channel_cells.h"

#include "core/arrangement/live_channel_arrangement.h"
#include "core/arrangement/live_favorite_folders.h"
#include "core/catalog/catalog_sort.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/catalog_store/catalog_yield.h"
#include "core/history/favorites_notifier.h"
#include "core/prefs/appearance_preferences.h"
#include "core/prefs/catalog_preferences_notifier.h"
#include "live_category_scope.h"

#include "framework/background_job.h"
#include "framework/caught.h"
#include "framework/elements_at.h"
#include "framework/worker_pool.h"

namespace tavoro {

namespace {

QString normalizedKey(const QString &categoryId)
{
    const QString trimmed = categoryId.trimmed();
    return trimmed == livecategory::replay ? QString() : trimmed;
}

// What crosses to the grouping worker: the catalogue with the category's positions in it, or
// the catalogue and the category to pick from it (gathered there, so the event loop copies and
// tests no channel), and, when read already, the catalogue's index of name facts.
struct CategoryGroupingJob {
    QList<StreamItem> raw;
    std::optional<QList<qsizetype>> positions;
    QString categoryId; // without positions
    CatalogProfilePreferences prefs;
    std::shared_ptr<const LiveCatalogueIndex> index;
};

bool isInCategory(const StreamItem &s, const QString &id)
{
    return s.categoryId && *s.categoryId == id;
}

QList<qsizetype> positionsInCategory(const QList<StreamItem> &raw, const QString &id)
{
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < raw.size(); ++i)
        if (isInCategory(raw[i], id))
            positions.append(i);
    return positions;
}

QList<CanonicalLiveChannel> groupCategory(const CategoryGroupingJob &job)
{
    const QList<StreamItem> kept = fw::elementsAt(job.raw, job.positions ? *job.positions : positionsInCategory(job.raw, job.categoryId));
    return canonicalLiveChannels(kept, job.prefs, job.index ? &job.index->names : nullptr);
}

// Whether a category found while the catalogue's index is still being read waits for it: its
// grouping would work out its names' facts again beside the index doing the same for the whole
// catalogue, so waiting pays for a large category that is most of the catalogue.
bool awaitsCatalogueIndex(qsizetype categorySize, qsizetype catalogueSize)
{
    return categorySize >= livechannels::kBackgroundGroupingFrom && categorySize * 2 >= catalogueSize;
}

// A category picked out of the catalogue on a worker while the index is read: its positions,
// and its groups already unless it waits for the index.
struct CategoryPick {
    QList<qsizetype> positions;
    std::optional<QList<CanonicalLiveChannel>> groups;
};

CategoryPick pickCategory(const CategoryGroupingJob &job)
{
    CategoryPick pick{positionsInCategory(job.raw, job.categoryId), std::nullopt};
    if (!awaitsCatalogueIndex(pick.positions.size(), job.raw.size()))
        pick.groups = canonicalLiveChannels(fw::elementsAt(job.raw, pick.positions), job.prefs, nullptr);
    return pick;
}

bool indexes(const std::shared_ptr<const LiveCatalogueIndex> &index, const QList<StreamItem> &raw)
{
    return index && index->raw.constData() == raw.constData() && index->raw.size() == raw.size();
}

// The index being read, awaited without a dependency (the groups come out the same without
// it); none when its read fails, is cancelled or ends with another catalogue.
QCoro::Task<std::shared_ptr<const LiveCatalogueIndex>> awaitedCatalogueIndex(fw::Ref &ref, QList<StreamItem> raw)
{
    std::shared_ptr<const LiveCatalogueIndex> index;
    try {
        index = co_await ref.container().readAsync(liveCatalogueIndexProvider, &ref);
    } catch (const std::exception &) {
        fw::logCaught("tavoro.live", "reading the live catalogue's index for a category");
    }
    co_return indexes(index, raw) ? index : nullptr;
}

// What crosses to the arranging worker: a large category's groups and the profile's pins and
// hidden channels in it.
struct CategoryArrangingJob {
    QList<CanonicalLiveChannel> groups;
    QSet<qint64> hidden;
    QList<qint64> pins;
};

LiveCategoryChannels arrangeCategory(const CategoryArrangingJob &job)
{
    LiveCategoryChannels out;
    if (job.hidden.isEmpty() && job.pins.isEmpty()) {
        // nothing to drop or lift, as most categories: the groups' channels in their order
        out.others.reserve(job.groups.size());
        for (const CanonicalLiveChannel &g : job.groups)
            out.others.append(g.channel);
        return out;
    }
    QList<LiveChannelEntry<StreamItem>> entries;
    entries.reserve(job.groups.size());
    for (const CanonicalLiveChannel &g : job.groups)
        entries.append({g.channel, g.streamIds});
    auto [pinned, others] = arrangeLiveCategoryChannels(entries, job.hidden, job.pins);
    out.pinned.reserve(pinned.size());
    for (const auto &entry : pinned) {
        out.pinned.append(entry.channel);
        out.pinnedGroups.insert(entry.channel.streamId, entry.streamIds);
    }
    out.others.reserve(others.size());
    for (const auto &entry : others)
        out.others.append(entry.channel);
    return out;
}

// pinned then others, sharing others' list when nothing is pinned instead of copying every channel
QList<StreamItem> pinnedThen(const QList<StreamItem> &pinned, const QList<StreamItem> &others)
{
    return pinned.isEmpty() ? others : pinned + others;
}

} // namespace

QCoro::Task<QList<StreamItem>> filterLiveStreamsCooperatively(QList<StreamItem> channels,
                                                              std::function<bool(const StreamItem &)> test)
{
    QList<StreamItem> out;
    for (qsizetype i = 0; i < channels.size(); ++i) {
        if (i > 0 && i % livechannels::kFilterYieldEvery == 0)
            co_await yieldToEventLoop();
        if (test(channels[i]))
            out.append(channels[i]);
    }
    co_return out;
}

QCoro::Task<QList<StreamItem>> liveStreamsWithIds(fw::Ref &ref, QSet<qint64> ids)
{
    QList<StreamItem> raw;
    const fw::AsyncValue<QList<StreamItem>> &loaded = ref.read(liveStreamsCatalogRawProvider);
    if (!loaded.isLoading() && loaded.hasValue() && !loaded.value().isEmpty())
        raw = loaded.value();
    else
        raw = co_await ref.watchAsync(liveStreamsCatalogRawProvider);
    co_return co_await filterLiveStreamsCooperatively(std::move(raw), [ids](const StreamItem &s) { return ids.contains(s.streamId); });
}

LiveCatalogueIndex indexLiveCatalogue(const QList<StreamItem> &raw)
{
    LiveCatalogueIndex index;
    index.raw = raw;
    QStringList names;
    names.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i].categoryId)
            index.byCategory[*raw[i].categoryId].append(i);
        names.append(raw[i].name);
    }
    index.names = liveChannelNameFacts(names);
    return index;
}

QCoro::Task<std::shared_ptr<const LiveCatalogueIndex>> buildLiveCatalogueIndex(fw::Ref &ref)
{
    const QList<StreamItem> raw = co_await ref.watchAsync(liveStreamsCatalogRawProvider);
    if (raw.isEmpty())
        co_return std::shared_ptr<const LiveCatalogueIndex>();
    LiveCatalogueIndex index = co_await fw::runInBackground(fw::WorkerPool::shared(), raw, &indexLiveCatalogue);
    co_return std::make_shared<const LiveCatalogueIndex>(std::move(index));
}

QCoro::Task<QList<CanonicalLiveChannel>> buildLiveCategoryCanonicalChannels(fw::Ref &ref, QString categoryId)
{
    const CatalogProfilePreferences prefs = ref.watch(catalogProfilePreferencesProvider);
    const QList<StreamItem> raw = co_await ref.watchAsync(liveStreamsCatalogRawProvider);
    if (raw.isEmpty())
        co_return {};
    const QString id = categoryId.trimmed();
    // the catalogue's index when it has been read for this catalogue already; read without a
    // dependency, as the groups come out the same without it
    const auto &indexed = ref.read(liveCatalogueIndexProvider);
    std::shared_ptr<const LiveCatalogueIndex> index = indexed.hasValue() ? indexed.value() : nullptr;
    if (!indexes(index, raw))
        index.reset();
    if (!index && indexed.isLoading() && !prefs.showRawIptvSources && raw.size() >= livechannels::kBackgroundGroupingFrom) {
        // the index is on its way (as when the screen opens on a category): the category is
        // picked out on a worker and, when it is most of the catalogue, grouped once it is there
        CategoryPick pick = co_await fw::runInBackground(fw::WorkerPool::shared(), CategoryGroupingJob{raw, std::nullopt, id, prefs, nullptr},
                                                         &pickCategory, fw::JobOptions{.priority = 1});
        if (pick.groups)
            co_return std::move(*pick.groups);
        index = co_await awaitedCatalogueIndex(ref, raw);
        co_return co_await fw::runInBackground(fw::WorkerPool::shared(),
                                               CategoryGroupingJob{raw, std::move(pick.positions), {}, prefs, std::move(index)},
                                               &groupCategory, fw::JobOptions{.priority = 1});
    }
    QList<StreamItem> kept;
    if (index) {
        QList<qsizetype> positions = index->byCategory.value(id);
        if (!prefs.showRawIptvSources && positions.size() >= livechannels::kBackgroundGroupingFrom) {
            // a large category is gathered and grouped on a worker while the window makes its view
            co_return co_await fw::runInBackground(fw::WorkerPool::shared(),
                                                   CategoryGroupingJob{raw, std::move(positions), {}, prefs, std::move(index)},
                                                   &groupCategory, fw::JobOptions{.priority = 1});
        }
        kept = fw::elementsAt(raw, positions);
    } else if (!prefs.showRawIptvSources && raw.size() >= livechannels::kBackgroundGroupingFrom) {
        // without the index a large catalogue is searched for the category on a worker as well,
        // and the category grouped there
        co_return co_await fw::runInBackground(fw::WorkerPool::shared(), CategoryGroupingJob{raw, std::nullopt, id, prefs, nullptr},
                                               &groupCategory, fw::JobOptions{.priority = 1});
    } else {
        kept = co_await filterLiveStreamsCooperatively(raw, [id](const StreamItem &s) { return isInCategory(s, id); });
    }
    if (!prefs.showRawIptvSources)
        co_return canonicalLiveChannels(kept, prefs, index ? &index->names : nullptr);
    QList<CanonicalLiveChannel> own;
    own.reserve(kept.size());
    for (const StreamItem &s : kept)
        own.append({s, {s.streamId}});
    co_return own;
}

QCoro::Task<LiveCategoryChannels> buildLiveCategoryChannels(fw::Ref &ref, QString categoryId)
{
    const QString id = categoryId.trimmed();
    const LiveChannelArrangement arrangement = ref.watch(liveChannelArrangementProvider);
    const QList<CanonicalLiveChannel> groups = co_await ref.watchAsync(liveCategoryCanonicalChannelsProvider(id));
    CategoryArrangingJob job{groups, arrangement.hiddenIn(id), arrangement.pinnedIn(id)};
    if (groups.size() >= livechannels::kBackgroundGroupingFrom) {
        // a large category's channels are copied out of their groups on a worker
        co_return co_await fw::runInBackground(fw::WorkerPool::shared(), std::move(job), &arrangeCategory,
                                               fw::JobOptions{.priority = 1});
    }
    co_return arrangeCategory(job);
}

QCoro::Task<QList<StreamItem>> buildLiveStreamsForCategory(fw::Ref &ref, QString categoryId)
{
    const CatalogProfilePreferences prefs = ref.watch(catalogProfilePreferencesProvider);
    const QString id = normalizedKey(categoryId);
    if (LiveFavoriteScope::isFavorites(id)) {
        const std::optional<QString> folder = LiveFavoriteScope::folderIdOf(id);
        const bool root = LiveFavoriteScope::isRoot(id);
        LiveFavoriteFolders folders;
        if (folder || root)
            folders = ref.watch(liveFavoriteFoldersProvider);
        QSet<qint64> wanted;
        for (qint64 streamId : FavoritesNotifier::idsWithPrefix(ref.watch(favoritesProvider), FavoritesNotifier::favoriteTypePrefix(QStringLiteral("live")))) {
            const std::optional<QString> assigned = (folder || root) ? folders.folderIdOfStream(streamId) : std::nullopt;
            if ((folder && assigned != folder) || (root && assigned))
                continue;
            wanted.insert(streamId);
        }
        if (wanted.isEmpty())
            co_return {};
        QList<StreamItem> channels = co_await liveStreamsWithIds(ref, std::move(wanted));
        co_return prefs.showRawIptvSources ? channels : canonicalLiveStreams(channels, prefs);
    }
    if (id.isEmpty())
        co_return co_await ref.watchAsync(liveStreamsCatalogProvider);
    const LiveCategoryChannels channels = co_await ref.watchAsync(liveCategoryChannelsProvider(id));
    co_return pinnedThen(channels.pinned, channels.others);
}

QCoro::Task<QList<StreamItem>> buildLiveStreams(fw::Ref &ref, QString categoryId)
{
    if (!isLiveSortableCategory(categoryId))
        co_return co_await ref.watchAsync(liveStreamsForCategoryProvider(categoryId));
    const CatalogSortMode mode = ref.watch(liveSortModeProvider);
    const LiveCategoryChannels channels = co_await ref.watchAsync(liveCategoryChannelsProvider(categoryId.trimmed()));
    const QList<StreamItem> sorted = co_await sortCatalog(
        channels.others, mode,
        [](const StreamItem &s) { return s.added ? std::optional<QString>(QString::number(*s.added)) : std::nullopt; },
        [](const StreamItem &s) { return s.name; }, [](const StreamItem &) { return std::optional<double>(); });
    co_return pinnedThen(channels.pinned, sorted);
}

} // namespace tavoro
