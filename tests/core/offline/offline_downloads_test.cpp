// The downloads notifier against a loopback panel: whole downloads, failures kept in records,
// cancels and removals, and the faults that profile changes and late writes used to cause.
#include "offline_downloads_fixture.h"

#include "core/profiles/active_profile.h"
#include "core/offline/offline_transfer_updates.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tavoro {
namespace {

using testing::OfflineDownloadsFixture;

// Drives the notifier through full transfers and compares three traces of each: the stored record,
// the file in the media folder and the requests the panel saw. Tests that need the end of a
// transfer run its task to completion; those that act in the middle slow the media, start the task
// detached and wait for the downloading status. Many then wait until the notifier is idle, or for
// a fixed time, before the last checks, so that a late write would be caught.
class OfflineDownloadsTest : public OfflineDownloadsFixture {};

TEST_F(OfflineDownloadsTest, DownloadsAMovieWithItsArtwork)
{
    activate("A");
    auto m = movie(11);
    m.poster = panel.url("/poster.jpg").toString();
    testing::runTask(notifier().startVodDownload(m));
    const auto r = stored("A", "vod_11");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, downloadstatus::completed);
    EXPECT_EQ(r->localPath, root() + "/vod_11.ts");
    // The artwork is stored under the media's base name with .poster, whatever suffix its address
    // had.
    EXPECT_EQ(r->posterLocalPath, root() + "/vod_11.poster");
    EXPECT_EQ(r->receivedBytes, source.size());
    EXPECT_EQ(r->totalBytes, source.size());
    EXPECT_EQ(r->progress, 1.0);
    EXPECT_EQ(testing::sha256Of(*r->localPath), QCryptographicHash::hash(source, QCryptographicHash::Sha256).toHex());
    ASSERT_EQ(visible().size(), 1);
    EXPECT_EQ(visible().first().status, downloadstatus::completed);
}

TEST_F(OfflineDownloadsTest, AnEpisodeTakesSeasonAndNumberFromItsTitle)
{
    activate("A");
    // The request says season 1, episode 4, but the title carries S02E05, and the code in the
    // title wins. The stored title puts the series name in front, hence "Dark" twice.
    testing::runTask(notifier().startSeriesEpisodeDownload({.streamId = 900, .episodeNumber = 4, .episodeTitle = "Dark S02E05 Lies",
                                                             .ext = "mkv", .seasonNumber = 1, .seriesId = 77, .seriesName = "Dark"}));
    const auto r = stored("A", "ep_900");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, downloadstatus::completed);
    EXPECT_EQ(r->title, "Dark - Dark S02E05 Lies");
    EXPECT_EQ(r->seasonNumber, 2);
    EXPECT_EQ(r->episodeNumber, 5);
    EXPECT_EQ(r->seriesId, 77);
    EXPECT_EQ(r->localPath, root() + "/ep_900.mkv");
}

TEST_F(OfflineDownloadsTest, FailuresEndInTheRecordWithTheirCode)
{
    activate("A");
    // Scripted for the next request, so it must come right before the download it is meant for.
    panel.scriptNext(fakes::FakeXtreamPanel::notFound());
    testing::runTask(notifier().startVodDownload(movie(12)));
    auto r = stored("A", "vod_12");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, downloadstatus::failed);
    EXPECT_EQ(r->error, "http_404");
    EXPECT_FALSE(r->localPath);
    EXPECT_FALSE(QFileInfo::exists(root() + "/vod_12.ts"));

    // The second failure needs no scripted reply. Both kinds must leave no media file behind, and
    // the code in error tells them apart.
    testing::runTask(notifier().startVodDownload(movie(13, "m3u8")));
    r = stored("A", "vod_13");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->error, "hls_manifest");
    EXPECT_FALSE(QFileInfo::exists(root() + "/vod_13.m3u8"));
}

TEST_F(OfflineDownloadsTest, AnUnsafeExtensionStartsNothing)
{
    activate("A");
    // The extension becomes part of the local file name, so one with path separators is refused
    // before a record is written or the stream requested.
    testing::runTask(notifier().startVodDownload(movie(14, "../../x")));
    EXPECT_FALSE(stored("A", "vod_14"));
    for (const auto &r : panel.requests())
        EXPECT_FALSE(r.path.startsWith("/movie/")) << r.path.toStdString();
}

TEST_F(OfflineDownloadsTest, NoStreamAddressIsKeptInRecordsOrTheQueue)
{
    activate("A");
    // The transfer has to be running while the files are read, since the queue keeps a task only
    // until it is done.
    slowMedia();
    startDetached(notifier().startVodDownload(movie(15)));
    ASSERT_TRUE(waitForStatus("A", "vod_15", downloadstatus::downloading));
    EXPECT_FALSE(storeFilesContain(panel.password().toUtf8()));
    QFile queue(OfflineTransferQueue::defaultPath());
    ASSERT_TRUE(queue.open(QIODevice::ReadOnly));
    const QByteArray table = queue.readAll();
    // Finding the task id shows that the table was written and read; without it the missing
    // password would prove nothing.
    EXPECT_TRUE(table.contains("vod_15"));
    EXPECT_FALSE(table.contains(panel.password().toUtf8()));
    testing::runTask(notifier().cancelDownload("vod_15"));
    ASSERT_TRUE(waitForStatus("A", "vod_15", downloadstatus::cancelled));
}

TEST_F(OfflineDownloadsTest, TransfersRunOneAtATimeAndAQueuedCancelFetchesNothing)
{
    activate("A");
    slowMedia();
    startDetached(notifier().startVodDownload(movie(21)));
    startDetached(notifier().startVodDownload(movie(22)));
    // One slot serves all three, so 22 and 23 stay queued while 21 runs.
    startDetached(notifier().startVodDownload(movie(23)));
    ASSERT_TRUE(waitForStatus("A", "vod_21", downloadstatus::downloading));
    ASSERT_TRUE(waitForStatus("A", "vod_23", downloadstatus::queued));
    EXPECT_EQ(stored("A", "vod_22")->status, downloadstatus::queued);
    // There is no transfer to wind down for 23, so its record already reads cancelled when the
    // call returns.
    testing::runTask(notifier().cancelDownload("vod_23"));
    EXPECT_EQ(stored("A", "vod_23")->status, downloadstatus::cancelled);
    // 22 can finish only after 21 has given up the slot, and two slowed transfers take about 5
    // seconds together.
    ASSERT_TRUE(waitForStatus("A", "vod_22", downloadstatus::completed, 30s));
    testing::waitUntil([&] { return notifier().idle(); });
    // Checked again after idle, since the turn that would have been 23's has passed by then and
    // must not have revived it.
    EXPECT_EQ(stored("A", "vod_23")->status, downloadstatus::cancelled);
    EXPECT_TRUE(panel.requestsTo("/movie/anna.k/s3cret-pass/23.ts").empty());
    EXPECT_EQ(stored("A", "vod_21")->status, downloadstatus::completed);
}

TEST_F(OfflineDownloadsTest, ACancelDropsTheKeptTaskAtOnceAndAskingTwiceEndsOnce)
{
    activate("A");
    slowMedia();
    startDetached(notifier().startVodDownload(movie(24)));
    ASSERT_TRUE(waitForStatus("A", "vod_24", downloadstatus::downloading));
    // Reads the queue afresh at each call, so the same helper shows the state before and after the
    // cancel.
    const auto kept = [&] { return cells->read(offlineTransferQueueProvider)->tasksFor("A"); };
    ASSERT_EQ(kept().size(), 1);
    testing::runTask(notifier().cancelDownload("vod_24"));
    // before the transfer has wound down: a restart now would not take it up again
    EXPECT_TRUE(kept().isEmpty());
    // The second request arrives while the first may still be winding down, and must neither fail
    // nor change the outcome.
    testing::runTask(notifier().cancelDownload("vod_24"));
    ASSERT_TRUE(waitForStatus("A", "vod_24", downloadstatus::cancelled));
    testing::waitUntil([&] { return notifier().idle(); });
    EXPECT_FALSE(QFileInfo::exists(root() + "/vod_24.ts"));

    // started again and stopped by a profile switch, nobody asking: held, not taken for the old cancel
    notifier().setStrayCancelHold(60s);
    startDetached(notifier().startVodDownload(movie(24)));
    ASSERT_TRUE(waitForStatus("A", "vod_24", downloadstatus::downloading));
    // Bytes must be on disk before the switch, or the later check for the kept file would have
    // nothing to find.
    ASSERT_TRUE(testing::waitUntil([&] { return QFileInfo(root() + "/vod_24.ts").size() > 0; }));
    activate("B");
    ASSERT_TRUE(waitForStatus("A", "vod_24", downloadstatus::queued));
    EXPECT_TRUE(QFileInfo::exists(root() + "/vod_24.ts"));
    EXPECT_EQ(kept().size(), 1);
}

TEST_F(OfflineDownloadsTest, ARenameOfTheProfileLetsTransfersGoOn)
{
    activate("A");
    slowMedia();
    startDetached(notifier().startVodDownload(movie(31)));
    ASSERT_TRUE(waitForStatus("A", "vod_31", downloadstatus::downloading));
    // The reload makes dependents look at the profile again although its id is still A. A notifier
    // that took this for a switch would stop the transfer, and the record would not complete.
    cells->read(profileDataReloadProvider.notifier()).reload();
    ASSERT_TRUE(waitForStatus("A", "vod_31", downloadstatus::completed, 30s));
}

TEST_F(OfflineDownloadsTest, SwitchingProfileHoldsTheRunningTransferAndHidesTheOtherProfilesProgress)
{
    // Short enough that the held transfer gives up within the test, which is the state checked
    // first.
    notifier().setStrayCancelHold(400ms);
    activate("A");
    slowMedia();
    startDetached(notifier().startVodDownload(movie(41)));
    startDetached(notifier().startVodDownload(movie(42)));
    ASSERT_TRUE(waitForStatus("A", "vod_41", downloadstatus::downloading));
    ASSERT_TRUE(waitForStatus("A", "vod_42", downloadstatus::queued));
    ASSERT_TRUE(testing::waitUntil([&] { return QFileInfo(root() + "/vod_41.ts").size() > 0; }));
    bool leaked = false;
    // Registered directly before the switch with no wait between, so ordinary updates of A's list
    // are not counted. The prefix covers both 41 and 42.
    auto watch = cells->listen(offlineDownloadsProvider, [&](const QList<OfflineDownloadRecord> &list) {
        for (const auto &r : list)
            leaked = leaked || r.innerKey().startsWith(u"vod_4");
    });
    activate("B");
    // nobody cancelled it: it waits as queued with its bytes, then counts as a lost connection
    // that keeps its file and path (a cancel would have deleted both)
    ASSERT_TRUE(waitForStatus("A", "vod_41", downloadstatus::failed, 10s));
    auto held = stored("A", "vod_41");
    EXPECT_EQ(held->error, "connection");
    EXPECT_EQ(held->localPath, root() + "/vod_41.ts");
    // Read once the record has failed, when nothing writes to the file any more; the resume must
    // continue from exactly this size.
    const qint64 kept = QFileInfo(root() + "/vod_41.ts").size();
    EXPECT_GT(kept, 0);
    // A's waiting transfer takes its turn; none of A's progress reaches B's list
    ASSERT_TRUE(waitForStatus("A", "vod_42", downloadstatus::completed, 30s));
    EXPECT_FALSE(leaked);
    EXPECT_TRUE(visible().isEmpty());
    watch.close();

    // opening A again resumes the held download from its bytes
    activate("A");
    ASSERT_TRUE(waitForStatus("A", "vod_41", downloadstatus::completed, 30s));
    const auto asked = panel.requestsTo("/movie/anna.k/s3cret-pass/41.ts");
    // One request from the first run and one from the resume; the check also guards the call to
    // back below.
    ASSERT_GE(asked.size(), 2u);
    // If 65536 bytes were kept, the header must read bytes=65536-, which asks for everything after
    // them.
    EXPECT_EQ(asked.back().header("range"), "bytes=" + QByteArray::number(kept) + "-");
    // A gap or a repeated piece where the two parts meet would change the hash, even if the size
    // were right.
    EXPECT_EQ(testing::sha256Of(root() + "/vod_41.ts"), QCryptographicHash::hash(source, QCryptographicHash::Sha256).toHex());
}

TEST_F(OfflineDownloadsTest, AHeldDownloadResumedWithinTheHoldDoesNotFail)
{
    // Longer than the short stay on B, so A is active again before the hold runs out.
    notifier().setStrayCancelHold(1500ms);
    activate("A");
    slowMedia();
    startDetached(notifier().startVodDownload(movie(43)));
    ASSERT_TRUE(waitForStatus("A", "vod_43", downloadstatus::downloading));
    activate("B");
    ASSERT_TRUE(waitForStatus("A", "vod_43", downloadstatus::queued));
    activate("A");
    ASSERT_TRUE(waitForStatus("A", "vod_43", downloadstatus::completed, 30s));
    // 1800 ms outlasts the 1500 ms hold, so a timer left over from the stop would have fired by
    // now and marked the finished download as failed.
    testing::waitUntil([] { return false; }, 1800ms);
    EXPECT_EQ(stored("A", "vod_43")->status, downloadstatus::completed);
}

TEST_F(OfflineDownloadsTest, TheUpdateStreamFollowsEachTaskWithItsOwner)
{
    activate("A");
    // 256 KiB in pieces of 32 KiB makes 8 pieces, enough for progress updates in between without
    // slowing the test much.
    panel.setMediaPace(32 * 1024, 30ms);
    QStringList seen;
    QStringList owners;
    double lastProgress = -1;
    OfflineTransferUpdatesListener listener([&](const OfflineTaskUpdate &u) {
        owners << profileIdFromTaskMetadata(u.metadata).value_or("?");
        // An update without a status is a progress report, which is checked here and kept out of
        // the list of states.
        if (!u.status) {
            lastProgress = u.progress;
            EXPECT_EQ(u.expectedBytes, source.size());
            return;
        }
        // Indexed by the number of the status, so the names must stay in the order of the enum.
        static const char *names[] = {"enqueued", "running", "complete", "notFound", "failed", "canceled", "waitingToRetry", "paused"};
        // Gives entries such as vod_45:failed=http_404 or vod_46:canceled+asked; the suffix sets a
        // cancel the user asked for apart from a stray one.
        seen << u.taskId + ":" + names[int(*u.status)] + (u.requested ? "+asked" : "") + (u.error ? "=" + *u.error : QString());
    });
    testing::runTask(notifier().startVodDownload(movie(44)));
    // Set after 44 has finished, so the reply can only meet the request for 45.
    panel.scriptNext(fakes::FakeXtreamPanel::notFound());
    testing::runTask(notifier().startVodDownload(movie(45)));
    slowMedia();
    startDetached(notifier().startVodDownload(movie(46)));
    ASSERT_TRUE(waitForStatus("A", "vod_46", downloadstatus::downloading));
    testing::runTask(notifier().cancelDownload("vod_46"));
    ASSERT_TRUE(waitForStatus("A", "vod_46", downloadstatus::cancelled));
    // The exact order can be expected because the downloads run one after another. Each announces
    // enqueued and running once and ends in a single final state.
    EXPECT_EQ(seen, (QStringList{"vod_44:enqueued", "vod_44:running", "vod_44:complete", "vod_45:enqueued", "vod_45:running",
                                 "vod_45:failed=http_404", "vod_46:enqueued", "vod_46:running", "vod_46:canceled+asked"}));
    EXPECT_GT(lastProgress, 0.0);
    EXPECT_EQ(QSet<QString>(owners.begin(), owners.end()), QSet<QString>{"A"});
}

TEST_F(OfflineDownloadsTest, OpeningAProfilePurgesOnlyTheEnginesOwnLeftovers)
{
    QTemporaryDir outside;
    QDir().mkpath(root() + "/sub");
    const auto write = [](const QString &path) {
        // A failed assertion in here leaves only the lambda, not the test.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("data");
    };
    // The first two names follow the engine's pattern and no record names them, so they must go.
    // The vod_1 pair is named by B's record, notes.txt does not fit the pattern, and the last one
    // lies in a subfolder.
    for (const char *name : {"vod_9.ts", "ep_3.poster.AbC123", "vod_1.ts", "vod_1.poster", "notes.txt", "sub/vod_5.ts"})
        write(root() + "/" + name);
    write(outside.filePath("vod_7.ts"));
    // The name fits the pattern, but the entry is a link to a file elsewhere. Both the link and
    // its target must survive.
    ASSERT_TRUE(QFile::link(outside.filePath("vod_7.ts"), root() + "/vod_7.ts"));
    // another profile's finished download names its media and artwork
    OfflineDownloadRecord done;
    done.streamId = 1;
    done.title = "Movie 1";
    done.ext = "ts";
    done.status = downloadstatus::completed;
    done.localPath = root() + "/vod_1.ts";
    done.posterLocalPath = root() + "/vod_1.poster";
    OfflineDownloadRepository(storage).put("B", "vod_1", done);
    // a record made while the folder was reached through a link names its file that way
    write(root() + "/vod_2.ts");
    const QString alias = outside.filePath("alias");
    ASSERT_TRUE(QFile::link(root(), alias));
    done.streamId = 2;
    // As text this path differs from the one in the media folder, so the purge has to compare
    // resolved locations to see that vod_2.ts is in use.
    done.localPath = alias + "/vod_2.ts";
    // The record object is reused, and without this it would still claim the artwork of vod_1.
    done.posterLocalPath.reset();
    OfflineDownloadRepository(storage).put("B", "vod_2", done);
    activate("A");
    testing::waitUntil([] { return false; }, 200ms);
    EXPECT_FALSE(QFileInfo::exists(root() + "/vod_9.ts"));
    EXPECT_FALSE(QFileInfo::exists(root() + "/ep_3.poster.AbC123"));
    for (const char *kept : {"vod_1.ts", "vod_1.poster", "vod_2.ts", "notes.txt", "sub/vod_5.ts"})
        EXPECT_TRUE(QFileInfo::exists(root() + "/" + kept)) << kept;
    EXPECT_TRUE(QFileInfo(root() + "/vod_7.ts").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside.filePath("vod_7.ts")));
}

TEST_F(OfflineDownloadsTest, NoPurgeWhileATaskIsKeptOrARecordCannotBeRead)
{
    QDir().mkpath(root());
    const auto write = [](const QString &path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("data");
    };
    // a record that cannot be read may name this file
    write(root() + "/vod_8.ts");
    // With this entry unreadable the purge cannot know which files B uses, so it has to leave them
    // all.
    storage.profileEntriesFor(storagebox::offlineDownloads, QStringLiteral("B")).put("vod_8", BoxValue("garbage"));
    activate("A");
    testing::waitUntil([] { return false; }, 200ms);
    EXPECT_TRUE(QFileInfo::exists(root() + "/vod_8.ts"));
    // Removes the first reason to hold back, so that from here on only the kept task can prevent
    // the purge.
    storage.profileEntriesFor(storagebox::offlineDownloads, QStringLiteral("B")).remove("vod_8");

    // a kept task of a profile not opened yet may still need its partial file
    cells->read(offlineTransferQueueProvider)->add({.profileId = "B", .taskId = "vod_6", .source = {.kind = "movie", .streamId = 6, .ext = "ts"},
                                                    .filePath = root() + "/vod_6.ts", .createdAtMs = 1});
    write(root() + "/vod_6.ts");
    // A is already active, so another profile is opened in between to make opening A count again.
    activate("C");
    activate("A");
    testing::waitUntil([] { return false; }, 200ms);
    // No record or task names vod_8.ts by now. It survives because a single kept task calls off
    // the whole purge, not just the removal of that task's file.
    EXPECT_TRUE(QFileInfo::exists(root() + "/vod_8.ts"));
}

TEST_F(OfflineDownloadsTest, LateProgressNeverUndoesACompletedDownload)
{
    activate("A");
    panel.setMediaPace(16 * 1024, 20ms);
    testing::runTask(notifier().startVodDownload(movie(51)));
    ASSERT_EQ(stored("A", "vod_51")->status, downloadstatus::completed);
    // Progress is written to the store with a delay. Waiting that delay plus 500 ms gives a write
    // from the transfer's last moments the time to land on top of the completed record.
    testing::waitUntil([] { return false; }, OfflineDownloadsNotifier::kStoreFlushDelay + 500ms);
    EXPECT_EQ(stored("A", "vod_51")->status, downloadstatus::completed);
    EXPECT_EQ(visible().first().status, downloadstatus::completed);
}

TEST_F(OfflineDownloadsTest, ADeletedProfileLeavesNoRecordsOrFilesBehind)
{
    activate("A");
    // Leaves one finished file and, with 62 below, one partial file, so both kinds have to be
    // cleaned up.
    testing::runTask(notifier().startVodDownload(movie(61)));
    slowMedia();
    startDetached(notifier().startVodDownload(movie(62)));
    ASSERT_TRUE(waitForStatus("A", "vod_62", downloadstatus::downloading));
    // The profile is left before it is deleted, so 62 is no longer a plain running transfer when
    // its data goes.
    activate("B");
    testing::runTask(storage.deleteAllDataForProfile("A"));
    testing::waitUntil([&] { return notifier().idle(); });
    // A pause beyond idle, so that a write still on its way would bring a record back and be
    // noticed.
    testing::waitUntil([] { return false; }, 300ms);
    EXPECT_TRUE(OfflineDownloadRepository(storage).listForProfile("A").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(root() + "/vod_61.ts"));
    EXPECT_FALSE(QFileInfo::exists(root() + "/vod_62.ts"));
}

TEST_F(OfflineDownloadsTest, RemoveDuringATransferLeavesNoRecord)
{
    activate("A");
    slowMedia();
    startDetached(notifier().startVodDownload(movie(71)));
    ASSERT_TRUE(waitForStatus("A", "vod_71", downloadstatus::downloading));
    // Unlike a cancel, which keeps a record marked cancelled, a removal must leave none, even
    // though the transfer it stops still has its own end to report.
    testing::runTask(notifier().removeDownload("vod_71"));
    testing::waitUntil([&] { return notifier().idle(); });
    testing::waitUntil([] { return false; }, 200ms);
    EXPECT_FALSE(stored("A", "vod_71"));
    EXPECT_FALSE(QFileInfo::exists(root() + "/vod_71.ts"));
}

TEST_F(OfflineDownloadsTest, ACompletedRecordWhoseFileWasDeletedGoesAtTheNextReload)
{
    activate("A");
    testing::runTask(notifier().startVodDownload(movie(81)));
    QFile::remove(root() + "/vod_81.ts");
    notifier().reloadNow();
    // Checked without any wait: the reload itself finds the file missing and drops the record
    // before it returns.
    EXPECT_FALSE(stored("A", "vod_81"));
}

TEST_F(OfflineDownloadsTest, ADownloadLeftRunningIsInterruptedThenResumesFromItsBytes)
{
    QDir().mkpath(root());
    QFile partial(root() + "/vod_91.ts");
    ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
    // The first 100000 of 262144 bytes, taken from the real media so that the finished file can
    // match its hash.
    partial.write(source.left(100000));
    partial.close();
    OfflineDownloadRecord r;
    r.streamId = 91;
    r.title = "Movie 91";
    r.ext = "ts";
    r.localPath = root() + "/vod_91.ts";
    // A record that says downloading with no task in the queue is what an abrupt end leaves;
    // opening the profile turns it into a failure and keeps the file.
    r.status = downloadstatus::downloading;
    r.updatedAtMs = 1;
    OfflineDownloadRepository(storage).put("A", "vod_91", r);
    activate("A");
    ASSERT_TRUE(waitForStatus("A", "vod_91", downloadstatus::failed));
    EXPECT_EQ(stored("A", "vod_91")->error, "interrupted");
    testing::runTask(notifier().startVodDownload(movie(91)));
    EXPECT_EQ(stored("A", "vod_91")->status, downloadstatus::completed);
    const auto asked = panel.requestsTo("/movie/anna.k/s3cret-pass/91.ts");
    // Exactly one request: opening the profile did not resume by itself, and the explicit start
    // asked only for the missing 162144 bytes.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().header("range"), "bytes=100000-");
    EXPECT_EQ(testing::sha256Of(root() + "/vod_91.ts"), QCryptographicHash::hash(source, QCryptographicHash::Sha256).toHex());
}

} // namespace
} // namespace tavoro
