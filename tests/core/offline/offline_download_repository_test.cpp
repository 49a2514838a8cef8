// The download store: records per profile, the device-wide list of completed downloads, and
// damaged entries that must not hide the others.
#include "core/offline/offline_download_repository.h"

#include "local_storage_fixture.h"

#include <gtest/gtest.h>

namespace tavoro {
namespace {

// Runs the download repository over a real temporary store and checks which records its lists,
// lookups and deletes touch. Tests write through put, which files a record under its profile and
// inner key, then compare lists by key in the order returned. The damaged entries are put into the
// storage box directly, because the repository takes finished records only. The repository is
// built before SetUp opens the store, so it must not read anything when constructed.
class OfflineDownloadRepositoryTest : public testing::LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
    }
    static OfflineDownloadRecord record(const QString &kind, qint64 id, const QString &status, qint64 at)
    {
        OfflineDownloadRecord r;
        r.contentKind = kind;
        r.streamId = id;
        r.title = QStringLiteral("T%1").arg(id);
        r.status = status;
        r.updatedAtMs = at;
        // A completed record counts as completed only with a local path, so the helper supplies
        // one, such as /m/vod_5.mp4 for movie 5.
        if (status == downloadstatus::completed)
            r.localPath = QStringLiteral("/m/%1.mp4").arg(r.innerKey());
        return r;
    }
    void put(const QString &profile, const OfflineDownloadRecord &r) { repo.put(profile, r.innerKey(), r); }
    static QStringList keys(const QList<OfflineDownloadRecord> &list)
    {
        QStringList out;
        for (const auto &r : list)
            out << r.innerKey();
        return out;
    }

    // The repository is built from this object, so storage has to stay declared first: members are
    // constructed in this order and destroyed in reverse.
    LocalStorage storage;
    OfflineDownloadRepository repo{storage};
};

TEST_F(OfflineDownloadRepositoryTest, ProfilePrefixIncludesTheSeparator)
{
    // "p1" is also the start of "p10", so matching on the bare profile name would put vod_2 into
    // the first list.
    put("p1", record(downloadkind::vod, 1, downloadstatus::queued, 10));
    put("p10", record(downloadkind::vod, 2, downloadstatus::queued, 20));
    EXPECT_EQ(keys(repo.listForProfile("p1")), QStringList{"vod_1"});
    EXPECT_EQ(keys(repo.listForProfile("p10")), QStringList{"vod_2"});
    EXPECT_TRUE(repo.listForProfile("").isEmpty());
    EXPECT_FALSE(repo.get("", "vod_1"));
}

TEST_F(OfflineDownloadRepositoryTest, ListsNewestFirst)
{
    // Written in the order 10, 30, 20, so neither insertion order nor key order could pass for
    // newest first.
    put("p1", record(downloadkind::vod, 1, downloadstatus::queued, 10));
    put("p1", record(downloadkind::seriesEpisode, 2, downloadstatus::failed, 30));
    put("p1", record(downloadkind::vod, 3, downloadstatus::completed, 20));
    EXPECT_EQ(keys(repo.listForProfile("p1")), (QStringList{"ep_2", "vod_3", "vod_1"}));
}

TEST_F(OfflineDownloadRepositoryTest, DeviceListKeepsNewestCompletedPerTitle)
{
    // Profiles a and b both hold vod_5; the copy stamped 40 stands for both and sorts ahead of
    // ep_7 at 30. The queued vod_6 is the newest of all at 50 and still stays out.
    put("a", record(downloadkind::vod, 5, downloadstatus::completed, 10));
    put("b", record(downloadkind::vod, 5, downloadstatus::completed, 40));
    put("b", record(downloadkind::vod, 6, downloadstatus::queued, 50));
    put("c", record(downloadkind::seriesEpisode, 7, downloadstatus::completed, 30));
    const auto list = repo.listCompletedOnDevice();
    EXPECT_EQ(keys(list), (QStringList{"vod_5", "ep_7"}));
    EXPECT_EQ(list.first().updatedAtMs, 40);
}

TEST_F(OfflineDownloadRepositoryTest, DeleteCompletedOnDeviceLeavesOtherStatesAndKeys)
{
    put("a", record(downloadkind::vod, 5, downloadstatus::completed, 10));
    put("b", record(downloadkind::vod, 5, downloadstatus::completed, 11));
    put("c", record(downloadkind::vod, 5, downloadstatus::queued, 12));
    // The key vod_55 begins with vod_5, so a delete that matched by prefix would take this record
    // too.
    put("a", record(downloadkind::vod, 55, downloadstatus::completed, 13));
    repo.deleteCompletedOnDevice("vod_5");
    EXPECT_FALSE(repo.get("a", "vod_5"));
    EXPECT_FALSE(repo.get("b", "vod_5"));
    EXPECT_TRUE(repo.get("c", "vod_5"));
    EXPECT_TRUE(repo.get("a", "vod_55"));
}

TEST_F(OfflineDownloadRepositoryTest, OneUnreadableRecordIsDroppedAlone)
{
    put("p", record(downloadkind::vod, 1, downloadstatus::completed, 10));
    put("p", record(downloadkind::vod, 2, downloadstatus::completed, 20));
    BoxMap broken{{BoxValue("streamId"), BoxValue("twelve")}};
    // Two kinds of damage go in beside the good records: a map with text where a number belongs,
    // and a value that is no map. Neither may stop the listing, and get answers empty for vod_3
    // instead of throwing.
    storage.profileEntriesFor(storagebox::offlineDownloads, QStringLiteral("p")).put("vod_3", BoxValue::map(broken));
    storage.profileEntriesFor(storagebox::offlineDownloads, QStringLiteral("p")).put("vod_4", BoxValue("garbage"));
    EXPECT_EQ(keys(repo.listForProfile("p")), (QStringList{"vod_2", "vod_1"}));
    EXPECT_EQ(repo.listCompletedOnDevice().size(), 2);
    EXPECT_FALSE(repo.get("p", "vod_3"));
}

TEST_F(OfflineDownloadRepositoryTest, DeleteAllForProfileAndSharedFiles)
{
    put("a", record(downloadkind::vod, 5, downloadstatus::completed, 10));
    put("b", record(downloadkind::vod, 5, downloadstatus::completed, 10));
    // Profile a's own record does not count here. The answer is true because b also names the
    // file, and it turns false once b's records are gone, when the file would be free to delete.
    EXPECT_TRUE(repo.fileNamedByOtherProfile("a", "vod_5"));
    repo.deleteAllForProfile("b");
    EXPECT_FALSE(repo.fileNamedByOtherProfile("a", "vod_5"));
    EXPECT_TRUE(repo.get("a", "vod_5"));
}

} // namespace
} // namespace tavoro
