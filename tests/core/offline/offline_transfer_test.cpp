// The transfer of one media file against a loopback server that honours Range, 206 and 416, and
// misbehaves on demand: resumes, restarts, 416 answers, broken streams, cancels and a full disk.
#include "core/offline/offline_transfer.h"

#include "fake_server.h"
#include "framework/http_error.h"
#include "test_support.h"

#include <QFile>

#include <gtest/gtest.h>

#include <atomic>

using namespace std::chrono_literals;

namespace tavoro {
namespace {

using fakes::FakeReply;
using fakes::FakeRequest;

QByteArray sourceBytes(int size = 5000)
{
    QByteArray b;
    b.reserve(size);
    for (int i = 0; i < size; ++i)
        b.append(char((i * 7 + i / 251) & 0xff));
    return b;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class OfflineTransferTest : public ::testing::Test {
protected:
    qint64 download(fw::CancelToken cancel = {})
    {
        return testing::runTask(downloadStreamToFile(cancel, path, [this](qint64 b, qint64 t) { progress.push_back({b, t}); },
                                                     server.url("/movie/u/p/1.mp4")),
                                30s);
    }
    QList<QByteArray> ranges() const
    {
        QList<QByteArray> out;
        for (const auto &r : server.requests())
            out << r.header("range");
        return out;
    }

    fakes::FakeServer server;
    testing::TempDir dir;
    QString path{dir.file("vod_1.mp4")};
    QByteArray source{sourceBytes()};
    std::vector<std::pair<qint64, qint64>> progress;
};

TEST_F(OfflineTransferTest, ResumesAPartialFileWithARange)
{
    server.route("GET", "/movie/u/p/1.mp4", [this](const FakeRequest &r) { return FakeReply::ranged(r, source); });
    writeFile(path, source.left(1000));
    EXPECT_EQ(download(), 5000);
    EXPECT_EQ(readFile(path), source);
    EXPECT_EQ(ranges(), QList<QByteArray>{"bytes=1000-"});
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), std::make_pair(qint64(5000), qint64(5000)));
    EXPECT_GT(progress.front().first, 1000) << "bytes kept from before count";
}

TEST_F(OfflineTransferTest, CompleteFileAnswered416IsDoneWithoutWriting)
{
    server.route("GET", "/movie/u/p/1.mp4", [this](const FakeRequest &r) { return FakeReply::ranged(r, source); });
    writeFile(path, source);
    EXPECT_EQ(download(), 5000);
    EXPECT_EQ(readFile(path), source);
    EXPECT_TRUE(progress.empty());
}

TEST_F(OfflineTransferTest, A416ForAFileOfTheWrongSizeStartsAgainFromZero)
{
    std::atomic<int> calls{0};
    server.route("GET", "/movie/u/p/1.mp4", [this, &calls](const FakeRequest &r) {
        if (calls++ == 0) {
            FakeReply refused = FakeReply::error(416);
            refused.headers.append({QByteArray("Content-Range"), QByteArray("bytes */5000")});
            return refused;
        }
        return FakeReply::ranged(r, source);
    });
    writeFile(path, source.left(3000));
    EXPECT_EQ(download(), 5000);
    EXPECT_EQ(readFile(path), source);
    EXPECT_EQ(ranges(), (QList<QByteArray>{"bytes=3000-", ""}));
}

TEST_F(OfflineTransferTest, AServerIgnoringTheRangeRestartsTheFile)
{
    std::atomic<int> calls{0};
    server.route("GET", "/movie/u/p/1.mp4", [this, &calls](const FakeRequest &r) {
        return calls++ == 0 ? FakeReply::bytes(source) : FakeReply::ranged(r, source);
    });
    writeFile(path, QByteArray(1000, 'z'));
    EXPECT_EQ(download(), 5000);
    EXPECT_EQ(readFile(path), source);
    EXPECT_EQ(ranges(), (QList<QByteArray>{"bytes=1000-", ""}));
}

TEST_F(OfflineTransferTest, ABrokenStreamResumesFromWhereItStopped)
{
    std::atomic<int> calls{0};
    server.route("GET", "/movie/u/p/1.mp4", [this, &calls](const FakeRequest &r) {
        return calls++ == 0 ? FakeReply::truncated(source, 3000) : FakeReply::ranged(r, source);
    });
    EXPECT_EQ(download(), 5000);
    EXPECT_EQ(readFile(path), source);
    ASSERT_EQ(ranges().size(), 2);
    EXPECT_EQ(ranges().at(1), "bytes=3000-");
}

TEST_F(OfflineTransferTest, AFreshDownloadThatIsRefusedFailsAtOnce)
{
    server.route("GET", "/movie/u/p/1.mp4", FakeReply::error(404));
    try {
        download();
        FAIL() << "expected a failure";
    } catch (const fw::HttpError &e) {
        EXPECT_EQ(offlineErrorFromHttpFailure(e), "http_404");
    }
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(OfflineTransferTest, CancelStopsBeforeTheNextChunkAndKeepsThePartialFile)
{
    server.route("GET", "/movie/u/p/1.mp4", [this](const FakeRequest &r) { return FakeReply::ranged(r, source).inChunks(500, 40ms); });
    fw::CancelToken cancel;
    bool cancelledEarly = false;
    auto task = downloadStreamToFile(cancel, path,
                                     [&](qint64 bytes, qint64) {
                                         if (bytes >= 1000 && !cancelledEarly) {
                                             cancelledEarly = true;
                                             cancel.cancel();
                                         }
                                     },
                                     server.url("/movie/u/p/1.mp4"));
    try {
        testing::runTask(std::move(task));
        FAIL() << "expected a cancellation";
    } catch (const fw::HttpError &e) {
        EXPECT_EQ(e.kind(), fw::HttpFailureKind::cancel);
    }
    const QByteArray partial = readFile(path);
    EXPECT_GE(partial.size(), 1000);
    EXPECT_LT(partial.size(), 5000);
    EXPECT_EQ(partial, source.left(partial.size()));
}

TEST_F(OfflineTransferTest, AFullDiskIsNamedAsSuch)
{
    if (!QFileInfo::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    server.route("GET", "/movie/u/p/1.mp4", [this](const FakeRequest &r) { return FakeReply::ranged(r, source); });
    try {
        testing::runTask(downloadStreamToFile({}, "/dev/full", {}, server.url("/movie/u/p/1.mp4")));
        FAIL() << "expected a full disk";
    } catch (...) {
        EXPECT_EQ(offlineErrorFromException(std::current_exception()), downloaderror::diskFull);
    }
}

TEST(OfflineTransferPauses, GrowWithTheAttempt)
{
    const std::vector<int> expected{0, 600, 800, 1000, 1200, 1400, 1600, 1800, 2000, 2000, 2000};
    for (int i = 0; i < int(expected.size()); ++i)
        EXPECT_EQ(OfflineTransferOptions::pauseBefore(i).count(), expected[i]) << i;
}

TEST(OfflineHlsManifest, RecognisesThePlaylistMarker)
{
    testing::TempDir dir;
    const struct {
        QByteArray head;
        bool hls;
    } cases[] = {
        {"#EXTM3U\n#EXT-X-VERSION:3", true},
        {"\n#EXTM3U\n", true},
        {"\xEF\xBB\xBF#EXTM3U\n", false},
        {"          #EXTM3U", false},
        {"\x47\x40\x11\x10", false},
        {"", false},
    };
    int i = 0;
    for (const auto &c : cases) {
        const QString p = dir.file(QString::number(i++));
        writeFile(p, c.head);
        EXPECT_EQ(fileLooksLikeHlsManifest(p), c.hls) << c.head.toStdString();
    }
    EXPECT_FALSE(fileLooksLikeHlsManifest(dir.file("missing")));
}

TEST(OfflineErrorCodes, HttpStatusInsideACode)
{
    EXPECT_EQ(offlineErrorHttpStatus(QStringLiteral("http_404")), 404);
    EXPECT_FALSE(offlineErrorHttpStatus(QStringLiteral("http_abc")));
    EXPECT_FALSE(offlineErrorHttpStatus(QStringLiteral("connection")));
    EXPECT_FALSE(offlineErrorHttpStatus(std::nullopt));
}

TEST(OfflineErrorCodes, FailuresMapToCodesWithoutSecrets)
{
    const auto request = fw::HttpRequest::get(QUrl("http://panel.example/movie/anna/s3cret/1.mp4"));
    EXPECT_EQ(offlineErrorFromHttpFailure(fw::HttpError(fw::HttpFailureKind::connectionError, request)), "connection");
    EXPECT_EQ(offlineErrorFromHttpFailure(fw::HttpError(fw::HttpFailureKind::receiveTimeout, request)), "connection");
    EXPECT_EQ(offlineErrorFromException(std::make_exception_ptr(OfflineIncompleteError())), "download");
    const QString text = offlineErrorFromException(
        std::make_exception_ptr(std::runtime_error("failed http://panel.example/movie/anna/s3cret/1.mp4")));
    EXPECT_FALSE(text.contains("s3cret")) << text.toStdString();
}

} // namespace
} // namespace tavoro
