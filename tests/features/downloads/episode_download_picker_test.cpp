// The episode download picker: names and sizes, the season it opens on, the summary and the
// season run, and what a row's action does for each state of its record.
#include "features/downloads/episode_download_picker_view_model.h"
#include "features/downloads/episode_download_texts.h"

#include "offline_library_scene.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using tavoro::testing::waitUntil;

namespace tavoro {
namespace {

// The show's name and the season and episode code are cut from the title, and what remains is the
// name. A title made of just those two parts yields an empty string, which the row title then
// replaces by "Ep. " and the number.
TEST(TvEpisodeName, KeepsOnlyWhatNamesTheEpisode)
{
    EXPECT_EQ(tvEpisodeName("Show S02E07 Pilot", "Show"), "Pilot");
    EXPECT_EQ(tvEpisodeName("Show S02E07", "Show"), "");
    Episode e;
    e.title = "Show S02E07 Pilot";
    // With no episodeNum set, the number is read from the code in the title, so S02E07 gives 7. A
    // set episodeNum wins over the title, as the 3 does below.
    EXPECT_EQ(episodeRowNumber(e, "Show"), 7);
    EXPECT_EQ(episodeRowTitle(e, "Show", 7), "Pilot");
    e.title = "Show S02E07";
    EXPECT_EQ(episodeRowTitle(e, "Show", 7), "Ep. 7");
    e.episodeNum = 3;
    EXPECT_EQ(episodeRowNumber(e, "Show"), 3);
}

TEST(FormatStorageGigabytes, OneDecimalInTheLocaleWithoutGrouping)
{
    const QLocale en(QLocale::English), fr(QLocale::French);
    // Sizes are divided by 10^9, not 2^30, and rounded to one decimal. 999950000 bytes are 0.99995
    // and round up to 1.0, while 49999999 bytes lie just under 0.05 and round down to 0.0. 1234.0
    // shows that no thousands separator is put in.
    const struct {
        qint64 bytes;
        const char *en;
    } cases[] = {{0, "0.0"}, {1500000000, "1.5"}, {999950000, "1.0"}, {49999999, "0.0"}, {12345678901, "12.3"}, {1234000000000, "1234.0"}};
    for (const auto &c : cases)
        EXPECT_EQ(formatStorageGigabytes(c.bytes, en), c.en) << c.bytes;
    EXPECT_EQ(formatStorageGigabytes(1500000000, fr), "1,5");
}

// Builds requests for one series and puts the view model on the scene's container, so the rows
// combine the request's episodes with the download records of the active profile. An episode with
// id 601 has the record key "ep_601", and the two must match for a row to show its record's state.
class EpisodeDownloadPickerTest : public testing::OfflineLibraryScene {
protected:
    static Episode episode(qint64 id, qint64 number, const QString &title, qint64 season)
    {
        Episode e;
        e.id = QString::number(id);
        e.episodeNum = number;
        e.title = title;
        e.containerExtension = "ts";
        e.season = season;
        return e;
    }
    // The series has three seasons: number 0 without episodes, season 1 with ids 601 to 605 and
    // season 2 with ids 701 to 703. Without an initial id the picker opens on the first season
    // that has episodes.
    EpisodeDownloadPickerRequest request(std::optional<qint64> initial = std::nullopt)
    {
        EpisodeDownloadPickerRequest r;
        r.info.series.seriesId = 500;
        r.info.series.name = "Dark";
        Season empty{.number = 0, .episodes = {}};
        Season one{.number = 1, .episodes = {}};
        // Both %1 marks are replaced by the same argument, so i = 3 gives "Dark S01E03 Part 3"
        // with id 603.
        for (int i = 1; i <= 5; ++i)
            one.episodes.push_back(episode(600 + i, i, QStringLiteral("Dark S01E0%1 Part %1").arg(i), 1));
        Season two{.number = 2, .episodes = {episode(701, 1, "Dark S02E01 Again", 2), episode(702, 2, "Dark S02E02 Twice", 2),
                                              episode(703, 3, "Dark S02E03 Third", 2)}};
        r.info.seasons = {empty, one, two};
        r.poster = panel.url("/poster.jpg").toString();
        r.initialEpisodeId = initial;
        return r;
    }
    QStringList states(const EpisodeDownloadPickerViewModel &vm)
    {
        QStringList out;
        for (const auto &r : vm.rows()->rows())
            out << r.state;
        return out;
    }
};

TEST_F(EpisodeDownloadPickerTest, OpensOnTheSeasonOfTheInitialEpisode)
{
    activate("A");
    EpisodeDownloadPickerViewModel vm(*cells);
    vm.setRequest(request(703));
    EXPECT_EQ(vm.seasonLabels(), (QStringList{"Season 1", "Season 2"})) << "empty seasons are left out";
    // The index counts the listed seasons, not the season numbers: season 0 is left out, so season
    // 2 stands at index 1.
    EXPECT_EQ(vm.seasonIndex(), 1);
    // Episode 703 is row 2, so the row before it is 1. For 701, at row 0, there is no earlier row
    // and the result is -1.
    EXPECT_EQ(vm.initialRow(), 1) << "the episode before it stands at the top";
    // This is the episode count of the longest season, season 1 with five, although the open
    // season has three.
    EXPECT_EQ(vm.largestSeason(), 5);
    EXPECT_EQ(vm.rows()->rows().size(), 3);
    EXPECT_EQ(vm.rows()->rows().first().title, "Again");
    EXPECT_EQ(vm.summary(), "0 of 3 downloaded");
    vm.setRequest(request(701));
    EXPECT_EQ(vm.initialRow(), -1);
    vm.setRequest(request());
    EXPECT_EQ(vm.seasonIndex(), 0);
}

TEST_F(EpisodeDownloadPickerTest, DownloadSeasonStartsTheStartableEpisodesInOrder)
{
    activate("A");
    // One finished and one failed record are written straight to the store. The notifier has to
    // reload before the view model is built, or it would not know of them.
    put("A", ep(602, "Dark", 1, 2, "Part 2", 10));
    auto failed = ep(604, "Dark", 1, 4, "Part 4", 11);
    failed.status = downloadstatus::failed;
    failed.error = "http_503";
    failed.localPath.reset();
    put("A", failed, false);
    notifier().reloadNow();
    EpisodeDownloadPickerViewModel vm(*cells);
    vm.setRequest(request());
    EXPECT_EQ(states(vm), (QStringList{"none", "completed", "none", "failed", "none"}));
    EXPECT_TRUE(vm.rows()->rows().at(3).statusWarns);
    EXPECT_TRUE(vm.rows()->rows().at(3).statusText.contains("503"));
    EXPECT_EQ(vm.summary(), "1 of 5 downloaded");
    EXPECT_TRUE(vm.canDownloadSeason());
    testing::runTask(vm.downloadSeasonTask(), 60s);
    // The requests are read once the notifier is idle, when no transfer can still add to them.
    ASSERT_TRUE(waitUntil([&] { return notifier().idle(); }, 30s));
    QStringList asked;
    for (const auto &r : panel.requests())
        if (r.path.startsWith("/series/"))
            asked << r.path.section('/', -1);
    // The finished 602 is not fetched again, the failed 604 is tried anew, and the order is that
    // of the rows. The exact comparison also rules out a second request for the same episode.
    EXPECT_EQ(asked, (QStringList{"601.ts", "603.ts", "604.ts", "605.ts"}));
    EXPECT_EQ(states(vm), (QStringList{"completed", "completed", "completed", "completed", "completed"}));
    EXPECT_FALSE(vm.canDownloadSeason());
    // The record must carry the series, season and episode numbers from the request, since the
    // offline library groups and names its rows by them.
    const auto r = stored("A", "ep_603");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->seriesId, 500);
    EXPECT_EQ(r->seasonNumber, 1);
    EXPECT_EQ(r->episodeNumber, 3);
    EXPECT_TRUE(vm.rows()->rows().at(2).statusText.startsWith("Downloaded · "));
}

TEST_F(EpisodeDownloadPickerTest, RowActionsCancelAQueuedEpisodeAndRemoveADownloadedOne)
{
    activate("A");
    // The slow transfer keeps 601 running long enough for 603 to be seen waiting behind it.
    slowMedia();
    EpisodeDownloadPickerViewModel vm(*cells);
    vm.setRequest(request());
    vm.primaryAction("601");
    ASSERT_TRUE(waitForStatus("A", "ep_601", downloadstatus::downloading));
    vm.primaryAction("603");
    // The same call has different effects by state: it starts an episode in state "none", cancels
    // a queued one and leaves a completed one alone.
    ASSERT_TRUE(waitUntil([&] { return states(vm) == QStringList{"downloading", "none", "queued", "none", "none"}; }))
        << states(vm).join(",").toStdString();
    EXPECT_EQ(vm.rows()->rows().at(2).statusText, "Queued");
    // Playback changes the text of a queued row, and the text follows at once, without a wait. The
    // flag is taken back before the test waits for 601 to finish.
    cells->read(playbackHoldsConnectionProvider.notifier()).set(true);
    EXPECT_EQ(vm.rows()->rows().at(2).statusText, "Paused: playback is using the connection");
    cells->read(playbackHoldsConnectionProvider.notifier()).set(false);
    vm.primaryAction("603");
    ASSERT_TRUE(waitUntil([&] { return states(vm).at(2) == "none"; }));
    ASSERT_TRUE(waitForStatus("A", "ep_601", downloadstatus::completed, 30s));
    ASSERT_TRUE(waitUntil([&] { return states(vm).at(0) == "completed"; }));
    vm.primaryAction("601");
    EXPECT_EQ(states(vm).at(0), "completed") << "a tap on a downloaded row does nothing";
    // Removal has its own call, apart from the row's primary action, and takes the file from the
    // disk as well as the record.
    vm.deleteEpisode("601");
    ASSERT_TRUE(waitUntil([&] { return states(vm).at(0) == "none"; }));
    EXPECT_FALSE(QFileInfo::exists(root() + "/ep_601.ts"));
}

} // namespace
} // namespace tavoro
