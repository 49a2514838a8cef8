/*
 * Checks how the HTTP client delivers a response body: into a file, into the response, or piece by
 * piece to a callback. The tests route a path on the fixture's fake server, send one or more
 * requests through its client, then compare the bytes, the files on disk and the error kind with
 * what was served. File downloads collect in a .tmp neighbour of the target, and the tests pin
 * down when that neighbour is kept, continued, dropped or moved into place. The later tests cover
 * streaming, cancelling from inside a callback and a reader that pauses the flow.
 */
#include "http_test_support.h"

#include <QFile>
#include <QTimer>

using namespace std::chrono_literals;
using tavoro::fakes::FakeReply;
using tavoro::fakes::FakeRequest;
using tavoro::fw::HttpError;
using tavoro::fw::HttpFailureKind;
using tavoro::fw::HttpRequest;
using tavoro::testing::HttpClientTest;
using tavoro::testing::httpErrorOf;
using tavoro::testing::runTask;

namespace {

// The i / 256 term shifts the pattern every 256 bytes, so misplaced data shows up in a comparison:
// byte 256 is (1792 + 1) % 251 = 36, where i * 7 alone would give 35.
QByteArray downloadPayload(int size)
{
    QByteArray out;
    out.reserve(size);
    for (int i = 0; i < size; ++i)
        out.append(char((i * 7 + i / 256) % 251));
    return out;
}

// A file that can't be opened reads as empty, just like an empty one, so comparing with a
// non-empty payload also proves that the file exists.
QByteArray downloadRead(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs that; a failed open leaves only this helper and the
// calling test runs on. The QFile destructor closes the file, so the bytes are written out before
// the request starts.
void downloadWrite(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class HttpDownloadTest : public HttpClientTest {
protected:
    // Declaration order matters: target is built from dir, and tmp from target.
    tavoro::testing::TempDir dir;
    QString target = dir.file("movie.mkv");
    QString tmp = target + ".tmp";
    QByteArray whole = downloadPayload(200'000);
};

} // namespace

TEST_F(HttpDownloadTest, StreamsIntoTmpAndMovesIntoPlaceWhenComplete)
{
    // 200'000 bytes in pieces of 40'000 make five, with pauses between them so that progress is
    // reported more than once.
    server.route("GET", "/movie", FakeReply::bytes(whole).inChunks(40'000, 25ms));
    int calls = 0;
    bool sawOnlyTmp = true;
    qint64 lastReceived = 0;
    qint64 lastTotal = 0;
    auto request = HttpRequest::get(QUrl("/movie")).downloadTo(target);
    request.onReceiveProgress = [&](qint64 received, qint64 total) {
        ++calls;
        // Once false it stays false, so a single early appearance of the target fails the test.
        sawOnlyTmp = sawOnlyTmp && QFile::exists(tmp) && !QFile::exists(target);
        lastReceived = received;
        lastTotal = total;
    };
    const auto response = runTask(client.send(request));

    EXPECT_EQ(response.filePath, target);
    EXPECT_TRUE(response.body.isEmpty());
    EXPECT_GT(calls, 1);
    EXPECT_TRUE(sawOnlyTmp);
    EXPECT_EQ(lastReceived, whole.size());
    EXPECT_EQ(lastTotal, whole.size());
    EXPECT_EQ(downloadRead(target), whole);
    EXPECT_FALSE(QFile::exists(tmp));
}

TEST_F(HttpDownloadTest, ResumeContinuesTheKeptPartWithARangeRequest)
{
    server.route("GET", "/movie", [this](const FakeRequest &r) { return FakeReply::ranged(r, whole); });
    // Has to be a true prefix of the payload, since the served remainder is joined to it.
    downloadWrite(tmp, whole.left(70'000));
    qint64 firstReported = -1;
    auto request = HttpRequest::get(QUrl("/movie")).downloadTo(target, true);
    request.onReceiveProgress = [&](qint64 received, qint64 total) {
        if (firstReported < 0)
            firstReported = received;
        // The total is the size of the whole file, not the 130'000 bytes still to come.
        EXPECT_EQ(total, whole.size());
    };
    runTask(client.send(request));

    EXPECT_EQ(server.lastRequest()->header("range"), "bytes=70000-");
    EXPECT_GT(firstReported, 70'000);
    EXPECT_EQ(downloadRead(target), whole);
    EXPECT_FALSE(QFile::exists(tmp));
}

TEST_F(HttpDownloadTest, ServerIgnoringTheRangeStartsOver)
{
    // Sends the full body whatever range is asked for; appending it to the kept part would give
    // 270'000 bytes.
    server.route("GET", "/movie", FakeReply::bytes(whole));
    downloadWrite(tmp, whole.left(70'000));
    runTask(client.send(HttpRequest::get(QUrl("/movie")).downloadTo(target, true)));
    EXPECT_EQ(downloadRead(target), whole);
}

TEST_F(HttpDownloadTest, FailedDownloadKeepsTheTmpOnlyWhenResumable)
{
    server.route("GET", "/movie", FakeReply::truncated(whole, 50'000));
    for (const bool resumable : {true, false}) {
        // The resumable pass leaves a .tmp behind, which would spoil the check of the second pass.
        QFile::remove(tmp);
        const HttpError error = httpErrorOf(client.send(HttpRequest::get(QUrl("/movie")).downloadTo(target, resumable)));
        EXPECT_EQ(error.kind(), HttpFailureKind::connectionError);
        EXPECT_FALSE(QFile::exists(target));
        EXPECT_EQ(QFile::exists(tmp), resumable);
        // How much arrived before the cut is not fixed, so only the content is checked: it must be
        // a prefix of the payload.
        if (resumable)
            EXPECT_EQ(downloadRead(tmp), whole.left(downloadRead(tmp).size()));
    }
}

TEST_F(HttpDownloadTest, RefusedRangeDropsTheKeptPart)
{
    server.route("GET", "/movie", [this](const FakeRequest &r) { return FakeReply::ranged(r, whole); });
    // The kept part is 200'005 bytes long, so the range would begin past the end of the 200'000
    // byte file.
    downloadWrite(tmp, whole + "extra");
    const HttpError error = httpErrorOf(client.send(HttpRequest::get(QUrl("/movie")).downloadTo(target, true)));
    EXPECT_EQ(error.statusCode(), 416);
    EXPECT_FALSE(QFile::exists(tmp));
    // so the next try starts from zero
    runTask(client.send(HttpRequest::get(QUrl("/movie")).downloadTo(target, true)));
    EXPECT_EQ(downloadRead(target), whole);
}

TEST_F(HttpDownloadTest, ErrorAnswerIsBufferedNotSaved)
{
    server.route("GET", "/movie", FakeReply::error(404, "gone"));
    const HttpError error = httpErrorOf(client.send(HttpRequest::get(QUrl("/movie")).downloadTo(target)));
    EXPECT_EQ(error.statusCode(), 404);
    EXPECT_EQ(error.response()->body, "gone");
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(tmp));
}

TEST_F(HttpDownloadTest, RangedGetReturnsThePart)
{
    server.route("GET", "/movie", [this](const FakeRequest &r) { return FakeReply::ranged(r, whole); });
    // Both ends are inclusive: 10 to 19 is ten bytes, hence mid(10, 10) below.
    const auto response = runTask(client.send(HttpRequest::get(QUrl("/movie")).withRange(10, 19)));
    EXPECT_EQ(response.statusCode, 206);
    EXPECT_EQ(response.body, whole.mid(10, 10));
    EXPECT_EQ(response.header("content-range"), "bytes 10-19/200000");
}

TEST_F(HttpDownloadTest, StreamedBodyGoesToTheCallbackInChunks)
{
    server.route("GET", "/guide.xml", FakeReply::bytes(whole).inChunks(40'000, 25ms));
    QByteArray collected;
    int chunks = 0;
    auto request = HttpRequest::get(QUrl("/guide.xml"));
    request.onData = [&](const QByteArray &chunk) {
        collected += chunk;
        ++chunks;
    };
    const auto response = runTask(client.send(request));
    EXPECT_TRUE(response.body.isEmpty());
    EXPECT_GT(chunks, 1);
    EXPECT_EQ(collected, whole);
}

TEST_F(HttpDownloadTest, CallbackCanCancelAStreamMidway)
{
    server.route("GET", "/guide.xml", FakeReply::bytes(whole).inChunks(10'000, 5ms));
    tavoro::fw::CancelToken token;
    auto request = HttpRequest::get(QUrl("/guide.xml")).withCancel(token);
    request.onReceiveProgress = [&](qint64 received, qint64) {
        // Cancels from inside the client's own callback, with most of the 200'000 bytes still
        // unsent.
        if (received > 30'000)
            token.cancel();
    };
    EXPECT_EQ(httpErrorOf(client.send(request)).kind(), HttpFailureKind::cancel);
}

TEST_F(HttpDownloadTest, EndlessStreamEndsWhenTheCallerCancels)
{
    // unpaced: a loopback flood must not starve the reply's signals
    server.route("GET", "/live/1.ts", FakeReply::stream([](qint64) { return std::optional(QByteArray(4096, 't')); }));
    tavoro::fw::CancelToken token;
    qint64 seen = 0;
    auto request = HttpRequest::get(QUrl("/live/1.ts")).withCancel(token);
    request.onData = [&](const QByteArray &chunk) {
        seen += chunk.size();
        if (seen > 100'000)
            token.cancel();
    };
    EXPECT_EQ(httpErrorOf(client.send(request)).kind(), HttpFailureKind::cancel);
    EXPECT_GT(seen, 100'000);
    // The server side has to wind down too, not just the caller's task.
    EXPECT_TRUE(server.waitForIdle());
}

namespace {

TEST_F(HttpDownloadTest, HeldBackStreamWaitsPastTheReceiveTimeoutAndEndsWhole)
{
    // 4 MB: more than the transport buffers, so the sender really waits
    const QByteArray big = downloadPayload(4 << 20);
    server.route("GET", "/list.json", FakeReply::bytes(big));
    auto flow = std::make_shared<tavoro::fw::HttpStreamFlow>();
    QByteArray collected;
    auto request = HttpRequest::get(QUrl("/list.json"));
    // long enough that a loaded machine still delivers the next chunk in time
    request.receiveTimeout = 1s;
    request.flow = flow;
    bool heldOnce = false;
    request.onData = [&](const QByteArray &chunk) {
        collected += chunk;
        EXPECT_LE(chunk.size(), 64 * 1024);
        // Without heldOnce, every chunk after the first mebibyte would pause the flow again.
        if (!heldOnce && collected.size() > (1 << 20)) {
            heldOnce = true;
            flow->pause();
            // twice the receive time-out of silence, held by the reader
            QTimer::singleShot(2500, [flow] { flow->resume(); });
        }
    };
    const auto response = runTask(client.send(request));
    EXPECT_TRUE(heldOnce);
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(collected, big);
}

} // namespace
