#include "fake_server.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <thread>

using namespace std::chrono_literals;
using tavoro::fakes::FakeReply;
using tavoro::fakes::FakeRequest;
using tavoro::fakes::FakeServer;

namespace {

httplib::Client fakeClientFor(const FakeServer &server)
{
    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(5, 0);
    return client;
}

} // namespace

TEST(FakeServer, RoutesByMethodPathAndRegexWithTheLatestWinning)
{
    FakeServer server;
    server.route("GET", "/a", FakeReply::text("first"));
    server.route("GET", "/a", FakeReply::text("second"));
    server.route("POST", "/a", FakeReply::text("posted"));
    server.routeRegex("GET", QRegularExpression("/movie/(\\w+)/(\\d+)\\.mkv"),
                      [](const FakeRequest &r) { return FakeReply::text((r.captures[1] + '#' + r.captures[2]).toUtf8()); });
    auto client = fakeClientFor(server);

    EXPECT_EQ(client.Get("/a")->body, "second");
    EXPECT_EQ(client.Post("/a", "", "text/plain")->body, "posted");
    EXPECT_EQ(client.Get("/movie/anna/42.mkv")->body, "anna#42");
    EXPECT_EQ(client.Get("/movie/anna/42.mkv.bak")->status, 404);
    EXPECT_EQ(client.Delete("/a")->status, 404);
}

TEST(FakeServer, LogsMethodPathQueryHeadersAndBody)
{
    FakeServer server;
    server.route("*", "/api", FakeReply::json(QByteArray("{}")));
    auto client = fakeClientFor(server);
    client.Post("/api?action=get_live_streams&category_id=7", httplib::Headers{{"User-Agent", "VLC/3.0.18"}},
                "payload", "text/plain");

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const FakeRequest &r = requests.front();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/api");
    EXPECT_EQ(r.param("action"), "get_live_streams");
    EXPECT_EQ(r.param("category_id"), "7");
    EXPECT_EQ(r.userAgent(), "VLC/3.0.18");
    EXPECT_EQ(r.body, "payload");
    EXPECT_EQ(server.requestCount(), 1);
    server.clearLog();
    EXPECT_TRUE(server.requests().empty());
}

TEST(FakeServer, OverrideForcesAFailureAndLatencyDelaysAnswers)
{
    FakeServer server;
    server.route("GET", "/ok", FakeReply::text("fine"));
    auto client = fakeClientFor(server);

    server.setOverride(FakeReply::error(503, "maintenance"));
    EXPECT_EQ(client.Get("/ok")->status, 503);
    server.setOverride(std::nullopt);
    server.setLatency(150ms);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(client.Get("/ok")->body, "fine");
    EXPECT_GE(timer.elapsed(), 150);
}

TEST(FakeServer, CountsHangingRequestsInFlightAndStopReleasesThem)
{
    auto server = std::make_unique<FakeServer>();
    server->route("GET", "/hang", FakeReply::hang());
    std::thread caller([port = server->port()] {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(30, 0);
        client.Get("/hang");
    });
    ASSERT_TRUE(server->waitForRequests(1));
    EXPECT_EQ(server->inFlight(), 1);
    QElapsedTimer timer;
    timer.start();
    server.reset();
    caller.join();
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST(FakeServer, BrokenRepliesEndTheConnectionEarly)
{
    FakeServer server;
    server.route("GET", "/drop", FakeReply::drop());
    server.route("GET", "/cut", FakeReply::truncated(QByteArray(1000, 'x'), 100));
    auto client = fakeClientFor(server);
    EXPECT_FALSE(client.Get("/drop"));
    EXPECT_FALSE(client.Get("/cut"));
    EXPECT_EQ(server.requestCount(), 2);
    EXPECT_TRUE(server.waitForIdle());
}

TEST(FakeServer, KeepsAConnectionForTheAllowedNumberOfRequests)
{
    const struct {
        int allowed;
        int connections;
    } cases[] = {{1, 7}, {3, 3}, {1000, 1}};
    for (const auto &c : cases) {
        FakeServer::Options options;
        options.keepAliveRequests = c.allowed;
        FakeServer server(options);
        server.route("GET", "/a", FakeReply::text("ok"));
        auto client = fakeClientFor(server);
        client.set_keep_alive(true);
        for (int i = 0; i < 7; ++i)
            ASSERT_EQ(client.Get("/a")->body, "ok");
        EXPECT_EQ(server.connectionCount(), c.connections) << "allowed " << c.allowed;
    }
}

TEST(FakeServer, RangedReplyServesTheAskedPart)
{
    FakeServer server;
    const QByteArray whole("0123456789");
    server.route("GET", "/f", [whole](const FakeRequest &r) { return FakeReply::ranged(r, whole); });
    auto client = fakeClientFor(server);
    auto part = client.Get("/f", httplib::Headers{{"Range", "bytes=3-5"}});
    EXPECT_EQ(part->status, 206);
    EXPECT_EQ(part->body, "345");
    EXPECT_EQ(part->get_header_value("Content-Range"), "bytes 3-5/10");
    EXPECT_EQ(client.Get("/f", httplib::Headers{{"Range", "bytes=7-"}})->body, "789");
    EXPECT_EQ(client.Get("/f", httplib::Headers{{"Range", "bytes=10-"}})->status, 416);
    EXPECT_EQ(client.Get("/f")->body, whole.toStdString());
}

TEST(FakeServer, StreamSendsProducedChunksUntilTheProducerEnds)
{
    FakeServer server;
    server.route("GET", "/live/1.ts", FakeReply::stream([](qint64 i) -> std::optional<QByteArray> {
        if (i == 3)
            return std::nullopt;
        return QByteArray(1000, char('a' + i));
    }));
    auto client = fakeClientFor(server);
    const auto res = client.Get("/live/1.ts");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->get_header_value("Transfer-Encoding"), "chunked");
    EXPECT_EQ(res->body, std::string(1000, 'a') + std::string(1000, 'b') + std::string(1000, 'c'));
}
