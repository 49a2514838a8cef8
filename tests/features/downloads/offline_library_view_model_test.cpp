// The offline library's pages as their view model shows them: sections, series and seasons,
// selection with long press and back, the count the confirmation names, and what a tap opens.
#include "features/downloads/offline_library_view_model.h"

#include "offline_library_scene.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tavoro {
namespace {

// Reduces the view model's rows to "kind:id" strings, so that one list comparison checks the
// sections, the rows and their order together. Tests call settle() after a change that loads data,
// before they look at the rows.
class OfflineLibraryViewModelTest : public testing::OfflineLibraryScene {
protected:
    QStringList rowIds(const OfflineLibraryViewModel &vm)
    {
        QStringList out;
        for (const auto &r : vm.rows()->rows())
            out << r.kind + ":" + r.id;
        return out;
    }
    void settle(OfflineLibraryViewModel &vm)
    {
        testing::waitUntil([&] { return !vm.loading(); });
        // The condition never holds, so this wait runs its full 50 ms and gives updates that
        // follow the end of loading time to arrive.
        testing::waitUntil([] { return false; }, 50ms);
    }
};

TEST_F(OfflineLibraryViewModelTest, LibraryListsMoviesThenSeriesOfEveryProfile)
{
    fillDevice();
    OfflineLibraryViewModel vm(*cells);
    settle(vm);
    EXPECT_EQ(vm.title(), "Downloads");
    // Film 102 belongs to profile B and is listed although A is active. The four episodes of
    // "Dark" share one row, and the one without a season counts among them.
    EXPECT_EQ(rowIds(vm), (QStringList{"header:movies", "movie:vod_101", "movie:vod_102", "movie:vod_103", "header:series",
                                       "series:series_dark"}));
    EXPECT_EQ(vm.rows()->rows().last().subtitle, "4 episodes");
    EXPECT_TRUE(vm.canSelect());
}

TEST_F(OfflineLibraryViewModelTest, SeriesWithSeveralSeasonsListsSeasonsAndOpensThem)
{
    fillDevice();
    OfflineLibraryViewModel vm(*cells);
    vm.setPage("series");
    vm.setSeriesKey("dark");
    settle(vm);
    EXPECT_EQ(vm.title(), "Dark");
    // Episode 204 has no season number and gets the row "season_none", which stands after the
    // numbered seasons.
    EXPECT_EQ(rowIds(vm), (QStringList{"season:season_1", "season:season_2", "season:season_none"}));
    EXPECT_EQ(vm.rows()->rows().last().title, "Other episodes");
    QSignalSpy nav(&vm, &OfflineLibraryViewModel::navigate);
    // Opening a row emits navigate with a route and leaves the view model's own page unchanged.
    // The test therefore sets the page and season itself below.
    vm.activate("season_none");
    ASSERT_EQ(nav.count(), 1);
    EXPECT_EQ(nav.first().at(0).toString(), "/offline-library/series/dark/season/none");

    vm.setPage("season");
    vm.setSeasonText("1");
    settle(vm);
    EXPECT_EQ(vm.title(), "Season 1");
    QStringList titles;
    for (const auto &r : vm.rows()->rows())
        titles << r.title;
    EXPECT_EQ(titles, (QStringList{"E1 · Secrets", "E2 · Lies"}));
    // No episode has season 7. The page then shows its empty state and offers no selection, as
    // there would be nothing to pick.
    vm.setSeasonText("7");
    EXPECT_TRUE(vm.showsEmpty());
    EXPECT_FALSE(vm.canSelect());
}

TEST_F(OfflineLibraryViewModelTest, SelectionCountsDownloadsAndBackLeavesItFirst)
{
    fillDevice();
    OfflineLibraryViewModel vm(*cells);
    vm.setPage("series");
    vm.setSeriesKey("dark");
    settle(vm);
    // The long press starts the selection with the pressed row already in it. From then on
    // activate() switches a row in or out instead of opening it.
    vm.longPress("season_1");
    EXPECT_TRUE(vm.selecting());
    EXPECT_EQ(vm.selectedCount(), 1);
    vm.activate("season_2");
    EXPECT_EQ(vm.selectedCount(), 2);
    // Season 1 holds episodes 201 and 202 and season 2 holds 203: two rows, three records.
    EXPECT_EQ(vm.deleteCount(), 3) << "records, not rows";
    vm.activate("season_2");
    EXPECT_EQ(vm.selectedCount(), 1);
    vm.longPress("season_2");
    EXPECT_EQ(vm.selectedCount(), 1) << "a long press while selecting does nothing";
    // The result tells whether the step back was used up. The first call ends the selection and
    // returns true, the second finds none and returns false, which leaves the step to the page.
    EXPECT_TRUE(vm.back());
    EXPECT_FALSE(vm.selecting());
    EXPECT_FALSE(vm.back());
}

TEST_F(OfflineLibraryViewModelTest, DeletingTheSelectionRemovesFilesAndRecords)
{
    fillDevice();
    OfflineLibraryViewModel vm(*cells);
    settle(vm);
    vm.longPress("vod_102");
    vm.activate("series_dark");
    // One film and the four episodes behind the series row make five.
    EXPECT_EQ(vm.deleteCount(), 5);
    vm.deleteSelected();
    // Deleting runs on after the call returns, and the end of selection mode marks that it is
    // done.
    ASSERT_TRUE(testing::waitUntil([&] { return !vm.selecting(); }));
    settle(vm);
    // The series header goes with its last row.
    EXPECT_EQ(rowIds(vm), (QStringList{"header:movies", "movie:vod_101", "movie:vod_103"}));
    // Film 102 is stored under profile B, so the deletion has to reach the profile that owns the
    // record, not just the active one.
    EXPECT_FALSE(stored("B", "vod_102"));
    EXPECT_FALSE(QFileInfo::exists(root() + "/vod_102.ts"));
    EXPECT_FALSE(QFileInfo::exists(root() + "/ep_201.poster"));
}

TEST_F(OfflineLibraryViewModelTest, TappingADownloadOpensTheOfflinePlayerAtItsResumePoint)
{
    fillDevice();
    OfflineLibraryViewModel vm(*cells);
    settle(vm);
    QSignalSpy nav(&vm, &OfflineLibraryViewModel::navigate);
    vm.activate("vod_101");
    ASSERT_EQ(nav.count(), 1);
    // The route carries the stream id, the extension and the percent-encoded title. Only its
    // beginning is compared. The local file travels in the second signal argument, apart from the
    // route.
    EXPECT_TRUE(nav.first().at(0).toString().startsWith("/player/movie/101?ext=ts&title=The%20Long%20Voyage%20Home"));
    const QVariantMap extra = nav.first().at(1).toMap();
    EXPECT_TRUE(extra.value("offlinePlayback").toBool());
    EXPECT_EQ(extra.value("filePath").toString(), root() + "/vod_101.ts");
}

TEST_F(OfflineLibraryViewModelTest, TransfersShowUnderInProgressAndCancelWithoutAsking)
{
    activate("A");
    // With slow media 301 is still running while 302 waits, so both kinds of transfer row exist at
    // once.
    slowMedia();
    startDetached(notifier().startVodDownload(movie(301)));
    startDetached(notifier().startVodDownload(movie(302)));
    ASSERT_TRUE(waitForStatus("A", "vod_302", downloadstatus::queued));
    ASSERT_TRUE(waitForStatus("A", "vod_301", downloadstatus::downloading));
    OfflineLibraryViewModel vm(*cells);
    settle(vm);
    // Three rows are the header and the two transfers. They may reach the view model after loading
    // has ended.
    ASSERT_TRUE(testing::waitUntil([&] { return rowIds(vm).size() == 3; }));
    EXPECT_EQ(rowIds(vm), (QStringList{"header:inProgress", "transfer:vod_301", "transfer:vod_302"}));
    EXPECT_FALSE(vm.canSelect()) << "only in-flight movies: nothing to select";
    EXPECT_EQ(vm.rows()->rows().at(2).statusText, "Waiting, it will resume on its own");
    EXPECT_TRUE(vm.rows()->rows().at(1).statusText.startsWith("Downloading… "));
    // The waiting transfer is cancelled first, so that the end of the running one leaves nothing
    // to start in its place.
    vm.cancelTransfer("vod_302");
    vm.cancelTransfer("vod_301");
    ASSERT_TRUE(testing::waitUntil([&] { return rowIds(vm).isEmpty(); }));
    EXPECT_TRUE(vm.showsEmpty());
}

} // namespace
} // namespace tavoro
