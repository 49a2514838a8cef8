/*
 * Decides whether categories that suddenly come back empty are believed. Settling a category
 * compares the answer with its stored shard and asks again when needed; finishing then accepts the
 * whole download or refuses it. Up to two emptied categories pass at once, while three are refused
 * and remembered in the store, so the next refresh can recognise them. The shards of a refresh go
 * to a stage first, which lets a refused download leave the stored catalog as it was.
 */
#include "core/playlist_refresh/emptied_category_guard.h"

#include "refresh_test_support.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tavoro {
namespace {

using Lines = EmptiedCategoryGuard::Lines;
using testing::driveOnFakeClock;

const QString kProfile = QStringLiteral("p1");

class GuardTest : public ::testing::Test {
protected:
    testing::TempDir dir;
    // Built from the folder's path, so the folder has to be declared first; it is then also
    // destroyed after the store.
    CatalogDiskStore store{dir.path()};
    fw::ScopedFakeClock clock;
    int reasked{0};

    // Writes one small JSON object per line: 2 gives num 0 and num 1, and 0 gives a shard that
    // exists but is empty, which the guard treats differently from a missing one.
    void storeShard(const QString &id, int lines)
    {
        Lines content;
        for (int i = 0; i < lines; ++i)
            content << QByteArray("{\"num\":") + QByteArray::number(i) + '}';
        store.writeCategoryShardLines(kProfile, catalogkind::movies, id, content);
    }

    // Counts how often the guard asks again and gives a fixed answer. The coroutine reads its
    // captures from the lambda object, so that object has to live until the task has finished.
    EmptiedCategoryGuard::Reask answering(Lines lines)
    {
        return [this, lines]() -> QCoro::Task<Lines> {
            ++reasked;
            co_return lines;
        };
    }

    // One refresh of the movies: each category answered empty unless named in `answered`; the
    // shards it writes are published when the download is accepted, as a refresh does.
    std::optional<EmptiedCategoriesDownload> refresh(const QStringList &ids, const QStringList &answered = {})
    {
        store.openShardStage(kProfile, catalogkind::movies);
        EmptiedCategoryGuard guard(store, catalogkind::movies, kProfile);
        for (const QString &id : ids) {
            const Lines lines = answered.contains(id) ? Lines{"{}"} : Lines{};
            // The second answer is empty as well, so a category missing from `answered` is
            // confirmed as empty and not refilled.
            driveOnFakeClock(guard.settle(id, lines, answering({})), *clock);
        }
        // A value means refusal. The stage is dropped then, and published otherwise, so it never
        // stays open for the next refresh.
        auto refused = guard.finish();
        if (refused)
            store.dropShardStage(kProfile, catalogkind::movies);
        else
            store.publishKind(kProfile, catalogkind::movies, nullptr, ids);
        return refused;
    }

    std::optional<qint64> shardSize(const QString &id) const
    {
        return store.categoryShardSize(kProfile, catalogkind::movies, id);
    }
};

TEST_F(GuardTest, TwoEmptiedCategoriesAreAcceptedAtOnce)
{
    storeShard("a", 2);
    storeShard("b", 3);
    storeShard("c", 1);
    EXPECT_FALSE(refresh({"a", "b", "c"}, {"c"}));
    // The category c has an answer and is not asked about again; only a and b are.
    EXPECT_EQ(reasked, 2);
    EXPECT_EQ(shardSize("a"), 0);
    EXPECT_EQ(shardSize("b"), 0);
    EXPECT_EQ(store.heldEmptiedCategories(kProfile, catalogkind::movies), HeldEmptiedCategories{});
}

TEST_F(GuardTest, ThreeAreRefusedOnceThenAcceptedWhenStillEmpty)
{
    for (const char *id : {"a", "b", "c", "d"})
        storeShard(id, 2);
    const auto refused = refresh({"a", "b", "c", "d"}, {"d"});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->text(), QStringLiteral("movies: 3 of 4 categories came back empty: keeping the stored catalog"));
    // The held entry pairs the emptied ids with the number of refusals so far, here the first.
    EXPECT_EQ(store.heldEmptiedCategories(kProfile, catalogkind::movies),
              (HeldEmptiedCategories{{"a", "b", "c"}, 1}));
    // The staged empty shards were dropped, so the two stored lines are still there.
    EXPECT_GT(*shardSize("a"), 0);

    // The same three are empty a second time, which confirms the refusal's list: they are
    // accepted, emptied on disk, and the held entry is cleared.
    EXPECT_FALSE(refresh({"a", "b", "c", "d"}, {"d"}));
    EXPECT_EQ(shardSize("a"), 0);
    EXPECT_EQ(store.heldEmptiedCategories(kProfile, catalogkind::movies), HeldEmptiedCategories{});
}

TEST_F(GuardTest, NewlyEmptiedOnesRefuseAgainUntilTheFourthRefusal)
{
    // Starts as if two refreshes had been refused for another category. None of a, b and c is on
    // that list, so they are refused as new and the count goes from 2 to 3.
    store.setHeldEmptiedCategories(kProfile, catalogkind::movies, {"x"}, 2);
    for (const char *id : {"a", "b", "c"})
        storeShard(id, 1);
    ASSERT_TRUE(refresh({"a", "b", "c"}));
    EXPECT_EQ(store.heldEmptiedCategories(kProfile, catalogkind::movies), (HeldEmptiedCategories{{"a", "b", "c"}, 3}));

    for (const char *id : {"d", "e", "f"})
        storeShard(id, 1);
    // These three are new as well, but three refusals have been counted, so the download is
    // accepted. Without that limit, a changing set of emptied categories could block the catalog
    // for good.
    EXPECT_FALSE(refresh({"d", "e", "f"}));
    EXPECT_EQ(shardSize("d"), 0);
}

TEST_F(GuardTest, EmptyShardNewCategoryAndReaskThatAnswers)
{
    storeShard("empty", 0);
    storeShard("full", 4);
    EmptiedCategoryGuard guard(store, catalogkind::movies, kProfile);
    // The stored shard was already empty, so an empty answer is nothing new: it is taken without
    // asking again, and the line the re-ask would have given is not used.
    const auto keptEmpty = driveOnFakeClock(guard.settle("empty", {}, answering({"{}"})), *clock);
    ASSERT_TRUE(keptEmpty);
    EXPECT_TRUE(keptEmpty->isEmpty());
    EXPECT_EQ(reasked, 0);

    // With no stored shard to compare with, the guard asks once more and then accepts the category
    // as empty.
    const auto fresh = driveOnFakeClock(guard.settle("new", {}, answering({})), *clock);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(reasked, 1);

    // Here the second answer has content and replaces the empty one, so the category does not
    // count as emptied. It is still the one category of the three that was filled before.
    const auto refilled = driveOnFakeClock(guard.settle("full", {}, answering({"{\"a\":1}"})), *clock);
    ASSERT_TRUE(refilled);
    EXPECT_EQ(*refilled, Lines{"{\"a\":1}"});
    EXPECT_EQ(guard.filledBefore(), 1);
    EXPECT_TRUE(guard.emptied().isEmpty());
}

TEST_F(GuardTest, AfterFifteenSecondsOfReasksFilledCategoriesArePutAsideDirectly)
{
    QStringList ids;
    for (int i = 0; i < 40; ++i) {
        ids << QString::number(i);
        storeShard(ids.last(), 1);
    }
    EmptiedCategoryGuard guard(store, catalogkind::movies, kProfile);
    const fw::Millis start = clock->monotonic();
    // No value from settle means the category was put aside for finish to judge.
    for (const QString &id : ids)
        EXPECT_FALSE(driveOnFakeClock(guard.settle(id, {}, answering({})), *clock));
    // 500 ms a re-ask: 30 re-asks use the 15 s budget
    EXPECT_EQ(reasked, 30);
    EXPECT_EQ(clock->monotonic() - start, 15s);
    // All 40 are put aside; the last ten, 40 - 30, without a second question, so they cost no
    // further time.
    EXPECT_EQ(guard.emptied().size(), 40);
}

} // namespace
} // namespace tavoro
