/*
 * Runs the poster disk cache against a local fake server and a temporary folder, checking
 * downloads, stored files, pruning, read marks and clearing. A poster goes into the tmdb or the
 * other folder depending on whether its URL belongs to the configured TMDB image host, and the two
 * folders follow different ageing rules. The fixture points that host at the fake server, so
 * posters fetched from it land in tmdb. File modification times drive the pruning, so many tests
 * plant files with chosen ages, and the server's request count tells a disk read from a download.
 */
#include "core/caches/poster_disk_cache.h"
#include "core/caches/poster_palette_image_source.h"
#include "core/models/tmdb_image_host.h"
#include "fake_server.h"
#include "framework/background_job.h"
#include "framework/clock.h"
#include "framework/http_error.h"
#include "framework/worker_pool.h"
#include "test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <future>

using namespace tavoro;
using tavoro::fakes::FakeReply;
using tavoro::fakes::FakeServer;
using tavoro::testing::runTask;
using tavoro::testing::TempDir;
using tavoro::testing::waitUntil;

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// Caches are created as locals inside each test, so they are gone before the pool, server and
// folder they use. The pool has one thread, which lets a test hold back all background work by
// blocking a single job.
class PosterCache : public ::testing::Test {
protected:
    void SetUp() override { setTmdbImageBaseUrl(server.baseUrl()); }
    // The base URL is set through a free function and outlives the fixture, so it is put back for
    // whatever test runs next.
    void TearDown() override { setTmdbImageBaseUrl(QStringLiteral("https://image.tmdb.org")); }

    QString root() const { return QDir(dir.path()).filePath("poster_cache"); }
    // Without a cap the cache uses its own default, which the prune test below shows to be 400
    // MiB.
    std::unique_ptr<PosterDiskCache> makeCache(std::optional<qint64> cap = std::nullopt)
    {
        return std::make_unique<PosterDiskCache>(PosterDiskCache::Options{dir.path(), cap, &pool});
    }
    // A sparse file of the given size and age in one of the two folders.
    QString putFile(const QString &folder, const QString &name, qint64 bytes, qint64 ageSeconds)
    {
        const QString path = QDir(root()).filePath(folder + "/" + name);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        EXPECT_TRUE(f.resize(bytes));
        // The time is set after the resize, because changing the size would update it again, and
        // while the file is open, as setFileTime requires. A negative age gives a time in the
        // future: -86400 is one day ahead.
        f.setFileTime(QDateTime::fromMSecsSinceEpoch(fw::Clock::instance().nowMs() - ageSeconds * 1000),
                      QFileDevice::FileModificationTime);
        return path;
    }
    // A folder that does not exist yet counts as 0 bytes. The trash folder lies beside the root,
    // not in it, so files moved there are not counted.
    qint64 folderBytes() const
    {
        qint64 total = 0;
        for (const QString &folder : {"tmdb", "other"})
            for (const QFileInfo &info : QDir(QDir(root()).filePath(folder)).entryInfoList(QDir::Files))
                total += info.size();
        return total;
    }

    TempDir dir;
    FakeServer server;
    fw::WorkerPool pool{1};
};

TEST_F(PosterCache, SimultaneousFetchesOfOneUrlShareOneRequest)
{
    // The delay keeps the first request open long enough for the second fetch to join it.
    server.route("GET", "/t/p/w500/a.jpg", FakeReply::bytes("JPEGDATA", "image/jpeg").withDelay(std::chrono::milliseconds(100)));
    auto cache = makeCache();
    const QString url = server.url("/t/p/w500/a.jpg").toString();
    auto first = cache->fetch(url);
    auto second = cache->fetch(url);
    // The count is taken before either task is waited on, so a fetch must register itself as soon
    // as it is called.
    EXPECT_EQ(cache->inFlightCount(), 1);
    EXPECT_EQ(runTask(std::move(first)), QByteArray("JPEGDATA"));
    EXPECT_EQ(runTask(std::move(second)), QByteArray("JPEGDATA"));
    EXPECT_EQ(server.requestCount(), 1);

    // The file name is the SHA-1 of the full URL in hex, so changing how URLs are written would
    // orphan files already stored.
    const QString expectedName = QString::fromLatin1(QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex());
    EXPECT_EQ(runTask(cache->fileFor(url)), QDir(root()).filePath("tmdb/" + expectedName)) << "the test server is the TMDB host";
    EXPECT_TRUE(QFileInfo::exists(QDir(root()).filePath("tmdb/" + expectedName)));
    EXPECT_EQ(runTask(cache->fetch(url)), QByteArray("JPEGDATA"));
    EXPECT_EQ(server.requestCount(), 1) << "a stored file is read, not downloaded again";

    // The folder is chosen from the base URL at the time of the call, so the same URL moves to the
    // other folder once the host changes.
    setTmdbImageBaseUrl("https://image.tmdb.org");
    const auto other = runTask(cache->fileFor(url));
    EXPECT_TRUE(other && other->contains("/other/"));
}

TEST_F(PosterCache, FailedDownloadsStoreNothingAndTryAgain)
{
    server.route("GET", "/empty.jpg", FakeReply::bytes(""));
    server.route("GET", "/missing.jpg", FakeReply::error(404));
    auto cache = makeCache();
    const QString empty = server.url("/empty.jpg").toString();
    try {
        runTask(cache->fetch(empty));
        FAIL() << "an empty body must fail";
    } catch (const PosterLoadError &e) {
        EXPECT_EQ(QString::fromStdString(e.what()), "Poster is an empty file: " + empty);
    }
    EXPECT_FALSE(cache->isStored(empty));

    const QString missing = server.url("/missing.jpg").toString();
    // A failure is not remembered: the second attempt reaches the server again. One request for
    // the empty body plus two for the missing file makes the 3 expected below.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            runTask(cache->fetch(missing));
            FAIL();
        } catch (const PosterLoadError &e) {
            EXPECT_EQ(e.statusCode(), 404);
        }
    }
    EXPECT_EQ(server.requestCount(), 3);
    EXPECT_EQ(cache->inFlightCount(), 0);
}

TEST_F(PosterCache, OnlyWebAddressesAreFetched)
{
    // The local file really exists and holds data, so the fetch has to fail because of the scheme
    // and not because nothing is there to read.
    QTemporaryFile secret;
    ASSERT_TRUE(secret.open());
    secret.write("private");
    secret.flush();
    auto cache = makeCache();
    for (const QString &url : {QUrl::fromLocalFile(secret.fileName()).toString(), QStringLiteral("ftp://127.0.0.1/x.jpg"),
                               QStringLiteral("data:image/png;base64,AAAA"), QStringLiteral("no scheme")}) {
        EXPECT_THROW(runTask(cache->fetch(url)), PosterLoadError) << url.toStdString();
    }
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(PosterCache, BodiesOverTwentyMebibytesAreRefused)
{
    // The limit is inclusive: one byte above it is refused and leaves no file behind, while a body
    // of exactly the limit is returned whole. The refusal surfaces as fw::HttpError, unlike the
    // PosterLoadError of the tests above.
    server.route("GET", "/huge.jpg", FakeReply::bytes(QByteArray(PosterDiskCache::kMaxPosterBytes + 1, 'x')));
    server.route("GET", "/limit.jpg", FakeReply::bytes(QByteArray(PosterDiskCache::kMaxPosterBytes, 'y')));
    auto cache = makeCache();
    EXPECT_THROW(runTask(cache->fetch(server.url("/huge.jpg").toString())), fw::HttpError);
    EXPECT_FALSE(cache->isStored(server.url("/huge.jpg").toString()));
    EXPECT_EQ(runTask(cache->fetch(server.url("/limit.jpg").toString())).size(), PosterDiskCache::kMaxPosterBytes);
}

TEST_F(PosterCache, PruneRemovesOldestFilesInTheBackgroundUntilUnderTheCap)
{
    auto cache = makeCache();
    // 45 files of 10 MiB, one hour apart: 450 MiB against the 400 MiB cap.
    QStringList paths;
    // File 0 is 45 hours old and file 44 one hour. Odd and even numbers alternate between the
    // folders, so the removal order has to follow age across both rather than one folder at a
    // time.
    for (int i = 0; i < 45; ++i)
        paths << putFile(i % 2 ? "tmdb" : "other", QString::number(i), 10 * kMiB, (45 - i) * 3600);
    ASSERT_EQ(folderBytes(), 450 * kMiB);

    // The pool's only thread is busy, so the prune can only finish after it is free: the event
    // loop keeps running meanwhile.
    std::promise<void> release;
    auto blocker = fw::runInBackground(pool, release.get_future().share(), [](std::shared_future<void> f) { f.wait(); });
    auto pruning = cache->prune();
    QCoreApplication::processEvents();
    EXPECT_EQ(folderBytes(), 450 * kMiB);
    // The release must come before waiting on the blocker, which would otherwise never finish.
    release.set_value();
    runTask(std::move(blocker));
    runTask(std::move(pruning));

    EXPECT_LE(folderBytes(), 400 * kMiB);
    EXPECT_EQ(folderBytes(), 400 * kMiB) << "stops as soon as the total fits";
    // The excess of 50 MiB is five files of 10 MiB, so 0 to 4 go and 5 onwards stay.
    for (int i = 0; i < 45; ++i)
        EXPECT_EQ(QFileInfo::exists(paths[i]), i >= 5) << i;
}

TEST_F(PosterCache, OldOtherFilesAgeOutAndLeftoverTrashGoes)
{
    auto cache = makeCache();
    // Both files are 15 days old and together only 20 bytes, far below the cap, so age alone
    // decides: it removes the one in other, while tmdb has no such limit at this age.
    const QString oldOther = putFile("other", "a", 10, 15 * 86400);
    const QString oldTmdb = putFile("tmdb", "b", 10, 15 * 86400);
    // A trash folder left by an interrupted clear is imitated here; the prune has to remove it
    // along with its contents.
    QDir().mkpath(root() + "_trash/tmdb");
    runTask(cache->prune());
    EXPECT_FALSE(QFileInfo::exists(oldOther));
    EXPECT_TRUE(QFileInfo::exists(oldTmdb));
    EXPECT_FALSE(QFileInfo::exists(root() + "_trash"));
}

TEST_F(PosterCache, FilesDatedAheadOfNowCountAsTheOldest)
{
    // After the one-byte file ages out, 30 MiB remain against 25 MiB, so removing one tmdb file is
    // enough. If the future date counted as newest, the ten-day-old file would go in its place.
    auto cache = makeCache(25 * kMiB);
    const QString futureOther = putFile("other", "a", 1, -86400);
    const QString futureTmdb = putFile("tmdb", "b", 10 * kMiB, -365 * 86400);
    const QString olderTmdb = putFile("tmdb", "c", 10 * kMiB, 10 * 86400);
    const QString newerTmdb = putFile("tmdb", "d", 10 * kMiB, 3600);
    runTask(cache->prune());
    EXPECT_FALSE(QFileInfo::exists(futureOther)) << "an other file dated ahead ages out";
    EXPECT_FALSE(QFileInfo::exists(futureTmdb)) << "pruned first";
    EXPECT_TRUE(QFileInfo::exists(olderTmdb));
    EXPECT_TRUE(QFileInfo::exists(newerTmdb));
}

TEST_F(PosterCache, MarkReadTouchesOnlyStaleTmdbFiles)
{
    auto cache = makeCache();
    const QString staleTmdb = putFile("tmdb", "a", 1, 2 * 86400);
    const QString freshTmdb = putFile("tmdb", "b", 1, 3600);
    const QString staleOther = putFile("other", "c", 1, 2 * 86400);
    const QString futureTmdb = putFile("tmdb", "d", 1, -30 * 86400);
    const auto before = [](const QString &p) { return QFileInfo(p).lastModified().toMSecsSinceEpoch(); };
    // These times are read before any markRead call, so the checks below can demand that they are
    // exactly unchanged.
    const qint64 fresh = before(freshTmdb), other = before(staleOther);
    cache->markRead(staleTmdb);
    cache->markRead(freshTmdb);
    // Reading does not renew a file in other, so its age keeps counting from its existing time and
    // it can still expire.
    cache->markRead(staleOther);
    cache->markRead(futureTmdb);
    EXPECT_GT(before(staleTmdb), fw::Clock::instance().nowMs() - 60'000);
    EXPECT_LT(before(futureTmdb), fw::Clock::instance().nowMs() + 60'000) << "a file dated ahead gets the time of now";
    EXPECT_EQ(before(freshTmdb), fresh);
    EXPECT_EQ(before(staleOther), other);
}

TEST_F(PosterCache, ClearLeavesEmptyFoldersAndForgetsStoredUrls)
{
    server.route("GET", "/a.jpg", FakeReply::bytes("A"));
    auto cache = makeCache();
    const QString url = server.url("/a.jpg").toString();
    runTask(cache->fetch(url));
    ASSERT_TRUE(cache->isStored(url));
    runTask(cache->clear());
    EXPECT_FALSE(cache->isStored(url));
    // Both folders must exist after a clear, even though this test stored a file in just one of
    // them.
    EXPECT_EQ(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), (QStringList{"other", "tmdb"}));
    EXPECT_TRUE(QDir(root() + "/tmdb").isEmpty());
    // The trash is waited for separately, because clear may complete before the old files are
    // deleted from it.
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(root() + "_trash"); }));
    // The server count rises to 2, which shows that the clear also dropped the record of the URL
    // and prefetch downloads it afresh.
    runTask(cache->prefetch(url));
    EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(PosterCache, ColourExtractionReadsThroughTheCache)
{
    server.route("GET", "/c.jpg", FakeReply::bytes("COLOURS"));
    const QString url = server.url("/c.jpg").toString();
    {
        auto cache = makeCache();
        PosterPaletteImageSource source(*cache);
        EXPECT_EQ(runTask(source.imageBytes(url, fw::CancelToken())), QByteArray("COLOURS"));
    }
    auto nextRun = makeCache();
    PosterPaletteImageSource source(*nextRun);
    EXPECT_EQ(runTask(source.imageBytes(url, fw::CancelToken())), QByteArray("COLOURS"));
    EXPECT_EQ(server.requestCount(), 1) << "the file of an earlier run is used";
}

} // namespace
