/*
 * Checks the number of entries shown beside each category. Film counts come from one shard file
 * per category, counted by lines in a gate job, whereas channel counts are taken from the raw
 * channel list after hidden categories are removed. The last test covers the order in which the
 * categories themselves are listed.
 */
#include "catalog_state_fixture.h"

#include "core/arrangement/category_visibility.h"
#include "core/catalog_state/category_item_counts.h"
#include "core/catalog_store/playlist_catalog_cache.h"

using namespace tavoro;
using namespace tavoro::testing;

namespace {

class CategoryItemCountCells : public CatalogStateFixture {
protected:
    // Film counts are asked for by category id, so the list has to be cached before the count cell
    // is settled.
    void storeCategories(const QStringList &ids)
    {
        QList<Category> list;
        for (const QString &id : ids)
            list.append(Category{id, QStringLiteral("Cat ") + id, std::nullopt});
        runTask(cells->read(playlistCatalogCacheProvider)->saveCachedVodCategories(list, kCatalogProfile));
    }
    QString shard(const QString &id) { return store().categoryShardPath(kCatalogProfile, catalogkind::movies, id); }
};

TEST(CategoryShardCount, CountsEveryEntryWithOrWithoutAClosingLineFeed)
{
    TempDir dir;
    struct Case {
        const char *bytes;
        qint64 entries;
    };
    // A last entry without its line feed still counts: "{}\n{}" gives 2, just as "{}\n{}\n" does,
    // and an empty file gives 0.
    const Case cases[] = {{"", 0}, {"{}\n", 1}, {"{}\n{}\n", 2}, {"{}\n{}", 2}, {"{}", 1}};
    for (const Case &c : cases) {
        const QString path = dir.file(QStringLiteral("s.jsonl"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        EXPECT_EQ(countShardEntries(path), c.entries) << c.bytes;
    }
}

TEST_F(CategoryItemCountCells, FilmCategoriesAreCountedFromTheirShardFiles)
{
    // Four different ids with "10" given twice. No shard is written for "12", so it has no count.
    storeCategories({"10", "11", "12", "a b", "10"});
    CatalogStateFixture::writeLines(shard("10"), {"{}", "{}", "{}"}, false);
    CatalogStateFixture::writeLines(shard("11"), {});
    CatalogStateFixture::writeLines(shard("a b"), {"{}"});
    const CategoryItemCounts counts = settle(vodCategoryItemCountsProvider);
    EXPECT_EQ(counts.value("10"), 3);
    // value() also gives 0 for a missing key, so contains() is needed to tell an empty shard from
    // an absent one.
    ASSERT_TRUE(counts.contains("11"));
    EXPECT_EQ(counts.value("11"), 0);
    EXPECT_FALSE(counts.contains("12"));
    // An id that is not a safe file name has a shard file of its own; a repeated id counts once.
    EXPECT_EQ(counts.value("a b"), 1);
    EXPECT_EQ(counts.size(), 3);
    EXPECT_EQ(gateRuns(QStringLiteral("category_item_counts_movies")), 1);
}

TEST_F(CategoryItemCountCells, WithoutAProfileThereAreNoCountsAndNoJob)
{
    // The fixture has activated p1, so it has to be switched off before the cells are read.
    cells->read(activeProfileIdProvider.notifier()).deactivate(storage);
    EXPECT_TRUE(settle(vodCategoryItemCountsProvider).isEmpty());
    EXPECT_TRUE(settle(seriesCategoryItemCountsProvider).isEmpty());
    EXPECT_EQ(gateRuns(QStringLiteral("category_item_counts_movies")), 0);
}

TEST_F(CategoryItemCountCells, ChannelCountsComeFromTheVisibleRawChannels)
{
    // Channel 4 has no category and channel 5 is in the hidden one, which leaves two channels in
    // "1" and one in "2".
    writeRaw(catalogkind::live, {channelLine(1, "A", "1"), channelLine(2, "B", "1"), channelLine(3, "C", "2"),
                                 R"({"stream_id":4,"name":"D"})", channelLine(5, "E", "3")});
    cells->read(hiddenLiveCategoryIdsProvider.notifier()).setHidden({QStringLiteral("3")});
    const CategoryItemCounts counts = settle(liveCategoryItemCountsProvider);
    EXPECT_EQ(counts, (CategoryItemCounts{{"1", 2}, {"2", 1}}));
}

TEST_F(CategoryItemCountCells, CategoriesFollowTheSavedOrder)
{
    storeCategories({"1", "2", "3"});
    // The saved order names only two of the three categories; "2" is not in it and follows after
    // them.
    cells->read(vodCategoryOrderIdsProvider.notifier()).setOrder({"3", "1"});
    QStringList ids;
    for (const Category &c : settle(vodCategoriesProvider))
        ids.append(c.categoryId);
    EXPECT_EQ(ids, (QStringList{"3", "1", "2"}));
}

} // namespace
