/*
 * Tests the relay that hands a provider's film or live stream to a Cast receiver, together with
 * the address choice and the upstream reader below it. A FakeServer plays the provider; the tests
 * set its routes, start the relay on one of its paths, and then act as viewers through httplib.
 * Many tests count the provider's requests, so they clear its log after the steps that cost
 * requests of their own. Provider handlers, relay log calls and viewers can run on different
 * threads, which is why shared state is atomic or locked. Real media made by the helpers is used
 * where segments are cut.
 */
#include "core/relay/cast_relay.h"

#include "core/relay/local_serving.h"
#include "core/relay/relay_upstream.h"
#include "fake_server.h"
#include "relay_test_support.h"

#include <QFile>
#include <QProcess>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <httplib.h>

#include <thread>
#include <vector>

#include "case_names.h"

#include <gtest/gtest.h>

using namespace tavoro::relay;
using namespace tavoro::relay::testing;
using tavoro::fakes::FakeReply;
using tavoro::fakes::FakeRequest;
using tavoro::fakes::FakeServer;

namespace {

// The i / 251 term breaks the 256 byte period that i * 7 alone would have: byte 0 is 0, while byte
// 256 is (1792 + 1) & 255 = 1. A range cut from the wrong offset therefore does not pass as the
// right one.
QByteArray patterned(int n)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 7 + i / 251) & 0xFF);
    return b;
}

// A file that cannot be opened gives an empty array, not an error of its own.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Members are destroyed in reverse order, so the relay goes first, while the provider it reads
// from and the log and mutex its callback uses still exist. Keep the relay last.
struct RelayFixture {
    FakeServer provider;
    QStringList log;
    std::mutex logMutex;
    std::unique_ptr<CastRelay> relay;

    // Starts the relay on one of the provider's paths. The callback keeps a pointer to this
    // fixture, so the fixture must stay where it is while the relay runs.
    void startOn(const QString &path)
    {
        CastRelayOptions options;
        options.bindAddress = QHostAddress(QHostAddress::LocalHost);
        options.threads = 16;
        options.log = [this](const QString &line) {
            std::lock_guard lock(logMutex);
            log << line;
        };
        relay = CastRelay::start(provider.url(path), options);
    }
    // path below the relay's base, e.g. "/vod.mp4"
    std::string relayPath(const QString &below) const
    {
        // Keeps only the path and query, still percent-encoded, because httplib clients are given
        // the host and port separately.
        return QUrl(relay->baseUrl() + below).toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority).toStdString();
    }
    // Builds a new client on each call, so viewers on different threads need not share one.
    httplib::Client client() const
    {
        const QUrl base(relay->baseUrl());
        httplib::Client c(base.host().toStdString(), base.port());
        c.set_read_timeout(30, 0);
        return c;
    }
};

} // namespace

TEST(LocalAddress, ChoosesTheTelevisionsNetworkThenAnEnInterface)
{
    const QList<LocalInterfaceAddress> both{{"utun0", QHostAddress("10.8.0.2")}, {"en0", QHostAddress("192.168.1.20")}};
    struct Case {
        const char *television;
        QList<LocalInterfaceAddress> addresses;
        std::optional<QString> expected;
    } cases[] = {
        {"192.168.1.50", both, "192.168.1.20"},
        {"", both, "192.168.1.20"},
        {"10.8.0.99", both, "10.8.0.2"},
        {"192.168.1", both, "192.168.1.20"},
        {"192.168.1.300", both, "192.168.1.20"},
        {"192.168.1.50", {{"lo", QHostAddress("127.0.0.1")}, {"en0", QHostAddress("169.254.3.4")}}, std::nullopt},
        {"", {{"wlan0", QHostAddress("0.0.0.0")}, {"wlan0", QHostAddress("172.16.0.4")}}, "172.16.0.4"},
    };
    for (const Case &c : cases) {
        const auto chosen = chooseLocalAddress(c.television, c.addresses);
        EXPECT_EQ(chosen ? std::optional(chosen->toString()) : std::nullopt, c.expected) << c.television;
    }
    // Exactly four numeric parts are required; three parts or a letter give no value.
    EXPECT_FALSE(ipv4Parts("1.2.3"));
    EXPECT_FALSE(ipv4Parts("1.2.3.x"));
    EXPECT_EQ(ipv4Parts("1.2.3.4"), (std::array<int, 4>{1, 2, 3, 4}));
}

TEST(RelayUpstream, FollowsRedirectsAndRemembersTheFinalAddress)
{
    FakeServer provider;
    const QByteArray film = patterned(5000);
    provider.route("GET", "/a", FakeReply::text("", 302).withHeader("Location", "/b"));
    // The target is relative and has to be resolved against /b: "sub/../c" becomes /c.
    provider.route("GET", "/b", FakeReply::text("", 301).withHeader("Location", "sub/../c"));
    provider.route("GET", "/c", [&](const FakeRequest &r) { return FakeReply::ranged(r, film); });
    CastRelayUpstream upstream(provider.url("/a"));
    EXPECT_EQ(upstream.readRange(100, 100), film.mid(100, 100));
    // One request each for /a, /b and /c.
    EXPECT_EQ(provider.requestCount(), 3);
    EXPECT_EQ(upstream.totalBytes(), 5000);
    EXPECT_EQ(provider.requestCount(), 4); // straight to the remembered address
    // Each request must look the same to the provider, including those sent after a redirect.
    for (const FakeRequest &r : provider.requests()) {
        EXPECT_EQ(r.userAgent(), "VLC/3.0.18 LibVLC/3.0.18");
        EXPECT_EQ(r.header("accept"), "*/*");
    }
    // the remembered address now refuses: the walk starts again within the same open
    provider.route("GET", "/c", FakeReply::error(403));
    provider.route("GET", "/b", [&](const FakeRequest &r) { return FakeReply::ranged(r, film); });
    provider.clearLog();
    EXPECT_EQ(upstream.readRange(0, 10), film.left(10));
    EXPECT_EQ(provider.requests().size(), 3u); // /c refused, then /a and /b
}

TEST(RelayUpstream, SixRedirectsReturnTheSixthAnswerAndRememberNothing)
{
    FakeServer provider;
    // Each address redirects to the next, from /r0 up to /r7. There are more routes than the
    // reader will follow, so the stop comes from its limit and not from the end of the chain.
    for (int i = 0; i < 7; ++i)
        provider.route("GET", QStringLiteral("/r%1").arg(i), FakeReply::text("", 302).withHeader("Location", QStringLiteral("/r%1").arg(i + 1).toUtf8()));
    CastRelayUpstream upstream(provider.url("/r0"));
    const UpstreamResponse r = upstream.open(std::nullopt);
    EXPECT_EQ(r.status, 302);
    // Six requests cover /r0 to /r5, and the answer of the sixth is returned as it stands, with
    // its 302.
    EXPECT_EQ(r.finalUrl.path(), QStringLiteral("/r5"));
    EXPECT_EQ(provider.requestCount(), 6);
    provider.clearLog();
    // Had an address inside the chain been remembered, this second walk would not begin at /r0 and
    // take six requests again.
    upstream.open(std::nullopt);
    EXPECT_EQ(provider.requests().size(), 6u);
}

TEST(RelayUpstream, RangeAnswersAreCheckedAgainstTheAskedRange)
{
    FakeServer provider;
    const QByteArray film = patterned(4000);
    provider.route("GET", "/ignores", FakeReply::bytes(film)); // answers 200 with the whole file
    provider.route("GET", "/short", FakeReply::error(416));
    provider.route("GET", "/sized", FakeReply::bytes("x").withHeader("Content-Range", "bytes 0-0/123456"));
    provider.route("GET", "/star", FakeReply::bytes("x").withHeader("Content-Range", "bytes 0-0/*"));
    CastRelayUpstream ignores(provider.url("/ignores"));
    // A 200 answer starts at byte 0, so the first 100 bytes can be cut from it even though the
    // provider ignored the range.
    EXPECT_EQ(ignores.readRange(0, 100), film.left(100));
    // the head of the file is not bytes 1000 to 1099
    EXPECT_FALSE(ignores.readRange(1000, 100));
    // Without a Content-Range the full size is treated as unknown, although the whole file was
    // sent.
    EXPECT_FALSE(ignores.totalBytes());
    EXPECT_FALSE(CastRelayUpstream(provider.url("/short")).readRange(0, 10));
    // The size is the number after the slash in Content-Range. A star there, as in the next case,
    // means the provider does not know it.
    EXPECT_EQ(CastRelayUpstream(provider.url("/sized")).totalBytes(), 123456);
    EXPECT_FALSE(CastRelayUpstream(provider.url("/star")).totalBytes());
    // A refused connection also ends in an empty result and not in an exception.
    EXPECT_FALSE(CastRelayUpstream(QUrl("http://127.0.0.1:1/none")).readRange(0, 10));
}

TEST(CastRelay, ServesOnlyTokenPathsOnTheChosenAddress)
{
    RelayFixture f;
    f.provider.route("GET", "/film.mp4", [](const FakeRequest &r) { return FakeReply::ranged(r, patterned(1000), "video/mp4"); });
    f.startOn("/film.mp4");
    ASSERT_TRUE(f.relay);
    const QUrl base(f.relay->baseUrl());
    EXPECT_EQ(base.host(), QStringLiteral("127.0.0.1"));
    const QString token = base.path().section(QLatin1Char('/'), 1, 1);
    EXPECT_EQ(token.size(), 22);
    // Percent-encoding leaves the token unchanged, so it can stand in a URL path as it is.
    EXPECT_EQ(token, QString::fromLatin1(QUrl::toPercentEncoding(token)));
    auto client = f.client();
    // No token, a wrong one of the right length, the bare root, and the right token with nothing
    // after it.
    for (const std::string &path : {std::string("/tavoro-cast/vod.mp4"), std::string("/AAAAAAAAAAAAAAAAAAAAAA/tavoro-cast/vod.mp4"),
                                    std::string("/"), "/" + token.toStdString()}) {
        const auto res = client.Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
    }
    // Bad paths are turned away without a request upstream. The zero also shows that starting the
    // relay did not contact the provider.
    EXPECT_EQ(f.provider.requestCount(), 0);
    const auto ok = client.Get(f.relayPath("/vod.mp4"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
    EXPECT_FALSE(ok->has_header("Access-Control-Allow-Origin"));
    EXPECT_EQ(ok->get_header_value("Cache-Control"), "no-store");
    // bound to 127.0.0.1 only: another loopback address finds nobody listening
    httplib::Client other("127.0.0.2", base.port());
    other.set_connection_timeout(2, 0);
    EXPECT_FALSE(other.Get(f.relayPath("/vod.mp4")));
    // a second relay has its own token
    RelayFixture second;
    second.startOn("/film.mp4");
    EXPECT_NE(QUrl(second.relay->baseUrl()).path(), base.path());
}

TEST(CastRelay, VodPassesRangesAndUpstreamStatuses)
{
    RelayFixture f;
    const QByteArray film = patterned(5000);
    f.provider.route("GET", "/movie/alice/s3cret/7.mp4", [&](const FakeRequest &r) { return FakeReply::ranged(r, film, "video/mp4"); });
    f.startOn("/movie/alice/s3cret/7.mp4");
    auto client = f.client();
    // Both ends of a byte range are included, so 100-199 is 199 - 100 + 1 = 100 bytes.
    const auto part = client.Get(f.relayPath("/vod.mp4"), {{"Range", "bytes=100-199"}});
    ASSERT_TRUE(part);
    EXPECT_EQ(part->status, 206);
    EXPECT_EQ(part->get_header_value("Content-Range"), "bytes 100-199/5000");
    EXPECT_EQ(part->get_header_value("Accept-Ranges"), "bytes");
    EXPECT_EQ(part->get_header_value("Content-Length"), "100");
    EXPECT_EQ(QByteArray::fromStdString(part->body), film.mid(100, 100));
    // The receiver's range goes upstream in the same form, so the provider sends only the part
    // that was asked for.
    EXPECT_EQ(f.provider.lastRequest()->header("range"), "bytes=100-199");

    const auto head = client.Head(f.relayPath("/vod.mp4"));
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_EQ(head->get_header_value("Content-Length"), "5000");
    EXPECT_TRUE(head->body.empty());

    // An error the provider does answer with keeps its status; compare the 502 below, for a
    // provider that does not answer at all.
    f.provider.route("GET", "/movie/alice/s3cret/7.mp4", FakeReply::error(404));
    const auto missing = client.Get(f.relayPath("/vod.mp4"));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    EXPECT_EQ(missing->body, "Upstream error 404");

    f.provider.stop();
    const auto gone = client.Get(f.relayPath("/vod.mp4"));
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->status, 502);
    std::lock_guard lock(f.logMutex);
    // An empty log would pass the search for credentials without showing anything.
    EXPECT_FALSE(f.log.isEmpty());
    for (const QString &line : f.log) {
        EXPECT_FALSE(line.contains(QLatin1String("s3cret"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1String("alice"))) << line.toStdString();
    }
}

namespace {

// A provider that honours one range of any form (closed, open, suffix) and answers several with
// the whole, written apart from the relay's own range code.
FakeReply honouringProvider(const FakeRequest &r, const QByteArray &whole)
{
    const qint64 size = whole.size();
    // The pattern is anchored at both ends, so a list such as "bytes=0-9,20-29" does not match and
    // gets the whole file.
    static const QRegularExpression one(QStringLiteral("^bytes=(\\d*)-(\\d*)$"));
    const auto m = one.match(QString::fromLatin1(r.header("range").trimmed()));
    // "bytes=-" matches the pattern with both numbers empty and names no range, so it is treated
    // like a missing header.
    if (!r.hasHeader("range") || !m.hasMatch() || (m.captured(1).isEmpty() && m.captured(2).isEmpty()))
        return FakeReply::bytes(whole, "video/mp4");
    qint64 from = 0, to = size - 1;
    if (m.captured(1).isEmpty()) {
        // A suffix counts from the end: of 300000 bytes, "bytes=-500" starts at 299500. One longer
        // than the file would start below zero and is held at 0.
        from = std::max<qint64>(0, size - m.captured(2).toLongLong());
    } else {
        // An open range keeps the last byte as its end, and a closed one that reaches past the
        // file is cut back to it.
        from = m.captured(1).toLongLong();
        if (!m.captured(2).isEmpty())
            to = std::min(m.captured(2).toLongLong(), size - 1);
    }
    // This must come before the cut: a start at or past the size leaves no byte to send, and the
    // 416 carries the size after a star.
    if (from >= size)
        return FakeReply::error(416).withHeader("Content-Range", "bytes */" + QByteArray::number(size));
    FakeReply reply = FakeReply::bytes(whole.mid(from, to - from + 1), "video/mp4");
    // The reply was built as a plain 200, so the status has to be changed for a partial answer.
    reply.status = 206;
    return reply.withHeader("Content-Range", "bytes " + QByteArray::number(from) + '-' + QByteArray::number(to) + '/' + QByteArray::number(size));
}

} // namespace

TEST(CastRelay, VodAnswersEveryFormOfRangeWithTheFilesOwnBytes)
{
    const QByteArray film = patterned(300000);
    const qint64 n = film.size();
    const QByteArray size = QByteArray::number(n);
    // One request and the answer expected for it. An empty contentRange means that the header must
    // be absent, and for 416 the from and length fields are not used.
    struct Case {
        const char *name;
        QByteArray range; // empty: no Range header
        int status;
        qint64 from;
        qint64 length;
        QByteArray contentRange;
    };
    const Case cases[] = {
        {"no range", "", 200, 0, n, ""},
        {"closed", "bytes=100-199", 206, 100, 100, "bytes 100-199/" + size},
        {"first byte", "bytes=0-0", 206, 0, 1, "bytes 0-0/" + size},
        {"closed past the end", "bytes=299000-400000", 206, 299000, 1000, "bytes 299000-299999/" + size},
        {"open", "bytes=1000-", 206, 1000, n - 1000, "bytes 1000-299999/" + size},
        {"open at the last byte", "bytes=299999-", 206, 299999, 1, "bytes 299999-299999/" + size},
        {"suffix", "bytes=-500", 206, n - 500, 500, "bytes 299500-299999/" + size},
        {"suffix longer than the file", "bytes=-400000", 206, 0, n, "bytes 0-299999/" + size},
        {"start at the end", "bytes=300000-", 416, 0, 0, "bytes */" + size},
        {"start past the end", "bytes=7000000-", 416, 0, 0, "bytes */" + size},
        {"several", "bytes=0-9,20-29", 200, 0, n, ""},
    };
    // The receiver must see the same answers whether or not the provider honours ranges. When it
    // does not, the relay has to cut the bytes out of the full answer itself.
    for (const bool honours : {true, false}) {
        // A new relay for each kind of provider, so nothing learnt about the first one carries
        // over to the second.
        RelayFixture f;
        if (honours)
            f.provider.route("GET", "/film.mp4", [&](const FakeRequest &r) { return honouringProvider(r, film); });
        else
            f.provider.route("GET", "/film.mp4", FakeReply::bytes(film, "video/mp4"));
        f.startOn("/film.mp4");
        auto client = f.client();
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(honours ? "upstream with ranges, " : "upstream without ranges, ") + c.name);
            httplib::Headers headers;
            if (!c.range.isEmpty())
                headers.emplace("Range", c.range.toStdString());
            // HEAD must announce the same status, range and length as GET; only the body is left
            // out.
            for (const bool head : {false, true}) {
                SCOPED_TRACE(head ? "HEAD" : "GET");
                const auto answer = head ? client.Head(f.relayPath("/vod.mp4"), headers) : client.Get(f.relayPath("/vod.mp4"), headers);
                ASSERT_TRUE(answer);
                EXPECT_EQ(answer->status, c.status);
                // Headers are kept as a multimap, so counting them also catches a Content-Range
                // that was sent twice.
                EXPECT_EQ(answer->headers.count("Content-Range"), c.contentRange.isEmpty() ? 0u : 1u);
                EXPECT_EQ(QByteArray::fromStdString(answer->get_header_value("Content-Range")), c.contentRange);
                if (c.status == 416)
                    continue;
                EXPECT_EQ(answer->get_header_value("Content-Length"), std::to_string(c.length));
                // Compared as a plain condition, so a failure prints the size and not 300000 bytes
                // of binary data.
                if (!head)
                    EXPECT_TRUE(QByteArray::fromStdString(answer->body) == film.mid(c.from, c.length))
                        << "got " << answer->body.size() << " bytes";
            }
        }
    }
}

TEST(CastRelay, PackagedRepliesAnswerRangesOnce)
{
    RelayFixture f;
    const QByteArray ts = fileBytes(madeMedia("h264", "aac", "mpegts", 20));
    f.provider.route("GET", "/rec.ts", [&](const FakeRequest &r) { return FakeReply::ranged(r, ts, "video/mp2t"); });
    f.startOn("/rec.ts");
    // Asserted first because /seg.ts only has segments to serve when the source is recognised as a
    // transport stream.
    ASSERT_TRUE(f.relay->isTransportStream());
    auto client = f.client();
    const auto whole = client.Get(f.relayPath("/seg.ts?i=0"));
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->status, 200);
    const QByteArray segment = QByteArray::fromStdString(whole->body);
    const QByteArray total = QByteArray::number(segment.size());
    const auto tail = client.Get(f.relayPath("/seg.ts?i=0"), {{"Range", "bytes=188-"}});
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->status, 206);
    // The range must be applied a single time. If it were applied twice, the body would begin at
    // byte 376 and not at 188, and a second header could appear.
    EXPECT_EQ(tail->headers.count("Content-Range"), 1u);
    EXPECT_EQ(QByteArray::fromStdString(tail->get_header_value("Content-Range")), "bytes 188-" + QByteArray::number(segment.size() - 1) + '/' + total);
    EXPECT_TRUE(QByteArray::fromStdString(tail->body) == segment.mid(188));
    // A start equal to the size is one past the last byte, which is the smallest start that cannot
    // be satisfied.
    const auto past = client.Get(f.relayPath("/seg.ts?i=0"), {{"Range", "bytes=" + total.toStdString() + "-"}});
    ASSERT_TRUE(past);
    EXPECT_EQ(past->status, 416);
    EXPECT_EQ(QByteArray::fromStdString(past->get_header_value("Content-Range")), "bytes */" + total);
}

namespace {

// Linux keeps one folder per thread of the process under /proc/self/task, so the number of folders
// is the number of threads.
int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

} // namespace

TEST(CastRelay, ServerStartsThreadsAsConnectionsComeAndListensWithARoomyBacklog)
{
    // no provider here: its own server's threads would be counted
    const int before = threadCount();
    CastRelayOptions options;
    options.bindAddress = QHostAddress(QHostAddress::LocalHost);
    // Nothing needs to listen at the source address, because the relay starts without asking it.
    auto relay = CastRelay::start(QUrl(QStringLiteral("http://127.0.0.1:1/film.mp4")), options);
    ASSERT_TRUE(relay);
    // the listening loop, not a pool of hundreds waiting for viewers that never come
    EXPECT_LE(threadCount() - before, 2);
    const QUrl base(relay->baseUrl());
    httplib::Client client(base.host().toStdString(), base.port());
    const auto answer = client.Get(QUrl(relay->baseUrl() + "/nothing").path().toStdString());
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 404);
    // One connection may add a thread or two, but must not bring up a large pool.
    EXPECT_LE(threadCount() - before, 4);

    QProcess ss;
    // Lists listening TCP sockets with numeric ports and no header line, filtered to the relay's
    // own port, so the output is a single row.
    ss.start(QStringLiteral("ss"), {"-ltnH", QStringLiteral("sport = :%1").arg(base.port())});
    // This also covers a tool that cannot be started. The thread checks above have already run by
    // then, so only the backlog check is skipped.
    if (!ss.waitForFinished(10000) || ss.exitCode() != 0)
        GTEST_SKIP() << "ss is not available";
    // for a listening socket the third column is its backlog
    const QStringList columns = QString::fromLocal8Bit(ss.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
    ASSERT_GE(columns.size(), 3) << columns.join(' ').toStdString();
    EXPECT_GE(columns[2].toInt(), 128) << columns.join(' ').toStdString();
}

TEST(CastRelay, ViewersAskingForOneSegmentShareOneUpstreamRead)
{
    const QByteArray ts = fileBytes(madeMedia("h264", "aac", "mpegts", 20));
    // what one viewer's segment costs upstream (finding its cut points takes reads too)
    int oneViewer = 0;
    {
        RelayFixture alone;
        alone.provider.route("GET", "/rec.ts", [&](const FakeRequest &r) { return FakeReply::ranged(r, ts, "video/mp2t"); });
        alone.startOn("/rec.ts");
        ASSERT_TRUE(alone.relay->isTransportStream());
        // Recognising the stream has cost requests already. Both relays in this test are probed
        // before their logs are cleared, so the two counts can be compared.
        alone.provider.clearLog();
        auto client = alone.client();
        const auto answer = client.Get(alone.relayPath("/seg.ts?i=1"));
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->status, 200);
        oneViewer = int(alone.provider.requests().size());
        ASSERT_GE(oneViewer, 1);
    }
    RelayFixture f;
    f.provider.route("GET", "/rec.ts", [&](const FakeRequest &r) { return FakeReply::ranged(r, ts, "video/mp2t"); });
    f.startOn("/rec.ts");
    ASSERT_TRUE(f.relay->isTransportStream());
    f.provider.clearLog();
    // a slow provider: every viewer asks while the first read is still on its way
    f.provider.setLatency(std::chrono::milliseconds(500));
    constexpr int kViewers = 24;
    std::vector<std::thread> viewers;
    // Both vectors have their full size before any thread starts, and each viewer writes only its
    // own element, so no lock is needed. A viewer without an answer leaves status 0 and an empty
    // body.
    std::vector<std::string> bodies(kViewers);
    std::vector<int> statuses(kViewers, 0);
    for (int v = 0; v < kViewers; ++v)
        viewers.emplace_back([&, v] {
            auto client = f.client();
            if (const auto answer = client.Get(f.relayPath("/seg.ts?i=1"))) {
                statuses[v] = answer->status;
                bodies[v] = answer->body;
            }
        });
    // The results may be read only after all viewers are joined.
    for (std::thread &t : viewers)
        t.join();
    for (int v = 0; v < kViewers; ++v) {
        EXPECT_EQ(statuses[v], 200) << v;
        EXPECT_FALSE(bodies[v].empty()) << v;
        EXPECT_EQ(bodies[v], bodies[0]) << v;
    }
    const int reads = int(f.provider.requests().size());
    EXPECT_EQ(reads, oneViewer) << "the reads of one viewer for " << kViewers << " viewers";
    // the next viewer gets it without a read of its own
    auto late = f.client();
    const auto again = late.Get(f.relayPath("/seg.ts?i=1"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->body, bodies[0]);
    // The count has not moved, so the finished segment was kept and served again.
    EXPECT_EQ(int(f.provider.requests().size()), reads);
}

namespace {

// A viewer that gives up after `wait` and closes its connection.
std::thread viewerLeavingAfter(const RelayFixture &f, const std::string &path, std::chrono::milliseconds wait)
{
    // The path is copied, but the fixture is captured by reference, so the caller must join the
    // thread before the fixture goes out of scope.
    return std::thread([&f, path, wait] {
        auto client = f.client();
        // The read timeout is what makes the viewer leave: Get() gives up, and the client closes
        // its connection when it is destroyed at the end of the lambda.
        client.set_read_timeout(std::chrono::duration_cast<std::chrono::microseconds>(wait));
        client.Get(path);
    });
}

} // namespace

TEST(CastRelay, BuildsAbandonedByTheirViewersFreeTheSlotsForTheNextViewer)
{
    const QByteArray ts = fileBytes(madeMedia("h264", "aac", "mpegts", 20));
    // Atomic because the test flips it while the provider's handler reads it from another thread.
    std::atomic<bool> slow{false};
    RelayFixture f;
    f.provider.route("GET", "/rec.ts", [&](const FakeRequest &r) {
        FakeReply reply = FakeReply::ranged(r, ts, "video/mp2t");
        // a provider so slow that one segment takes minutes
        if (slow)
            reply.inChunks(1024, std::chrono::milliseconds(250));
        return reply;
    });
    f.startOn("/rec.ts");
    ASSERT_TRUE(f.relay->isTransportStream());
    // Only after the probe, which reads from the provider too and would otherwise crawl at 1 KiB
    // every 250 ms, about 4 KiB a second.
    slow = true;
    // more viewers than there are build slots ask for segments and leave
    std::vector<std::thread> leaving;
    // Eight different segments, so no viewer can share another's build and each one needs its own.
    for (int i = 1; i <= 8; ++i)
        leaving.push_back(viewerLeavingAfter(f, f.relayPath(QStringLiteral("/seg.ts?i=%1").arg(i)), std::chrono::milliseconds(500)));
    for (std::thread &t : leaving)
        t.join();
    // This only speeds up replies made from now on. Those already under way stay slow, so their
    // slots come free only if the builds are given up.
    slow = false;
    auto next = f.client();
    next.set_read_timeout(20, 0);
    // Segment 0 was not among those asked for, so it needs a build of its own and cannot come from
    // an earlier one.
    const auto answer = next.Get(f.relayPath("/seg.ts?i=0"));
    ASSERT_TRUE(answer) << "the next viewer waited behind builds no one wanted";
    EXPECT_EQ(answer->status, 200);
    EXPECT_FALSE(answer->body.empty());
}

TEST(CastRelay, AViewerLeavingLeavesTheSegmentToTheOneStillWaiting)
{
    const QByteArray ts = fileBytes(madeMedia("h264", "aac", "mpegts", 20));
    // The reference body comes from a separate relay with a fast provider, so nothing in the relay
    // under test has been built beforehand.
    std::string expected;
    {
        RelayFixture alone;
        alone.provider.route("GET", "/rec.ts", [&](const FakeRequest &r) { return FakeReply::ranged(r, ts, "video/mp2t"); });
        alone.startOn("/rec.ts");
        auto client = alone.client();
        const auto answer = client.Get(alone.relayPath("/seg.ts?i=1"));
        ASSERT_TRUE(answer);
        expected = answer->body;
    }
    std::atomic<bool> slow{false};
    RelayFixture f;
    f.provider.route("GET", "/rec.ts", [&](const FakeRequest &r) {
        FakeReply reply = FakeReply::ranged(r, ts, "video/mp2t");
        // 64 KiB every 150 ms is slow enough for the build to go on after the first viewer's 300
        // ms are over.
        if (slow)
            reply.inChunks(64 * 1024, std::chrono::milliseconds(150));
        return reply;
    });
    f.startOn("/rec.ts");
    ASSERT_TRUE(f.relay->isTransportStream());
    slow = true;
    // the viewer whose request started the build leaves while another waits for the same segment
    std::thread first = viewerLeavingAfter(f, f.relayPath("/seg.ts?i=1"), std::chrono::milliseconds(300));
    // The pause lets the first viewer's request arrive first, and 100 ms is still well before it
    // leaves at 300 ms, so the two overlap.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto second = f.client();
    const auto answer = second.Get(f.relayPath("/seg.ts?i=1"));
    // Joined before the assertions: a failing ASSERT returns from the test, and destroying a
    // thread that was not joined would end the whole program.
    first.join();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, expected);
}

TEST(CastRelay, LivePlaylistIsRewrittenAndOnlyItsSegmentsAreProxied)
{
    RelayFixture f;
    f.provider.route("GET", "/live/chan/index.m3u8",
                     FakeReply::text("#EXTM3U\r\n#EXT-X-TARGETDURATION:4\n\n#EXTINF:4,\nseg1.ts\n#EXTINF:4,\nhttp://cdn.invalid/x/seg2.ts\n"));
    f.provider.route("GET", "/live/chan/seg1.ts", FakeReply::bytes("segment-one", "video/mp2t"));
    f.provider.route("GET", "/secret", FakeReply::bytes("internal"));
    f.startOn("/live/chan/index.m3u8");
    auto client = f.client();
    const auto playlist = client.Get(f.relayPath("/live.m3u8"));
    ASSERT_TRUE(playlist);
    EXPECT_EQ(playlist->get_header_value("Content-Type"), "application/vnd.apple.mpegurl");
    const QStringList lines = QString::fromStdString(playlist->body).split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), QStringLiteral("#EXTM3U"));
    EXPECT_EQ(lines.value(2), QString());
    const QString seg1 = f.provider.url("/live/chan/seg1.ts").toString();
    // The relative name is resolved against the playlist's address first, and then the full URL is
    // encoded so that it fits into one query value.
    EXPECT_EQ(lines.value(4), f.relay->baseUrl() + QStringLiteral("/seg?u=") + QString::fromLatin1(QUrl::toPercentEncoding(seg1)));
    EXPECT_TRUE(lines.value(4).contains(QLatin1String("%3A%2F%2F")));
    EXPECT_TRUE(lines.value(6).endsWith(QLatin1String("/seg?u=http%3A%2F%2Fcdn.invalid%2Fx%2Fseg2.ts")));

    const auto segment = client.Get(QUrl(lines.value(4)).toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority).toStdString());
    ASSERT_TRUE(segment);
    EXPECT_EQ(segment->status, 200);
    EXPECT_EQ(segment->body, "segment-one");

    // Cleared so that the empty log below shows that neither refused request reached the provider.
    f.provider.clearLog();
    // The address is on the same provider and would answer, but no playlist listed it. Without
    // that check the relay would fetch whatever URL it is given.
    const std::string open = f.relayPath("/seg?u=") + QUrl::toPercentEncoding(f.provider.url("/secret").toString()).toStdString();
    const auto refused = client.Get(open);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 404);
    EXPECT_EQ(client.Get(f.relayPath("/seg?u="))->status, 404);
    EXPECT_TRUE(f.provider.requests().empty());

    // A failed segment becomes a 502 here, whereas /vod.mp4 passes the provider's own status on.
    f.provider.route("GET", "/live/chan/seg1.ts", FakeReply::error(500));
    const auto failed = client.Get(QUrl(lines.value(4)).toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority).toStdString());
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 502);
}

TEST(CastRelay, TsSegmentRouteAnswers)
{
    RelayFixture f;
    const QByteArray ts = fileBytes(madeMedia("h264", "aac", "mpegts", 20));
    f.provider.route("GET", "/rec.ts", [&](const FakeRequest &r) { return FakeReply::ranged(r, ts, "video/mp2t"); });
    f.startOn("/rec.ts");
    auto client = f.client();
    EXPECT_TRUE(f.relay->isTransportStream());
    // A missing index and one that is not a number get the same answer; a proper number beyond the
    // last segment is told apart as "Past end".
    EXPECT_EQ(client.Get(f.relayPath("/seg.ts"))->body, "Bad segment");
    EXPECT_EQ(client.Get(f.relayPath("/seg.ts?i=x"))->body, "Bad segment");
    EXPECT_EQ(client.Get(f.relayPath("/seg.ts?i=999"))->body, "Past end");
    // The Matroska routes exist for a transport stream source too, but they refuse it.
    EXPECT_EQ(client.Get(f.relayPath("/mkv.m3u8"))->body, "Not a playable Matroska");
    EXPECT_EQ(client.Get(f.relayPath("/mkv-seg.m4s"))->status, 404);
    EXPECT_EQ(client.Get(f.relayPath("/nothing"))->get_header_value("Content-Type"), "text/plain; charset=utf-8");
}

// The parameters are the video codec, the audio codec and the container of the source.
class RelayEndToEnd : public ::testing::TestWithParam<std::tuple<const char *, const char *, const char *>> {};

TEST_P(RelayEndToEnd, FfmpegReadsTheSameFramesThroughTheRelay)
{
    const auto [video, audio, container] = GetParam();
    // Wrapped in a QByteArray to compare the text; two C strings compared directly would only
    // compare their addresses.
    const bool mkv = QByteArray(container) == "matroska";
    const QString source = madeMedia(video, audio, container, 20);
    const QByteArray bytes = fileBytes(source);
    RelayFixture f;
    f.provider.route("GET", "/movie/u/p/1", [&](const FakeRequest &r) { return FakeReply::ranged(r, bytes); });
    f.startOn("/movie/u/p/1");
    ASSERT_TRUE(f.relay);
    QString url;
    if (mkv) {
        // Asserted before the URL is taken, so an unsupported source fails here with its reason
        // and not later as a broken playlist.
        ASSERT_EQ(f.relay->matroskaSupport(), MkvHlsSupport::supported);
        url = f.relay->mkvHlsUrl();
    } else {
        ASSERT_TRUE(f.relay->isTransportStream());
        url = f.relay->tsHlsUrl();
    }
    auto client = f.client();
    const auto playlist = client.Get(QUrl(url).path().toStdString());
    ASSERT_TRUE(playlist);
    EXPECT_EQ(strictHlsProblems(QString::fromStdString(playlist->body)), QStringList());
    // Matroska sources have a further playlist at /mkv-media.m3u8, which is held to the same
    // rules.
    if (mkv) {
        const auto media = client.Get(f.relayPath("/mkv-media.m3u8"));
        EXPECT_EQ(strictHlsProblems(QString::fromStdString(media->body)), QStringList());
    }
    // Packaging changes the container bytes, so the comparison is made on video frames. The extra
    // option lets FFmpeg's HLS reader open segments whatever their file extension.
    EXPECT_EQ(videoFrameHashes(url, {"-allowed_extensions", "ALL"}), videoFrameHashes(source));
}

INSTANTIATE_TEST_SUITE_P(Sources, RelayEndToEnd,
                         ::testing::Values(std::tuple{"h264", "aac", "matroska"}, std::tuple{"hevc", "ac3", "matroska"},
                                           std::tuple{"h264", "ac3", "mpegts"}, std::tuple{"hevc", "aac", "mpegts"}),
                         tavoro::testing::namedBy([](const auto &p) {
                             // Gives each case a readable name, such as h264_aac_matroska.
                             return std::string(std::get<0>(p)) + "_" + std::get<1>(p) + "_" + std::get<2>(p);
                         }));

TEST(CastRelay, StopEndsCopiesAndClosesThePort)
{
    RelayFixture f;
    // The source never ends, so only the relay's stop or the reader's leaving can finish the copy.
    f.provider.route("GET", "/endless", FakeReply::stream([](qint64) { return std::optional<QByteArray>(QByteArray(16384, 'x')); }));
    f.startOn("/endless");
    const std::string path = f.relayPath("/vod.mp4");
    const QUrl base(f.relay->baseUrl());
    // Written by the reader thread and polled by the test, hence atomic.
    std::atomic<qint64> received{0};
    std::thread reader([&] {
        httplib::Client c(base.host().toStdString(), base.port());
        c.Get(path, [&](const char *, size_t n) {
            received += qint64(n);
            return true;
        });
    });
    // Waits up to five seconds until the copy is clearly running. With pieces of 16384 bytes, six
    // make 98304, so a seventh is needed to pass the mark.
    for (int i = 0; i < 500 && received < 100000; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GE(received.load(), 100000);
    f.relay->stop();
    // The reader's callback never asks to stop, so this returns only if stopping the relay cut the
    // connection.
    reader.join();
    httplib::Client after(base.host().toStdString(), base.port());
    after.set_connection_timeout(1, 0);
    EXPECT_FALSE(after.Get(path));
}

TEST(CastRelay, ReceiverDroppingAConnectionIsLoggedAndServingGoesOn)
{
    RelayFixture f;
    f.provider.route("GET", "/endless", FakeReply::stream([](qint64) { return std::optional<QByteArray>(QByteArray(16384, 'x')); }));
    f.startOn("/endless");
    const QUrl base(f.relay->baseUrl());
    httplib::Client dropper(base.host().toStdString(), base.port());
    qint64 received = 0;
    dropper.Get(f.relayPath("/vod.mp4"), [&](const char *, size_t n) {
        received += qint64(n);
        // Returning false makes httplib abandon the transfer. 65536 bytes are four of the
        // provider's pieces, so the body has really begun by then.
        return received < 65536; // the television goes away mid-body
    });
    bool logged = false;
    // The relay learns of the drop only when it next fails to write, so the log is polled for up
    // to three seconds. The lock is taken anew in each round, after the sleep, so the relay can
    // add its line in between.
    for (int i = 0; i < 300 && !logged; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::lock_guard lock(f.logMutex);
        logged = f.log.contains(QStringLiteral("Cast receiver dropped a connection"));
    }
    EXPECT_TRUE(logged);
    httplib::Client next(base.host().toStdString(), base.port());
    qint64 more = 0;
    next.Get(f.relayPath("/vod.mp4"), [&](const char *, size_t n) {
        more += qint64(n);
        return more < 65536;
    });
    // A second viewer gets as many bytes as the first, so the dropped connection did not take the
    // relay down with it.
    EXPECT_GE(more, 65536);
}

TEST(CastRelay, ProviderIgnoringRangesIsNotSegmented)
{
    // every answer is the whole file with 200: the size stays unknown and no segment is cut
    // from the wrong bytes
    RelayFixture f;
    const QByteArray ts = fileBytes(madeMedia("h264", "aac", "mpegts", 20));
    f.provider.route("GET", "/rec.ts", FakeReply::bytes(ts, "video/mp2t"));
    f.startOn("/rec.ts");
    // The file itself is a real transport stream; it is refused only because its size cannot be
    // learnt from a provider that ignores ranges.
    EXPECT_FALSE(f.relay->isTransportStream());
    std::lock_guard lock(f.logMutex);
    EXPECT_TRUE(f.log.contains(QStringLiteral("TS relay: size or PCR unknown"))) << f.log.join('\n').toStdString();
}
