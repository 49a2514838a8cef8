/*
 * Checks what the movie and series variant index providers yield when the index file is absent,
 * well formed, partly unusable or of the wrong types. The tests write JSON lines straight to the
 * path the store gives, settle the provider and look groups up by member id. An empty optional
 * stands for no usable index, which differs from an index lacking an entry for some id.
 */
#include "catalog_state_fixture.h"

#include "core/catalog_state/source_variant_index.h"
#include "core/catalog_store/catalog_publication.h"

using namespace tavoro;
using namespace tavoro::testing;

namespace {

using SourceVariantIndexCells = CatalogStateFixture;

TEST_F(SourceVariantIndexCells, WithoutAnIndexFileTheCellIsNothingNotAnEmptyMap)
{
    EXPECT_FALSE(settle(movieSourceVariantIndexProvider));
    EXPECT_FALSE(settle(seriesSourceVariantIndexProvider));
}

TEST_F(SourceVariantIndexCells, GroupsOfTwoOrMoreMapEveryMemberToTheGroup)
{
    // Id 1 is alone in its group and gets no entry. The bare 7 costs just itself, so 2 and 3 stay
    // grouped, and the last two lines must not spoil the lines before them.
    writeLines(store().variantIndexPath(kCatalogProfile, catalogkind::movies),
               {R"({"v":[{"id":1,"n":"Heat","x":"mkv"}]})",
                R"({"v":[{"id":2,"n":"Dune","x":"mp4"},7,{"id":3,"n":"FR - Dune","x":null}]})", "not json",
                R"({"v":"x"})"});
    const auto index = settle(movieSourceVariantIndexProvider);
    ASSERT_TRUE(index);
    EXPECT_FALSE(index->contains(1));
    EXPECT_EQ(sourceVariantIds(*index, 2), (QList<qint64>{2, 3}));
    EXPECT_EQ(sourceVariantIds(*index, 3), (QList<qint64>{2, 3}));
    const QList<CatalogVariant> dune{{2, "Dune", "mp4"}, {3, "FR - Dune", std::nullopt}};
    EXPECT_EQ(index->group(2), dune);
    EXPECT_EQ(index->group(3), dune);
}

TEST_F(SourceVariantIndexCells, ReadAgainWhenARefreshPublishesTheKind)
{
    auto keep = cells->listen(movieSourceVariantIndexProvider, [](const auto &) {});
    EXPECT_FALSE(settle(movieSourceVariantIndexProvider));
    writeLines(store().variantIndexPath(kCatalogProfile, catalogkind::movies),
               {R"({"v":[{"id":2,"n":"Dune"},{"id":3,"n":"Dune 4K"}]})"});
    // The file exists by now, but publishing series must not reload the movie cell. The predicate
    // cannot hold, so the wait spends its full 50 ms giving a wrong reload time to show.
    cells->read(catalogPublicationProvider.notifier()).published({catalogkind::series});
    waitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_FALSE(settle(movieSourceVariantIndexProvider));
    cells->read(catalogPublicationProvider.notifier()).published({catalogkind::movies}, {catalogkind::movies});
    EXPECT_TRUE(waitUntil([&] {
        const auto *v = cells->read(movieSourceVariantIndexProvider).valueOrNull();
        return v && v->has_value();
    }));
}

TEST_F(SourceVariantIndexCells, AnIdOfAnotherTypeMakesTheWholeIndexNothing)
{
    // Unlike the stray 7 above, a string id rejects the whole file, although id 3 is well formed.
    writeLines(store().variantIndexPath(kCatalogProfile, catalogkind::series),
               {R"({"v":[{"id":"2","n":"Dune"},{"id":3,"n":"Dune"}]})"});
    EXPECT_FALSE(settle(seriesSourceVariantIndexProvider));
}

} // namespace
