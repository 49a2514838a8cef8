#include "http_test_support.h"

#include "fake_tls_identity.h"

#include <QJsonObject>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QThread>

#include <atomic>
#include <utility>

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

using namespace std::chrono_literals;
using tavoro::fakes::FakeReply;
using tavoro::fakes::FakeRequest;
using tavoro::fw::CancelToken;
using tavoro::fw::HttpError;
using tavoro::fw::HttpFailureKind;
using tavoro::fw::HttpRequest;
using tavoro::fw::HttpResponse;
using tavoro::testing::HttpClientTest;
using tavoro::testing::httpErrorOf;
using tavoro::testing::runTask;
using tavoro::testing::waitUntil;

namespace {

// A loopback port nothing listens on.
quint16 refusedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace

TEST_F(HttpClientTest, GetSendsQueryHeadersAndDefaultAgentAndReturnsTheAnswer)
{
    server.route("GET", "/player_api.php", [](const FakeRequest &) {
        return FakeReply::json(QByteArray(R"({"ok":true})")).withHeader("X-Server", "fake");
    });
    auto request = HttpRequest::get(QUrl("/player_api.php"))
                       .withQuery("username", "anna")
                       .withQuery("password", "a+b&c=d e%")
                       .withHeader("X-Trace", "42");
    const HttpResponse response = runTask(client.send(request));

    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.json().object().value("ok").toBool(), true);
    EXPECT_EQ(response.header("x-server"), "fake");
    const auto seen = server.lastRequest();
    ASSERT_TRUE(seen);
    // "+" must not turn into a space on the server side
    EXPECT_EQ(seen->param("password"), "a+b&c=d e%");
    EXPECT_EQ(seen->param("username"), "anna");
    EXPECT_EQ(seen->header("x-trace"), "42");
    EXPECT_EQ(seen->userAgent(), "TavoroTV");
}

TEST_F(HttpClientTest, EachMethodArrivesWithItsBody)
{
    server.route("*", "/item", [](const FakeRequest &r) { return FakeReply::text(r.method + ':' + r.body); });
    struct Case {
        HttpRequest request;
        QByteArray expected;
    };
    const std::vector<Case> cases{
        {HttpRequest::post(QUrl("/item")).withJson(QJsonDocument(QJsonObject{{"a", 1}})), R"(POST:{"a":1})"},
        {HttpRequest::put(QUrl("/item"), "raw", "application/octet-stream"), "PUT:raw"},
        {HttpRequest::del(QUrl("/item")), "DELETE:"},
        {HttpRequest::get(QUrl("/item")), "GET:"},
    };
    for (const auto &c : cases) {
        const auto response = runTask(client.send(c.request));
        EXPECT_EQ(response.body, c.expected);
    }
    EXPECT_EQ(server.requests().front().header("content-type"), "application/json");
}

TEST_F(HttpClientTest, HangMapsToServerResponseTimeout)
{
    server.route("GET", "/hang", FakeReply::hang());
    const HttpError error = httpErrorOf(client.send(HttpRequest::get(QUrl("/hang")).withTimeouts(2s, 200ms)));
    EXPECT_EQ(error.kind(), HttpFailureKind::receiveTimeout);
    EXPECT_EQ(error.message(), "Server response timeout");
}

TEST_F(HttpClientTest, SilenceAfterPartOfTheBodyIsAReceiveTimeout)
{
    server.route("GET", "/stall", FakeReply::stalled(QByteArray(4000, 'x'), 1000));
    const HttpError error = httpErrorOf(client.send(HttpRequest::get(QUrl("/stall")).withTimeouts(2s, 400ms)));
    EXPECT_EQ(error.kind(), HttpFailureKind::receiveTimeout);
    ASSERT_TRUE(error.statusCode());
    EXPECT_EQ(*error.statusCode(), 200);
}

TEST_F(HttpClientTest, ReceiveTimeoutCountsSilenceNotTotalTime)
{
    // twice the silence allowed in all, each pause a tenth of it: a server thread or this one held
    // up for a moment on a busy machine still keeps well inside the limit
    const QByteArray body(1000, 'd');
    server.route("GET", "/drip", FakeReply::bytes(body).inChunks(50, 100ms)); // ~2 s in all
    const auto response = runTask(client.send(HttpRequest::get(QUrl("/drip")).withTimeouts(2s, 1s)));
    EXPECT_EQ(response.body, body);
}

TEST_F(HttpClientTest, RefusedPortMapsToConnectionError)
{
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/x").arg(refusedPort()));
    const HttpError error = httpErrorOf(client.send(HttpRequest::get(url)));
    EXPECT_EQ(error.kind(), HttpFailureKind::connectionError);
    EXPECT_EQ(error.message(), "Network error");
    EXPECT_FALSE(error.response());
}

TEST_F(HttpClientTest, ListenerThatNeverAcceptsMapsToConnectionTimeout)
{
    // a listen queue of one, already taken: further connection attempts go unanswered
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t len = sizeof(addr);
    ::getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(s, reinterpret_cast<sockaddr *>(&addr), sizeof(addr));
        fillers.push_back(s);
    }
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/x").arg(ntohs(addr.sin_port)));
    const HttpError error = httpErrorOf(client.send(HttpRequest::get(url).withTimeouts(300ms, 2s)));
    EXPECT_EQ(error.kind(), HttpFailureKind::connectionTimeout);
    EXPECT_EQ(error.message(), "Connection timeout");
    for (int s : fillers)
        ::close(s);
    ::close(listener);
}

TEST_F(HttpClientTest, ServerErrorMapsToBadResponseWithStatusAndBody)
{
    server.route("GET", "/boom", FakeReply::error(500, "panel exploded"));
    const HttpError error = httpErrorOf(client.send(HttpRequest::get(QUrl("/boom"))));
    EXPECT_EQ(error.kind(), HttpFailureKind::badResponse);
    ASSERT_TRUE(error.statusCode());
    EXPECT_EQ(*error.statusCode(), 500);
    EXPECT_EQ(error.response()->body, "panel exploded");
}

TEST_F(HttpClientTest, BrokenConnectionsMapToConnectionError)
{
    server.route("GET", "/drop", FakeReply::drop());
    server.route("GET", "/cut", FakeReply::truncated(QByteArray(5000, 'c'), 1200));
    for (const char *path : {"/drop", "/cut"}) {
        const HttpError error = httpErrorOf(client.send(HttpRequest::get(QUrl(path))));
        EXPECT_EQ(error.kind(), HttpFailureKind::connectionError) << path;
    }
}

TEST_F(HttpClientTest, CancelledRequestNeverCompletesItsCaller)
{
    server.route("GET", "/hang", FakeReply::hang());
    CancelToken token;
    bool resumed = false;
    std::optional<HttpResponse> response;
    std::optional<HttpFailureKind> failure;
    auto caller = [&]() -> QCoro::Task<> {
        try {
            response = co_await client.send(HttpRequest::get(QUrl("/hang")).withCancel(token));
        } catch (const HttpError &e) {
            failure = e.kind();
        }
        resumed = true;
    };
    auto task = caller();
    ASSERT_TRUE(server.waitForRequests(1));
    token.cancel();
    // not even with the failure inside the cancelling call
    EXPECT_FALSE(resumed);
    ASSERT_TRUE(waitUntil([&] { return resumed; }));
    EXPECT_FALSE(response);
    EXPECT_EQ(failure, HttpFailureKind::cancel);
    EXPECT_EQ(client.runningRequests(), 0);
}

TEST_F(HttpClientTest, AlreadyCancelledRequestIsNeverSent)
{
    CancelToken token;
    token.cancel();
    const HttpError error = httpErrorOf(client.send(HttpRequest::get(QUrl("/x")).withCancel(token)));
    EXPECT_EQ(error.kind(), HttpFailureKind::cancel);
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(HttpClientTest, CallerWhoseOwnerIsDestroyedUnwindsWithCancel)
{
    server.route("GET", "/hang", FakeReply::hang());
    auto *owner = new QObject;
    std::optional<HttpFailureKind> outcome;
    auto caller = [&]() -> QCoro::Task<> {
        try {
            co_await client.send(HttpRequest::get(QUrl("/hang")).withContext(owner));
        } catch (const HttpError &e) {
            outcome = e.kind();
        }
    };
    auto task = caller();
    ASSERT_TRUE(server.waitForRequests(1));
    delete owner;
    EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(outcome, HttpFailureKind::cancel);
    EXPECT_EQ(client.runningRequests(), 0);
}

namespace {

// Answers at once, after destroying the request's owner: the answer arrives too late for it.
class OwnerDyingTransport final : public tavoro::fw::HttpClient {
public:
    QObject *owner = new QObject;

protected:
    QCoro::Task<HttpResponse> perform(HttpRequest request) override
    {
        delete std::exchange(owner, nullptr);
        HttpResponse response;
        response.statusCode = 200;
        response.request = request;
        co_return response;
    }
};

} // namespace

TEST(HttpClientOwner, AnswerForAnOwnerThatDiedMeanwhileIsACancel)
{
    OwnerDyingTransport transport;
    std::optional<HttpFailureKind> outcome;
    auto caller = [&]() -> QCoro::Task<> {
        try {
            co_await transport.send(HttpRequest::get(QUrl("http://127.0.0.1:9/x")).withContext(transport.owner));
        } catch (const HttpError &e) {
            outcome = e.kind();
        }
    };
    auto task = caller();
    EXPECT_EQ(outcome, HttpFailureKind::cancel);
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsUrlsGoOut)
{
    const QString port = QString::number(server.port());
    const QStringList urls{
        "ftp://127.0.0.1:" + port + "/file",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "http:///no-host",
        "127.0.0.1:" + port + "/no-scheme",
    };
    tavoro::fw::HttpNetworkClient bare; // no base URL to resolve against
    for (const QString &url : urls) {
        const HttpError error = httpErrorOf(bare.send(HttpRequest::get(QUrl(url))));
        EXPECT_EQ(error.kind(), HttpFailureKind::unknown) << url.toStdString();
    }
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(HttpClientTest, ErrorTextsCarryNoQueryOrCredentials)
{
    const QUrl url(QStringLiteral("http://anna:s3cret@127.0.0.1:%1/live/anna/s3cret/77.ts?password=s3cret&token=t0k")
                       .arg(refusedPort()));
    const HttpError refused = httpErrorOf(client.send(HttpRequest::get(url)));
    // what Qt reports for a failed transfer names the whole URL
    const HttpError qtStyle(HttpFailureKind::unknown, HttpRequest::get(url), std::nullopt,
                            "Error transferring " + url.toString() + " - server replied: Bad Gateway");
    for (const HttpError &error : {refused, qtStyle}) {
        const QString text = QString::fromUtf8(error.what());
        EXPECT_FALSE(text.contains("s3cret")) << error.what();
        EXPECT_FALSE(text.contains("t0k")) << error.what();
        EXPECT_FALSE(text.contains("anna")) << error.what();
    }
    EXPECT_TRUE(QString::fromUtf8(qtStyle.what()).contains("127.0.0.1")) << qtStyle.what();
}

TEST_F(HttpClientTest, BodyOverTheCapIsRefused)
{
    server.route("GET", "/big", FakeReply::bytes(QByteArray(5000, 'b')));
    server.route("GET", "/big-chunked", FakeReply::bytes(QByteArray(5000, 'b')).inChunks(500, 0ms));
    for (const char *path : {"/big", "/big-chunked"}) {
        auto request = HttpRequest::get(QUrl(path));
        request.maxBodyBytes = 1000;
        const HttpError error = httpErrorOf(client.send(request));
        EXPECT_EQ(error.kind(), HttpFailureKind::unknown) << path;
        EXPECT_EQ(error.bodyLimit(), 1000) << path;
        // the part taken before the cap is not kept with the failure
        ASSERT_TRUE(error.response()) << path;
        EXPECT_TRUE(error.response()->body.isEmpty()) << path;
    }
    auto fits = HttpRequest::get(QUrl("/big"));
    fits.maxBodyBytes = 5000;
    EXPECT_EQ(runTask(client.send(fits)).body.size(), 5000);
}

namespace {

// Adds the current bearer token; on a 401 refreshes it once and sends the request again.
class BearerInterceptor : public tavoro::fw::HttpInterceptor {
public:
    QByteArray token{"old"};
    int refreshes{0};

    QCoro::Task<> onRequest(HttpRequest &request) override
    {
        request.withHeader("Authorization", "Bearer " + token);
        co_return;
    }
    QCoro::Task<std::optional<HttpResponse>> onError(HttpError &error, tavoro::fw::HttpClient &client) override
    {
        if (error.statusCode() != 401 || error.request().extra.contains("retried")) {
            error.setMessage("Session expired");
            co_return std::nullopt;
        }
        ++refreshes;
        token = "new";
        HttpRequest again = error.request();
        again.extra.insert("retried", true);
        co_return co_await client.send(again);
    }
};

} // namespace

TEST_F(HttpClientTest, InterceptorsAddTokenAndRetryAfterRefresh)
{
    server.route("GET", "/me", [](const FakeRequest &r) {
        return r.header("authorization") == "Bearer new" ? FakeReply::text("me") : FakeReply::error(401);
    });
    auto bearer = std::make_shared<BearerInterceptor>();
    client.addInterceptor(bearer);

    EXPECT_EQ(runTask(client.send(HttpRequest::get(QUrl("/me")))).body, "me");
    EXPECT_EQ(bearer->refreshes, 1);
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].header("authorization"), "Bearer old");
    EXPECT_EQ(seen[1].header("authorization"), "Bearer new");

    server.route("GET", "/me", FakeReply::error(401));
    const HttpError error = httpErrorOf(client.send(HttpRequest::get(QUrl("/me"))));
    EXPECT_EQ(error.message(), "Session expired");
    EXPECT_EQ(error.kind(), HttpFailureKind::badResponse);
}

TEST_F(HttpClientTest, MultipartUploadArrivesIntact)
{
    tavoro::testing::TempDir dir;
    QByteArray binary;
    for (int i = 0; i < 3000; ++i)
        binary.append(char(i % 256));
    binary.append("\r\n--not-a-boundary\r\n");
    QFile file(dir.file("log.gz"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(binary);
    file.close();

    server.route("POST", "/upload", FakeReply::text("stored"));
    auto request = HttpRequest::post(QUrl("/upload"))
                       .withPart({"title", "Hello \"world\"", {}, {}, {}})
                       .withPart({"meta", R"({"k":1})", {}, "meta.json", "application/json"})
                       .withPart({"log", {}, file.fileName(), "log.gz", "application/gzip"});
    EXPECT_EQ(runTask(client.send(request)).body, "stored");

    const auto seen = server.lastRequest();
    ASSERT_TRUE(seen);
    ASSERT_EQ(seen->parts.size(), 3u);
    ASSERT_TRUE(seen->part("title"));
    EXPECT_EQ(seen->part("title")->content, "Hello \"world\"");
    ASSERT_TRUE(seen->part("meta"));
    EXPECT_EQ(seen->part("meta")->fileName, "meta.json");
    EXPECT_EQ(seen->part("meta")->contentType, "application/json");
    ASSERT_TRUE(seen->part("log"));
    EXPECT_EQ(seen->part("log")->content, binary);
    EXPECT_EQ(seen->part("log")->fileName, "log.gz");
}

TEST_F(HttpClientTest, MissingUploadFileFailsBeforeAnyRequest)
{
    auto request = HttpRequest::post(QUrl("/upload")).withPart({"log", {}, "/nonexistent/file.gz", "file.gz", {}});
    EXPECT_EQ(httpErrorOf(client.send(request)).kind(), HttpFailureKind::unknown);
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(HttpClientTest, RedirectsAreFollowed)
{
    server.route("GET", "/old", FakeReply::error(302).withHeader("Location", "/new"));
    server.route("GET", "/new", FakeReply::text("moved here"));
    const auto response = runTask(client.send(HttpRequest::get(QUrl("/old"))));
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.body, "moved here");
    EXPECT_EQ(response.url.path(), "/new");
}

// A redirect that is not followed says where it pointed in kind only: the address may carry
// the account's password.
TEST_F(HttpClientTest, ARedirectToAnotherKindOfAddressSaysSo)
{
    server.route("GET", "/file", FakeReply::error(302).withHeader("Location", "file:///etc/passwd?password=secret"));
    const HttpError error = httpErrorOf(client.send(HttpRequest::get(QUrl("/file"))));
    EXPECT_EQ(error.statusCode(), 302);
    const QString said = QString::fromUtf8(error.what());
    EXPECT_NE(said.indexOf(QStringLiteral("a redirect to a file: address")), -1) << error.what();
    EXPECT_EQ(said.indexOf(QStringLiteral("secret")), -1) << error.what();
}

TEST(HttpClientTls, UntrustedCertificateMapsToBadCertificate)
{
    tavoro::fakes::FakeServer server(tavoro::fakes::FakeServer::Options{.tls = true});
    server.route("GET", "/x", FakeReply::text("secret"));
    tavoro::fw::HttpNetworkClient client;
    const HttpError error = httpErrorOf(client.send(HttpRequest::get(server.url("/x"))));
    EXPECT_EQ(error.kind(), HttpFailureKind::badCertificate);
    EXPECT_TRUE(error.isTlsFailure());
    EXPECT_EQ(error.message(), "Network error");
}

TEST(HttpClientTls, TrustedCertificateServesHttps)
{
    tavoro::fakes::FakeServer server(tavoro::fakes::FakeServer::Options{.tls = true});
    server.route("GET", "/x", FakeReply::text("over tls"));
    const QSslConfiguration previous = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = previous;
    trusting.addCaCertificates(QSslCertificate::fromData(tavoro::fakes::fakeTlsCertificatePem()));
    QSslConfiguration::setDefaultConfiguration(trusting);
    tavoro::fw::HttpNetworkClient client;
    std::optional<HttpResponse> response;
    EXPECT_NO_THROW(response = runTask(client.send(HttpRequest::get(server.url("/x")))));
    QSslConfiguration::setDefaultConfiguration(previous);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->body, "over tls");
}

TEST_F(HttpClientTest, HeadersOnlyCompletesWhenTheHeadArrives)
{
    server.route("GET", "/probe", FakeReply::stalled(QByteArray(10'000, 'x'), 0).withHeader("Server", "panel"));
    int heads = 0;
    auto request = HttpRequest::get(QUrl("/probe")).withRange(0, 0).withTimeouts(2s, 2s);
    request.headersOnly = true;
    request.onResponseHead = [&](const HttpResponse &head) {
        ++heads;
        EXPECT_EQ(head.statusCode, 200);
    };
    const auto response = runTask(client.send(request), 1500ms);
    EXPECT_EQ(heads, 1);
    EXPECT_EQ(response.header("server"), "panel");
    EXPECT_TRUE(response.body.isEmpty());
}

// What the caller keeps of an exchange (the answer, or the failure) holds none of the request's
// callbacks: a stream that stored its failure, which held the callbacks that held the stream,
// was never freed.
TEST_F(HttpClientTest, AnAnswerOrFailureKeptByWhatTheCallbacksHoldIsFreedWithIt)
{
    server.route("GET", "/ok", [](const FakeRequest &) { return FakeReply::text("body"); });
    server.route("GET", "/missing", [](const FakeRequest &) { return FakeReply::text("gone", 404); });
    const struct {
        const char *name;
        QUrl url;
    } cases[] = {
        {"answer", QUrl("/ok")},
        {"refused answer", QUrl("/missing")},
        {"refused connection", QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(refusedPort()))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        struct Holder {
            std::optional<HttpResponse> answer;
            std::exception_ptr failure;
        };
        auto holder = std::make_shared<Holder>();
        const std::weak_ptr<Holder> watched = holder;
        {
            auto request = HttpRequest::get(c.url);
            request.onResponseHead = [holder](const HttpResponse &) {};
            request.onData = [holder](const QByteArray &) {};
            request.onReceiveProgress = [holder](qint64, qint64) {};
            request.flow = std::make_shared<tavoro::fw::HttpStreamFlow>();
            try {
                holder->answer = runTask(client.send(std::move(request)));
            } catch (...) {
                holder->failure = std::current_exception();
            }
        }
        EXPECT_TRUE(holder->answer || holder->failure);
        holder.reset();
        EXPECT_TRUE(watched.expired()) << "the kept answer still holds the request's callbacks";
    }
}

TEST_F(HttpClientTest, TotalTimeoutBoundsAnAnswerThatKeepsDripping)
{
    server.route("GET", "/drip", FakeReply::bytes(QByteArray(4000, 'd')).inChunks(100, 50ms)); // ~2 s
    auto request = HttpRequest::get(QUrl("/drip")).withTimeouts(2s, 1s);
    request.totalTimeout = 300ms;
    const HttpError error = httpErrorOf(client.send(request));
    EXPECT_EQ(error.kind(), HttpFailureKind::receiveTimeout);
    EXPECT_EQ(error.message(), "Server response timeout");
}

TEST(HttpClientLifetime, ClosingTheClientEndsItsRequestsWithCancel)
{
    tavoro::fakes::FakeServer server;
    server.route("GET", "/hang", FakeReply::hang());
    auto client = std::make_unique<tavoro::fw::HttpNetworkClient>();
    std::optional<HttpFailureKind> failure;
    bool resumed = false;
    auto caller = [&]() -> QCoro::Task<> {
        try {
            co_await client->send(HttpRequest::get(server.url("/hang")));
        } catch (const HttpError &e) {
            failure = e.kind();
        }
        resumed = true;
    };
    auto task = caller();
    ASSERT_TRUE(server.waitForRequests(1));
    client.reset();
    EXPECT_FALSE(resumed);
    ASSERT_TRUE(waitUntil([&] { return resumed; }));
    EXPECT_EQ(failure, HttpFailureKind::cancel);
}

TEST(HttpClientThreads, RequestsOnAWorkerThreadCompleteOnThatThread)
{
    tavoro::fakes::FakeServer server;
    server.route("GET", "/x", FakeReply::text("from worker"));
    QThread worker;
    worker.start();
    QObject anchor;
    anchor.moveToThread(&worker);
    std::atomic<bool> done{false};
    QThread *resumedOn = nullptr;
    QByteArray body;
    QMetaObject::invokeMethod(&anchor, [&] {
        auto *client = new tavoro::fw::HttpNetworkClient;
        [](tavoro::fw::HttpNetworkClient *c, QUrl url, QThread *&where, QByteArray &out,
           std::atomic<bool> &finished) -> QCoro::Task<> {
            try {
                out = (co_await c->send(HttpRequest::get(url))).body;
            } catch (...) {
            }
            where = QThread::currentThread();
            delete c;
            finished = true;
        }(client, server.url("/x"), resumedOn, body, done);
    });
    ASSERT_TRUE(waitUntil([&] { return done.load(); }));
    EXPECT_EQ(resumedOn, &worker);
    EXPECT_EQ(body, "from worker");
    worker.quit();
    worker.wait();
}
