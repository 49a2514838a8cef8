// The library's cells over a real store: completed downloads of every profile whose file exists,
// the active profile's episodes on their way, and deleting a set of downloads.
#include "core/offline/offline_library_data.h"

#include "offline_downloads_fixture.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tavoro {
namespace {

// Each test puts downloads into the fixture's storage, then reads the library through the
// providers in cells, the way the app would. Finished downloads are seeded by writing a file and
// its record directly; running ones go through notifier() after a profile is activated. Later
// classes set the flag that says playback holds a connection and check whether the transfer pauses
// or carries on. Tests that leave a transfer unfinished cancel it before they end.
class OfflineLibraryCells : public testing::OfflineDownloadsFixture {
protected:
    // Stores a completed record under the profile and returns it. With withFile false the record
    // still has a localPath, but nothing exists there.
    OfflineDownloadRecord completedFile(const QString &profile, const QString &kind, qint64 id, qint64 at, bool withFile = true)
    {
        OfflineDownloadRecord r;
        r.contentKind = kind;
        r.streamId = id;
        // No seriesName is set, so an episode can find its show only through this title: "Show -
        // S01E4" has to end up under the key "show".
        r.title = kind == downloadkind::vod ? QStringLiteral("Movie %1").arg(id) : QStringLiteral("Show - S01E%1").arg(id);
        r.status = downloadstatus::completed;
        r.ext = "ts";
        r.localPath = root() + "/" + r.innerKey() + ".ts";
        r.updatedAtMs = at;
        // The QFile closes at the end of this block, so the byte is on disk before the record that
        // points to it is stored.
        if (withFile) {
            QDir().mkpath(root());
            QFile f(*r.localPath);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("G");
        }
        OfflineDownloadRepository(storage).put(profile, r.innerKey(), r);
        return r;
    }
    // Waits for the device's records to load before reading the library built on them. If the
    // provider has no value, the result is an empty library.
    OfflineLibrary library()
    {
        testing::runTask(cells->readAsync(deviceDownloadsProvider).then([](const OfflineRecords &) {}));
        return cells->read(offlineLibraryProvider).valueOr({});
    }
};

TEST_F(OfflineLibraryCells, ListsEveryProfilesCompletedFilesThatExist)
{
    completedFile("A", downloadkind::vod, 1, 10);
    completedFile("B", downloadkind::vod, 2, 20);
    completedFile("B", downloadkind::vod, 3, 30, false);
    completedFile("B", downloadkind::seriesEpisode, 4, 5);
    const OfflineLibrary lib = library();
    QStringList ids;
    for (const auto &e : lib)
        ids << e.id();
    // The ids follow updatedAtMs from newest to oldest: 20, 10, 5. Movie 3 has 30 and would come
    // first, but its file was never written.
    EXPECT_EQ(ids, (QStringList{"vod_2", "vod_1", "series_show"}));
    EXPECT_TRUE(cells->read(deviceHasDownloadsProvider));
}

TEST_F(OfflineLibraryCells, QueuedEpisodesOfTheActiveProfileShowTheirSeries)
{
    // This episode names its show only in its title, while the one started below carries
    // seriesName "Show". Both must meet in one entry.
    completedFile("A", downloadkind::seriesEpisode, 4, 5);
    activate("A");
    // Slowed media keeps the transfer in flight while the checks below run.
    slowMedia();
    startDetached(notifier().startSeriesEpisodeDownload(
        {.streamId = 5, .episodeNumber = 5, .episodeTitle = "S01E05", .ext = "ts", .seasonNumber = 1, .seriesId = 1, .seriesName = "Show"}));
    startDetached(notifier().startVodDownload(movie(6)));
    ASSERT_TRUE(waitForStatus("A", "ep_5", downloadstatus::downloading));
    const OfflineLibrary lib = library();
    ASSERT_EQ(lib.size(), 1) << "in-flight movies are not library entries";
    // The two episodes are the finished ep_4 and the running ep_5. The in-flight list also has two
    // items, but those are ep_5 and vod_6.
    EXPECT_EQ(lib[0].series()->episodes.size(), 2);
    EXPECT_EQ(cells->read(offlineInFlightDownloadsProvider).size(), 2);
    const auto series = cells->read(offlineLibrarySeriesProvider(QStringLiteral("show")));
    // Two layers are checked: the provider must have a value, and that value must hold a series
    // for the key.
    ASSERT_TRUE(series.valueOrNull() && *series.valueOrNull());
    // The entry's records mix a finished file with a running transfer, so this one call has to
    // stop ep_5 as well as delete ep_4.
    testing::runTask(deleteDeviceDownloads(*cells, offlineLibraryEntryRecords(lib[0])));
    testing::waitUntil([&] { return notifier().runningTransfers() == 0 && !stored("A", "ep_5"); });
    EXPECT_FALSE(stored("A", "ep_5"));
    EXPECT_FALSE(stored("A", "ep_4"));
    EXPECT_FALSE(QFileInfo::exists(root() + "/ep_4.ts"));
    // The movie was not part of the deleted entry, so its download is still there and has to be
    // ended here.
    testing::runTask(notifier().cancelDownload("vod_6"));
}

TEST_F(OfflineLibraryCells, DeletingACompletedDownloadRemovesItFromEveryProfile)
{
    // Both profiles' records point to the same vod_1.ts. Only A's record is passed to the delete,
    // yet B's must go too, or it would name a file that is gone.
    const auto a = completedFile("A", downloadkind::vod, 1, 10);
    completedFile("B", downloadkind::vod, 1, 11);
    activate("A");
    testing::runTask(deleteDeviceDownloads(*cells, {a}));
    EXPECT_FALSE(stored("A", "vod_1"));
    EXPECT_FALSE(stored("B", "vod_1"));
    EXPECT_FALSE(QFileInfo::exists(*a.localPath));
    EXPECT_TRUE(library().isEmpty());
}

// Playback takes one connection off the limit, and what remains is capped at one download: 1 - 1
// gives 0, 2 - 1 gives 1. An unknown limit behaves like a limit of one.
TEST(OfflineDownloadSlots, OneSlotUnlessPlaybackUsesTheLastConnection)
{
    EXPECT_EQ(offlineDownloadSlotsFor(std::nullopt, false), 1);
    EXPECT_EQ(offlineDownloadSlotsFor(std::nullopt, true), 0);
    EXPECT_EQ(offlineDownloadSlotsFor(1, true), 0);
    EXPECT_EQ(offlineDownloadSlotsFor(2, true), 1);
    EXPECT_EQ(offlineDownloadSlotsFor(4, false), 1) << "one download at a time";
    EXPECT_EQ(offlineDownloadSlotsFor(0, false), 1);
}

class OfflineSlotsWithPlayback : public testing::OfflineDownloadsFixture {};

TEST_F(OfflineSlotsWithPlayback, PlaybackPausesTheDownloadWhichGoesOnAfterwards)
{
    activate("A");
    slowMedia();
    startDetached(notifier().startVodDownload(movie(8)));
    ASSERT_TRUE(waitForStatus("A", "vod_8", downloadstatus::downloading));
    // Waits for more than 16 KiB on disk, so that the pause has bytes to keep and the resume has
    // an offset to start from.
    testing::waitUntil([&] { return QFileInfo(root() + "/vod_8.ts").size() > 16 * 1024; });
    cells->read(playbackHoldsConnectionProvider.notifier()).set(true);
    testing::runTask(cells->read(offlineDownloadSlotsProvider.notifier()).settle());
    ASSERT_TRUE(waitForStatus("A", "vod_8", downloadstatus::queued));
    const qint64 kept = QFileInfo(root() + "/vod_8.ts").size();
    EXPECT_GT(kept, 0) << "a paused download keeps its bytes";
    // Counted only after the record is back to queued, so requests made before the pause don't
    // matter.
    const int asked = int(panel.requestsTo("/movie/anna.k/s3cret-pass/8.ts").size());
    // The condition is never true, which turns the wait into a plain 400 ms pause in which an
    // unwanted request could show up.
    testing::waitUntil([] { return false; }, 400ms);
    EXPECT_EQ(int(panel.requestsTo("/movie/anna.k/s3cret-pass/8.ts").size()), asked) << "nothing fetched while playback holds the connection";
    cells->read(playbackHoldsConnectionProvider.notifier()).set(false);
    ASSERT_TRUE(waitForStatus("A", "vod_8", downloadstatus::completed, 30s));
    const auto requests = panel.requestsTo("/movie/anna.k/s3cret-pass/8.ts");
    // A range header on the last request shows that the transfer continued instead of starting
    // over; the hash then shows that the joined parts equal the source.
    EXPECT_TRUE(requests.back().header("range").startsWith("bytes="));
    EXPECT_EQ(testing::sha256Of(root() + "/vod_8.ts"), QCryptographicHash::hash(source, QCryptographicHash::Sha256).toHex());
}

class OfflineSlotsWithTwoConnections : public testing::OfflineDownloadsFixture {};

TEST_F(OfflineSlotsWithTwoConnections, PlaybackLeavesTheDownloadRunning)
{
    // The subscription belongs to the old container, so it is closed before that container is
    // replaced by one with a limit of two.
    keep.close();
    // The empty deleter keeps the shared_ptr from freeing storage, which the fixture owns.
    cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
        localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {})),
        providerConnectionLimitProvider.overrideWith([](fw::Ref &) { return std::optional<qint64>(2); })});
    keep = cells->listen(offlineDownloadsProvider, [](const QList<OfflineDownloadRecord> &) {});
    activate("A");
    slowMedia();
    startDetached(notifier().startVodDownload(movie(9)));
    ASSERT_TRUE(waitForStatus("A", "vod_9", downloadstatus::downloading));
    cells->read(playbackHoldsConnectionProvider.notifier()).set(true);
    testing::runTask(cells->read(offlineDownloadSlotsProvider.notifier()).settle());
    testing::waitUntil([] { return false; }, 300ms);
    EXPECT_EQ(stored("A", "vod_9")->status, downloadstatus::downloading) << "playback and one download fit in two connections";
    testing::runTask(notifier().cancelDownload("vod_9"));
}

} // namespace
} // namespace tavoro
