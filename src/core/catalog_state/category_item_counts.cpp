/*
 * Builds the ordered category lists and the entry counts per category. The lists come from the
 * playlist cache and are put in the profile's saved order. Film and series counts await their
 * category list, turn each id into a shard path and have a gated job count the lines of those
 * files, then map the paths back to ids. Channel counts skip the files and tally the raw channel
 * list in memory.
 */
#include "category_item_counts.h"

#include "catalog_list_cells.h"
#include "profile_catalog.h"

#include "core/arrangement/category_visibility.h"
#include "core/catalog/category_order.h"
#include "core/catalog_store/catalog_compute_gate.h"
#include "core/catalog_store/catalog_publication.h"
#include "core/catalog_store/catalog_store_cells.h"
#include "core/profiles/active_profile.h"
#include "framework/build_guard.h"

#include <QFile>
#include <QFileInfo>

namespace tavoro {

namespace {

// The three kinds differ only in the order cell and in the cache call, which comes in as read. The
// watches stand before the co_await, so the dependencies are registered before the build suspends;
// the reference parameters are likewise used only up to that point.
template<typename Read>
QCoro::Task<QList<Category>> buildCategoryList(fw::Ref &ref, const QString &kind,
                                               const fw::NotifierProvider<CategoryOrderNotifier> &orderCell, Read read)
{
    watchCatalogCategories(ref, kind);
    const std::optional<QString> profileId = ref.watch(activeProfileIdProvider);
    const QStringList order = ref.watch(orderCell);
    // Held as a local shared pointer, so the cache object outlives the suspension below. It is
    // read, not watched: a rebuild comes from the categories, the profile id or the order.
    const std::shared_ptr<PlaylistCatalogCache> cache = ref.read(playlistCatalogCacheProvider);
    const QList<Category> stored = co_await read(*cache, profileId);
    co_return orderCategoriesByIds(stored, order);
}

} // namespace

QCoro::Task<QList<Category>> buildVodCategories(fw::Ref &ref)
{
    return buildCategoryList(ref, catalogkind::movies, vodCategoryOrderIdsProvider,
                             [](PlaylistCatalogCache &c, std::optional<QString> id) { return c.getCachedVodCategories(id); });
}

QCoro::Task<QList<Category>> buildSeriesCategories(fw::Ref &ref)
{
    return buildCategoryList(ref, catalogkind::series, seriesCategoryOrderIdsProvider,
                             [](PlaylistCatalogCache &c, std::optional<QString> id) { return c.getCachedSeriesCategories(id); });
}

QCoro::Task<QList<Category>> buildLiveCategories(fw::Ref &ref)
{
    return buildCategoryList(ref, catalogkind::live, liveCategoryOrderIdsProvider,
                             [](PlaylistCatalogCache &c, std::optional<QString> id) { return c.getCachedLiveCategories(id); });
}

qint64 countShardEntries(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
    // Reading in 64 KiB blocks keeps memory use flat however large the shard is.
    constexpr qint64 kBlock = 1 << 16;
    QByteArray block(kBlock, Qt::Uninitialized);
    qint64 lines = 0;
    // Starting as a line feed makes an empty file count 0. "a\nb" has one line feed and ends in
    // 'b', so it gives 1 + 1 = 2; "a\nb\n" ends in a line feed and gives 2 as well.
    char last = '\n';
    for (;;) {
        const qint64 n = file.read(block.data(), kBlock);
        // A failed read throws, so a partial count is never returned as if it were the total.
        if (n < 0)
            throw std::runtime_error("cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
        if (n == 0)
            break;
        lines += std::count(block.constData(), block.constData() + n, '\n');
        last = block.at(n - 1);
    }
    // A last entry without its line feed is an entry all the same.
    return last == '\n' ? lines : lines + 1;
}

QHash<QString, qint64> _countShardLines(const ShardCountJob &job)
{
    QHash<QString, qint64> out;
    for (const QString &path : job.paths) {
        // A missing file is skipped and leaves no key, while a file that exists but can't be
        // opened throws and ends the whole job without a result.
        if (!QFileInfo::exists(path))
            continue;
        out.insert(path, countShardEntries(path));
    }
    return out;
}

QCoro::Task<CategoryItemCounts> _shardCounts(fw::Ref &ref, QString kind, QList<Category> categories)
{
    const ProfileCatalog catalog = ref.read(profileCatalogProvider);
    if (!catalog.onDisk())
        co_return CategoryItemCounts{};
    QList<std::pair<QString, QString>> idPaths;
    // Category id to its index in idPaths, so a repeated id reuses its slot: ids 7, 9, 7 give two
    // pairs, with 7 still first and holding the path worked out last.
    QHash<QString, qsizetype> placed;
    for (const Category &c : std::as_const(categories)) {
        const QString path = catalog.store->categoryShardPath(*catalog.profileId, kind, c.categoryId);
        if (const auto at = placed.constFind(c.categoryId); at != placed.cend()) {
            idPaths[*at].second = path;
            continue;
        }
        placed.insert(c.categoryId, idPaths.size());
        idPaths.append({c.categoryId, path});
    }
    ShardCountJob job;
    for (const auto &[id, path] : std::as_const(idPaths))
        job.paths.append(path);
    // The job carries only path strings, so the worker touches neither ref nor the store. The kind
    // in the label keeps film and series counts apart.
    auto counting = gatedCatalogCompute(&_countShardLines, std::move(job), QStringLiteral("category_item_counts_") + kind);
    const QHash<QString, qint64> byPath = co_await std::move(counting);
    CategoryItemCounts counts;
    for (const auto &[id, path] : std::as_const(idPaths)) {
        // A path absent from the result had no file, so its category stays out of the counts; a
        // count of 0 means the file exists but is empty.
        if (const auto at = byPath.constFind(path); at != byPath.cend())
            counts.insert(id, *at);
    }
    co_return counts;
}

QCoro::Task<CategoryItemCounts> buildVodCategoryItemCounts(fw::Ref &ref)
{
    // Created before the first co_await, so that the check after it can tell whether this build is
    // still the current one.
    fw::BuildGuard guard(ref);
    QList<Category> categories = co_await ref.watchAsync(vodCategoriesProvider);
    // The list arriving rebuilds this cell; only the newest build counts.
    guard.check();
    co_return co_await _shardCounts(ref, catalogkind::movies, std::move(categories));
}

QCoro::Task<CategoryItemCounts> buildSeriesCategoryItemCounts(fw::Ref &ref)
{
    fw::BuildGuard guard(ref);
    QList<Category> categories = co_await ref.watchAsync(seriesCategoriesProvider);
    // The list arriving rebuilds this cell; only the newest build counts.
    guard.check();
    co_return co_await _shardCounts(ref, catalogkind::series, std::move(categories));
}

QCoro::Task<CategoryItemCounts> buildLiveCategoryItemCounts(fw::Ref &ref)
{
    // The raw list, not the merged one, so every stored variant of a channel counts, as the shard
    // lines do for the other kinds. ref isn't used after this await.
    const QList<StreamItem> channels = co_await ref.watchAsync(liveStreamsCatalogRawProvider);
    CategoryItemCounts counts;
    for (const StreamItem &channel : channels) {
        // Channels without a category are counted nowhere. operator[] starts a new id at 0, so an
        // id that appears here has at least 1.
        if (channel.categoryId)
            ++counts[*channel.categoryId];
    }
    co_return counts;
}

} // namespace tavoro
