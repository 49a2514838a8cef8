// The sign-in page's offline notice: shown only while the backend cannot be reached and the
// device holds downloads; without downloads the backend is not probed for it at all.
#include "auth_test_support.h"

#include "core/offline/offline_download_repository.h"
#include "core/offline/offline_library_data.h"
#include "features/auth/offline_login_notice_model.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace tavoro::testing {
namespace {

// Checks when the sign-in page's offline notice appears, by switching the two things it depends
// on: whether the device has downloads and whether the backend answers. Most of the setup replaces
// the downloads provider with a flag, while the last test uses a container without that override
// and a real stored record. The fake backend's count of health requests shows whether the notice
// probed at all.
class OfflineLoginNoticeTest : public AuthTest {
protected:
    void SetUp() override
    {
        AuthTest::SetUp();
        cells = makeCells({deviceHasDownloadsProvider.overrideWith([this](fw::Ref &) { return hasDownloads; })});
    }
    // The flag is changed first and the provider invalidated after it, so that its next evaluation
    // reads the new value; changing the flag alone would not tell the notice.
    void setDownloads(bool present)
    {
        hasDownloads = present;
        cells->invalidate(deviceHasDownloadsProvider);
    }
    int probes() const { return backend.requestsTo(QStringLiteral("GET"), QStringLiteral("/health")); }

    bool hasDownloads{false};
};

TEST_F(OfflineLoginNoticeTest, ShownWhileUnreachableWithDownloadsAndHiddenWhenTheyGo)
{
    backend.setOverride(FakeReply::error(503));
    OfflineLoginNoticeModel notice(*cells);
    QSignalSpy changes(&notice, &OfflineLoginNoticeModel::shownChanged);
    // Runs the event loop for 300 ms so that an unwanted probe would have time to show up in the
    // count.
    waitUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_FALSE(notice.shown());
    EXPECT_EQ(probes(), 0) << "no downloads to offer: the backend is not probed";

    setDownloads(true);
    EXPECT_FALSE(notice.shown()) << "not shown before the first probe answers";
    ASSERT_TRUE(waitUntil([&] { return notice.shown(); }));
    EXPECT_EQ(changes.count(), 1);

    // Hiding needs no probe and takes effect at once, so there is no wait before the checks.
    setDownloads(false);
    EXPECT_FALSE(notice.shown());
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(OfflineLoginNoticeTest, AReachableBackendShowsNothing)
{
    // Set directly, without invalidating, because nothing has read the provider yet.
    hasDownloads = true;
    OfflineLoginNoticeModel notice(*cells);
    ASSERT_TRUE(waitUntil([this] { return probes() == 1; }));
    // The probe is counted when the backend receives it; the extra time lets its answer reach the
    // notice.
    waitUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_FALSE(notice.shown());
}

TEST_F(OfflineLoginNoticeTest, AFinishedDownloadInTheStoreShowsTheNoticeWhileOffline)
{
    // the real device list: a completed download of some profile whose file is on disk
    auto real = makeCells();
    const QString file = QDir(dir.path()).filePath(QStringLiteral("offline_media/vod_9.ts"));
    QDir().mkpath(QFileInfo(file).path());
    QFile media(file);
    ASSERT_TRUE(media.open(QIODevice::WriteOnly));
    media.write("G");
    media.close();
    OfflineDownloadRecord record;
    record.streamId = 9;
    record.title = QStringLiteral("Film");
    record.ext = QStringLiteral("ts");
    record.status = downloadstatus::completed;
    record.localPath = file;
    // Stored under an unrelated profile name: downloads count for the whole device. The key is
    // taken from the record, so its fields are filled in first.
    OfflineDownloadRepository(*storage).put(QStringLiteral("someone"), record.innerKey(), record);
    backend.setOverride(FakeReply::error(503));
    OfflineLoginNoticeModel notice(*real);
    ASSERT_TRUE(waitUntil([&] { return notice.shown(); }));
}

} // namespace
} // namespace tavoro::testing
