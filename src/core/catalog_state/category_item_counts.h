// The active profile's category lists in its saved order, and how many entries each category
// holds, for the category pickers. Film and series counts count the lines of the category shard
// files on a worker (no catalogue list is loaded); channel counts come from the raw channel list.
#pragma once

#include "core/models/category.h"
#include "framework/cells.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace tavoro {

QCoro::Task<QList<Category>> buildVodCategories(fw::Ref &ref);
QCoro::Task<QList<Category>> buildSeriesCategories(fw::Ref &ref);
QCoro::Task<QList<Category>> buildLiveCategories(fw::Ref &ref);

// The provider's categories of a kind as the last refresh stored them, in the profile's saved
// order. Rebuilt when a refresh publishes the kind's categories.
inline const auto vodCategoriesProvider =
    fw::FutureProvider<QList<Category>>(&buildVodCategories, {.name = "vodCategoriesProvider"});
inline const auto seriesCategoriesProvider =
    fw::FutureProvider<QList<Category>>(&buildSeriesCategories, {.name = "seriesCategoriesProvider"});
inline const auto liveCategoriesProvider =
    fw::FutureProvider<QList<Category>>(&buildLiveCategories, {.name = "liveCategoriesProvider"});

using CategoryItemCounts = QHash<QString, qint64>;

QCoro::Task<CategoryItemCounts> buildVodCategoryItemCounts(fw::Ref &ref);
QCoro::Task<CategoryItemCounts> buildSeriesCategoryItemCounts(fw::Ref &ref);
QCoro::Task<CategoryItemCounts> buildLiveCategoryItemCounts(fw::Ref &ref);

// Category id -> entries; a category without a shard file (or without channels) is absent.
inline const auto vodCategoryItemCountsProvider =
    fw::FutureProvider<CategoryItemCounts>(&buildVodCategoryItemCounts, {.name = "vodCategoryItemCountsProvider"});
inline const auto seriesCategoryItemCountsProvider = fw::FutureProvider<CategoryItemCounts>(
    &buildSeriesCategoryItemCounts, {.name = "seriesCategoryItemCountsProvider"});
inline const auto liveCategoryItemCountsProvider =
    fw::FutureProvider<CategoryItemCounts>(&buildLiveCategoryItemCounts, {.name = "liveCategoryItemCountsProvider"});

// Path -> number of entries, for the paths whose file exists (worker body).
struct ShardCountJob {
    QStringList paths;
};
QHash<QString, qint64> _countShardLines(const ShardCountJob &job);
// Entries of one shard file: its lines, the last one counted also without a closing line feed.
qint64 countShardEntries(const QString &path);

// Category id -> count for the kind's categories ("movies" or "series"), read once from the
// profile's store; empty without a store or profile.
QCoro::Task<CategoryItemCounts> _shardCounts(fw::Ref &ref, QString kind, QList<Category> categories);

} // namespace tavoro
