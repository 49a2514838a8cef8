// The player's live channel tray: the chips with their counts, the category it opens on (the
// live page's when it holds the playing channel, else the channel's own unless hidden, else
// all), a choice that no later delivery overrides, and the location of a chosen channel.
#include "core/arrangement/category_visibility.h"
#include "core/arrangement/live_favorite_folders.h"
#include "core/arrangement/selected_live_category.h"
#include "core/catalog_state/category_item_counts.h"
#include "core/history/favorites_notifier.h"
#include "features/live/live_channel_tray_model.h"
#include "live_test_support.h"

#include <gtest/gtest.h>

#include <QUrl>

namespace tavoro::testing {
namespace {

// The tray is built by each test and not by SetUp(), so a test can first set the hidden categories
// or the live page's category and the tray meets them at its start.
class LiveChannelTray : public LiveCellsFixture {
protected:
    void SetUp() override
    {
        LiveCellsFixture::SetUp();
        // Three channels are in "fr", two in "sport" and one in "secret", so each category can be
        // told by its row count alone and the whole list has six.
        QList<StreamItem> raw{liveChannel(1, "France 2", "fr"), liveChannel(2, "TF1", "fr"), liveChannel(3, "Arte", "fr"),
                              liveChannel(10, "Eurosport 1", "sport"), liveChannel(11, "beIN 1", "sport"),
                              liveChannel(20, "Hidden One", "secret")};
        makeContainer(raw, [] {
            std::vector<fw::Override> o;
            // The category with the id " " has no channel; it is there to show that a blank id
            // gets no chip.
            o.push_back(liveCategoriesProvider.overrideWithValue({Category{"fr", "France", {}}, Category{"sport", "Sport", {}},
                                                                  Category{"secret", "Secret", {}}, Category{" ", "Blank", {}}}));
            return o;
        }());
    }
    void TearDown() override
    {
        // The tray is built on *container, so it is destroyed before the base class tears down.
        // Left to the fixture's destructor, it would outlive that step.
        tray.reset();
        LiveCellsFixture::TearDown();
    }
    // Waits for the category and its row count together, because the list arrives after the tray
    // is built; checking the category alone could pass while the rows still belong to an earlier
    // state.
    bool shows(const QString &category, int rows)
    {
        return waitUntil([&] { return tray->shownCategoryId() == category && tray->channelRows().size() == rows; });
    }
    int countOf(const QString &id) const
    {
        for (const auto &chip : tray->chipRows())
            if (chip.id == id)
                return chip.count;
        // A missing chip gives -2, so it cannot be mistaken for a chip that is present and counts
        // 0.
        return -2;
    }
    std::unique_ptr<LiveChannelTrayModel> tray;
};

TEST(LiveTrayCounts, FavouritesCountForTheirFolderAndTheFavouritesChip)
{
    const QList<StreamItem> channels{liveChannel(1, "A", "x"), liveChannel(2, "B", "x"), liveChannel(3, "C", "y")};
    LiveFavoriteFolders folders;
    folders.folders = {LiveFavoriteFolder{"f1", "Kids"}};
    folders.assignments = {{2, "f1"}};
    // The favourites are keys of type and id. "movie_3" shares its number with channel 3, yet the
    // favourites count must be 2: the type part has to match as well.
    const auto counts = liveTrayCounts(channels, {"live_1", "live_2", "movie_3"}, folders);
    EXPECT_EQ(counts.all, 3);
    EXPECT_EQ(counts.favorites, 2);
    EXPECT_EQ(counts.byFolder.value("f1"), 1) << "a favourite in no folder counts only for the favourites chip";
    EXPECT_EQ(counts.byCategory.value("x"), 2);
    EXPECT_EQ(counts.byCategory.value("y"), 1);
}

TEST_F(LiveChannelTray, OpensOnThePlayingChannelsCategoryWithCountedChips)
{
    container->read(hiddenLiveCategoryIdsProvider.notifier()).setHidden({"secret"});
    tray = std::make_unique<LiveChannelTrayModel>(*container);
    // Channel 11 is in "sport", whose rows are 10 and 11; hence two rows and the current index 1.
    tray->setCurrentStreamId(11);
    // no category on the live page: the rules follow the playing channel once the list is there
    ASSERT_TRUE(shows("sport", 2));
    EXPECT_TRUE(tray->settled());
    EXPECT_EQ(tray->currentIndex(), 1);
    EXPECT_EQ(tray->mode(), "grid");
    QStringList ids;
    for (const auto &chip : tray->chipRows())
        ids << chip.id;
    EXPECT_EQ(ids, (QStringList{"", "__favorites__", "fr", "sport"})) << "hidden and blank categories have no chip";
    // The chip for all channels has the id "" and counts six, with the channel of the hidden
    // category among them. The count is waited for, as it may come after the rows.
    ASSERT_TRUE(waitUntil([&] { return countOf("") == 6; }));
    EXPECT_EQ(countOf("fr"), 3);
    EXPECT_EQ(countOf("__favorites__"), 0) << "no favourites: the chip stays, with 0";
    // Position 3 in the chip list just checked is "sport": the two fixed chips and "fr" come
    // before it.
    EXPECT_EQ(tray->selectedChip(), 3);

    // Row 0 of "sport" is channel 10. The location is parsed and only its path compared, so a
    // query behind it does not matter.
    const QUrl location(tray->locationFor(0));
    EXPECT_EQ(location.path(), "/player/live/10");
}

TEST_F(LiveChannelTray, KeepsTheLivePagesCategoryWhenItHoldsThePlayingChannel)
{
    container->read(selectedLiveCategoryProvider.notifier()).select(QStringLiteral("fr"));
    tray = std::make_unique<LiveChannelTrayModel>(*container);
    // Channel 2 is the second of the three "fr" rows, hence index 1 below.
    tray->setCurrentStreamId(2);
    ASSERT_TRUE(shows("fr", 3));
    EXPECT_EQ(tray->currentIndex(), 1);
}

TEST_F(LiveChannelTray, HiddenCategoryOrReplayScopeFallsBackAndAChoiceHolds)
{
    container->read(hiddenLiveCategoryIdsProvider.notifier()).setHidden({"secret"});
    // "__replay__" is none of the categories delivered by the fixture, so the tray cannot open on
    // it and goes on to the playing channel's own category, "secret", which is hidden too.
    container->read(selectedLiveCategoryProvider.notifier()).select(QStringLiteral("__replay__"));
    tray = std::make_unique<LiveChannelTrayModel>(*container);
    tray->setCurrentStreamId(20);
    ASSERT_TRUE(shows("", 6)) << "the playing channel's category is hidden: all channels";

    tray->chooseCategory("sport");
    ASSERT_TRUE(shows("sport", 2));
    // The playing channel 20 is not among the rows of "sport", so no row is current and the index
    // is -1.
    EXPECT_EQ(tray->currentIndex(), -1);
    tray->chooseCategory("");
    EXPECT_TRUE(shows("", 6));
    tray->setMode("guide");
    EXPECT_EQ(tray->mode(), "guide");
    // An unknown mode is ignored and leaves the last valid one in place; it does not reset the
    // tray to "grid".
    tray->setMode("timeline");
    EXPECT_EQ(tray->mode(), "guide") << "only the two modes";
}

} // namespace
} // namespace tavoro::testing
