// A download killed with SIGKILL while it runs goes on when the profile opens in the next run:
// the transfer resumes with a range from the bytes on disk and the file equals the source.
#include "offline_downloads_fixture.h"

#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tavoro {
namespace {

// A child process downloads into the fixture's folder and is killed part way; this process then
// opens the same folder and has to finish the job. The fixture lets go of its storage before the
// child starts and calls init() once the child is gone, so the two never use it together. The test
// then compares the first request of the second run with the bytes the child left.
class OfflineRestartTest : public testing::OfflineDownloadsFixture {
protected:
    QUrl mediaUrl() const { return panel.url(QStringLiteral("/movie/%1/%2/7.ts").arg(panel.username(), panel.password())); }

    // Runs the child until its partial file holds at least `bytes`, then kills it; the size reached.
    qint64 killAfter(qint64 bytes)
    {
        // Released from the outside in: the subscription, the container it listens to, then the
        // storage beneath.
        keep.close();
        cells.reset();
        LocalStorage::shutdown();
        QProcess child;
        child.start(QStringLiteral(OFFLINE_DOWNLOAD_RUNNER), {dir.path(), mediaUrl().toString(), QStringLiteral("7")});
        if (!child.waitForStarted(5000))
            return -1;
        // The loop ends when enough bytes are reported, after 30 s, or when the child exits by
        // itself; the caller checks the size returned.
        qint64 reached = 0;
        QElapsedTimer elapsed;
        elapsed.start();
        QByteArray out;
        while (reached < bytes && elapsed.elapsed() < 30000 && child.state() == QProcess::Running) {
            child.waitForReadyRead(100);
            // Output is collected across reads and the newest report wins. A line cut short, such
            // as "bytes 70" from "bytes 70000", only reads too low, and the next round corrects
            // it.
            out += child.readAllStandardOutput();
            const qsizetype at = out.lastIndexOf("bytes ");
            if (at >= 0)
                reached = out.mid(at + 6).split('\n').first().toLongLong();
        }
        child.kill();
        // The child must have ended before init() opens the storage again.
        child.waitForFinished(5000);
        init();
        return reached;
    }
};

TEST_F(OfflineRestartTest, AKilledDownloadResumesAtTheNextStartAndMatchesTheSource)
{
    slowMedia();
    const qint64 reached = killAfter(64 * 1024);
    ASSERT_GE(reached, 64 * 1024) << "the child never got that far";
    const QString file = root() + "/vod_7.ts";
    // Taken from the file, not from the child's report, since the resume has to match what is on
    // disk. It must also be less than the source, or nothing would be left to resume.
    const qint64 kept = QFileInfo(file).size();
    ASSERT_GT(kept, 0);
    ASSERT_LT(kept, source.size());
    // Drops the child's requests, so asked.front() below is the first request of this run.
    panel.clearLog();

    // Captured by value in the resolver, which hands out the same address the child used.
    const QUrl media = mediaUrl();
    cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
        localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {})),
        offlineStreamUrlResolverProvider.overrideWith([media](fw::Ref &) -> OfflineStreamUrlResolver {
            return [media](const QString &, const OfflineStreamRef &) { return std::optional<QUrl>(media); };
        })});
    keep = cells->listen(offlineDownloadsProvider, [](const QList<OfflineDownloadRecord> &) {});
    activate("A");
    ASSERT_TRUE(waitForStatus("A", "vod_7", downloadstatus::completed, 30s));
    EXPECT_EQ(testing::sha256Of(file), QCryptographicHash::hash(source, QCryptographicHash::Sha256).toHex());
    const auto asked = panel.requestsTo(media.path());
    ASSERT_FALSE(asked.empty());
    const QByteArray range = asked.front().header("range");
    EXPECT_TRUE(range.startsWith("bytes=")) << range.toStdString();
    // For "bytes=65536-", mid(6) leaves "65536-" and chopped(1) removes the dash, giving 65536.
    EXPECT_GE(range.mid(6).chopped(1).toLongLong(), kept) << "resumed from the bytes on disk";
    // A finished transfer must leave the kept queue, or the next start would take it up again.
    EXPECT_TRUE(cells->read(offlineTransferQueueProvider)->tasksFor("A").isEmpty());
}

} // namespace
} // namespace tavoro
