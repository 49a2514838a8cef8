// Answers that misbehave without ever going silent for long: a trickle and a gzip bomb sent as
// the transfer's encoding. Both must end early with a failure that says what happened.
#include "fake_hostile_server.h"
#include "http_test_support.h"

#include <QElapsedTimer>
#include <QTimer>

#include <zlib.h>

#include <atomic>
#include <thread>

using namespace std::chrono_literals;

namespace tavoro {
namespace {

using fakes::FakeHostileServer;
using fakes::HostileMode;
using testing::httpErrorOf;

class HttpHostileAnswerTest : public ::testing::Test {
protected:
    fw::HttpClientOptions options() const
    {
        fw::HttpClientOptions o;
        o.baseUrl = QUrl(server.baseUrl());
        o.connectTimeout = 2s;
        o.receiveTimeout = 2s;
        return o;
    }

    FakeHostileServer server;
};

TEST_F(HttpHostileAnswerTest, ATrickleFailsOnItsPaceThoughItIsNeverSilentForLong)
{
    server.setMode(HostileMode::trickle);
    server.setTricklePause(50ms);
    fw::HttpClientOptions o = options();
    o.minimumRate = fw::HttpMinimumRate{1024, 400ms};
    fw::HttpNetworkClient client(o);
    const fw::HttpError error = httpErrorOf(client.get(QUrl(QStringLiteral("/playlist.m3u"))));
    EXPECT_EQ(error.kind(), fw::HttpFailureKind::receiveTimeout);
    EXPECT_EQ(error.message(), QString::fromLatin1(fw::http_messages::receiveTimeout));
    EXPECT_EQ(error.cause(), QStringLiteral("fewer than 1024 bytes in 400 ms"));
}

TEST_F(HttpHostileAnswerTest, AReaderHoldingTheBodyBackIsNotTakenForASlowSender)
{
    // a sender far above the minimum pace; the window leaves room for the fake server's and
    // the transport's threads to be held back on a busy machine, the hold spans two rate checks
    const QByteArray piece(16 * 1024, 'x');
    constexpr qint64 pieces = 16;
    auto sent = std::make_shared<std::atomic<bool>>(false);
    server.route("GET", QStringLiteral("/steady"), [piece, sent](const auto &) {
        return fakes::FakeReply::stream([piece, sent](qint64 i) -> std::optional<QByteArray> {
            if (i < pieces)
                return piece;
            *sent = true;
            return std::nullopt;
        });
    });
    constexpr auto window = 600ms;
    fw::HttpClientOptions o = options();
    o.minimumRate = fw::HttpMinimumRate{1024, window};
    fw::HttpNetworkClient client(o);
    fw::HttpRequest request = fw::HttpRequest::get(QUrl(QStringLiteral("/steady")));
    auto flow = std::make_shared<fw::HttpStreamFlow>();
    QByteArray body;
    QTimer reader;
    QElapsedTimer held;
    request.flow = flow;
    request.onData = [&](const QByteArray &chunk) {
        // the reader stalls after its first piece until the sender is done and two windows passed
        if (body.isEmpty()) {
            flow->pause();
            held.start();
            QObject::connect(&reader, &QTimer::timeout, [&] {
                if (*sent && held.elapsed() >= 2.5 * window.count()) {
                    reader.stop();
                    flow->resume();
                }
            });
            reader.start(20ms);
        }
        body += chunk;
    };
    testing::runTask(client.send(std::move(request)));
    EXPECT_EQ(body, piece.repeated(pieces));
    EXPECT_GE(held.elapsed(), 2.5 * window.count());
}

TEST_F(HttpHostileAnswerTest, AReaderResumingJustBeforeARateCheckIsNotTakenForASlowSender)
{
    // the whole body waits at the reader's side; the reader resumes while its thread is busy, so
    // the due rate check runs after the resume and before the transport reads again
    const QByteArray whole(256 * 1024, 'x');
    server.route("GET", QStringLiteral("/ready"), fakes::FakeReply::bytes(whole));
    fw::HttpClientOptions o = options();
    o.minimumRate = fw::HttpMinimumRate{1024, 400ms};
    fw::HttpNetworkClient client(o);
    fw::HttpRequest request = fw::HttpRequest::get(QUrl(QStringLiteral("/ready")));
    auto flow = std::make_shared<fw::HttpStreamFlow>();
    QByteArray body;
    request.flow = flow;
    request.onData = [&body, flow](const QByteArray &chunk) {
        if (body.isEmpty()) {
            flow->pause();
            // checks near 400 and 800 ms see the hold; the resume at 1000 ms and the check near
            // 1200 ms both fall due while the thread is busy from 900 to 1350 ms
            QTimer::singleShot(900ms, Qt::PreciseTimer, [] { std::this_thread::sleep_for(450ms); });
            QTimer::singleShot(1000ms, Qt::PreciseTimer, [flow] { flow->resume(); });
        }
        body += chunk;
    };
    testing::runTask(client.send(std::move(request)));
    EXPECT_EQ(body, whole);
}

TEST_F(HttpHostileAnswerTest, AGzipBombSentAsTheEncodingFailsAsTooLargeWhenUnpacked)
{
    server.setMode(HostileMode::gzipBombEncoding);
    fw::HttpClientOptions o = options();
    o.maxBodyBytes = 8 << 20;
    // long enough that a time-out could not be mistaken for the cap
    o.receiveTimeout = 20s;
    fw::HttpNetworkClient client(o);
    for (const char *path : {"/playlist.m3u", "/player_api.php?action=get_vod_streams"}) {
        SCOPED_TRACE(path);
        QElapsedTimer took;
        took.start();
        const fw::HttpError error = httpErrorOf(client.get(QUrl(QString::fromLatin1(path))));
        EXPECT_EQ(error.bodyLimit(), 8 << 20);
        EXPECT_EQ(error.message(), QString::fromLatin1(fw::http_messages::tooLarge));
        EXPECT_LT(took.elapsed(), 15000);
        // eight megabytes unpacked before the cap are not kept with the failure
        ASSERT_TRUE(error.response());
        EXPECT_EQ(error.response()->body.size(), 0);
    }
}

// `plain` compressed with the given window bits (31 gzip, 15 zlib, -15 raw deflate).
QByteArray compressed(const QByteArray &plain, int windowBits)
{
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&zs, uLong(plain.size()))) + 32, Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
    zs.avail_in = uInt(plain.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.truncate(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return out;
}

TEST_F(HttpHostileAnswerTest, CompressedAnswersAreUnpackedAndACutOneFails)
{
    QByteArray plain;
    for (int i = 0; i < 20000; ++i)
        plain += "line " + QByteArray::number(i) + '\n';
    const struct {
        const char *encoding;
        QByteArray body;
    } cases[] = {{"gzip", compressed(plain, 31)}, {"deflate", compressed(plain, 15)}, {"deflate", compressed(plain, -15)}};
    fw::HttpNetworkClient client(options());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.encoding);
        server.route("GET", QStringLiteral("/packed"),
                     fakes::FakeReply::bytes(c.body).withHeader("Content-Encoding", c.encoding).inChunks(4096, 0ms));
        EXPECT_EQ(testing::runTask(client.get(QUrl(QStringLiteral("/packed")))).body, plain);
        // whole bytes, cut before the compressed stream's end
        server.route("GET", QStringLiteral("/packed"),
                     fakes::FakeReply::bytes(c.body.left(c.body.size() / 2)).withHeader("Content-Encoding", c.encoding));
        EXPECT_EQ(httpErrorOf(client.get(QUrl(QStringLiteral("/packed")))).kind(), fw::HttpFailureKind::connectionError);
    }
}

} // namespace
} // namespace tavoro
