// The loopback-only mode: which addresses count as this machine, and that the HTTP client and
// the views' managers refuse (and log, by host alone) a request or a redirect for another host
// while they still reach this one.
#include "fake_server.h"
#include "fake_tls_identity.h"
#include "framework/http_network_client.h"
#include "framework/loopback_guard.h"
#include "log_capture.h"
#include "test_support.h"

#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQmlEngine>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

// Each row is parsed as a QUrl and judged on its own. EXPECT_EQ lets the loop go on after a
// mismatch, and the streamed text names the row that failed.
TEST(LoopbackUrl, OnlyThisMachineOrNoHostCounts)
{
    struct Case {
        const char *url;
        bool loopback;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/player_api.php", true},
        {"http://127.4.5.6/", true},
        {"http://localhost:1234/x", true},
        {"http://LOCALHOST/x", true},
        {"http://[::1]:80/", true},
        {"qrc:/TavoroTV/App/Main.qml", true},
        {"file:///tmp/poster.png", true},
        {"data:text/plain,hello", true},
        {"image://poster/abc", true},
        {"https://image.tmdb.org/t/p/w500/a.jpg", false},
        {"https://www.youtube.com/iframe_api", false},
        {"http://10.0.0.2/", false},
        {"http://192.168.1.20:8000/", false},
        {"http://0.0.0.0:80/", false},
        {"http://127.0.0.1.example.com/", false},
        {"http://[::ffff:8.8.8.8]/", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fw::isLoopbackUrl(QUrl(QString::fromLatin1(c.url))), c.loopback) << c.url;
}

// Turns the mode on through the environment around each test, with a log capture and a local
// server at hand. The variable belongs to the whole process, so TearDown removes it before other
// tests run.
class LoopbackOnly : public ::testing::Test {
protected:
    // Members are constructed before SetUp runs, so the server already exists when the mode is
    // switched on. Clearing the log makes the refusal counts start from zero.
    void SetUp() override
    {
        qputenv(fw::kLoopbackOnlyVariable, "1");
        LogCapture::clear();
    }
    void TearDown() override { qunsetenv(fw::kLoopbackOnlyVariable); }
    // Filters the captured log by the refusal tag, so unrelated lines don't disturb the counts. It
    // reads the log again on each call and nothing clears it in between, so a count covers the
    // whole test so far.
    static QStringList refusals()
    {
        QStringList out;
        for (const QString &line : LogCapture::lines()) {
            if (line.contains(QLatin1String(fw::kLoopbackRefusalTag)))
                out.append(line);
        }
        return out;
    }

    LogCapture capture;
    fakes::FakeServer server;
};

TEST_F(LoopbackOnly, TheHttpClientRefusesAnotherHostAndLogsItsHostAlone)
{
    fw::HttpNetworkClient client;
    // a documentation address: never reached, refused before any connection
    bool failed = false;
    // An HttpError sets the flag; a normal return of any kind leaves it false and fails the test.
    try {
        (void)runTask(client.get(QUrl(QStringLiteral("http://198.51.100.7/live/anna/s3cret-pass/101.ts"))), 5s);
    } catch (const fw::HttpError &) {
        failed = true;
    }
    EXPECT_TRUE(failed);
    const QStringList lines = refusals();
    // ASSERT rather than EXPECT, because the checks below call first(), which needs a non-empty
    // list.
    ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
    // The host has to be in the line so that the refusal can be traced, while the two path
    // segments that stand for an account must not be.
    EXPECT_TRUE(lines.first().contains(QLatin1String("198.51.100.7")));
    EXPECT_FALSE(lines.first().contains(QLatin1String("s3cret"))) << "addresses carry account names and passwords";
    EXPECT_FALSE(lines.first().contains(QLatin1String("anna")));

    // this machine still answers
    server.route("GET", "/ok", fakes::FakeReply::text("fine"));
    const fw::HttpResponse response = runTask(client.get(QUrl(server.baseUrl() + QStringLiteral("/ok"))));
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.body, QByteArray("fine"));
    // Still the one line from the refused request, so the local request added none.
    EXPECT_EQ(refusals().size(), 1);
}

// The local server answers both first requests itself, so what is tested is the second hop: the
// target named in the Location header has to be judged as a direct request would be.
TEST_F(LoopbackOnly, ARedirectOffTheMachineIsRefusedAndOneOnItFollowed)
{
    fakes::FakeReply away;
    away.status = 302;
    away.headers = {{"Location", "http://203.0.113.9/poster.jpg"}};
    server.route("GET", "/away", away);
    fakes::FakeReply near;
    near.status = 302;
    // An absolute address on the same server, so following it ends at the "/ok" route below.
    near.headers = {{"Location", (server.baseUrl() + QStringLiteral("/ok")).toUtf8()}};
    server.route("GET", "/near", near);
    server.route("GET", "/ok", fakes::FakeReply::text("fine"));
    fw::HttpNetworkClient client;

    bool failed = false;
    try {
        // Either outcome counts as a refusal: the client may throw, or it may hand back the
        // unfollowed 302 as a response. A 200 would mean the redirect had been followed.
        const fw::HttpResponse r = runTask(client.get(QUrl(server.baseUrl() + QStringLiteral("/away"))), 5s);
        failed = r.statusCode != 200;
    } catch (const fw::HttpError &) {
        failed = true;
    }
    EXPECT_TRUE(failed) << "the redirect is not followed off the machine";
    // The logged refusal tells a deliberate stop from a connection that merely failed, which would
    // also have set the flag.
    ASSERT_EQ(refusals().size(), 1);
    EXPECT_TRUE(refusals().first().contains(QLatin1String("203.0.113.9")));

    const fw::HttpResponse r = runTask(client.get(QUrl(server.baseUrl() + QStringLiteral("/near"))));
    // The 302 was given no such body, so "fine" shows that the client went on to "/ok".
    EXPECT_EQ(r.body, QByteArray("fine"));
    EXPECT_EQ(refusals().size(), 1);
}

TEST_F(LoopbackOnly, TheViewsManagersAreGuardedAndOffTheModeNothingIsRefused)
{
    // The engine doesn't take ownership of the factory, so the factory is declared first and
    // outlives it.
    fw::LoopbackGuardedNetworkAccessManagerFactory factory;
    QQmlEngine engine;
    // Has to come before networkAccessManager(), which creates the engine's manager on its first
    // call and uses the factory set by then.
    engine.setNetworkAccessManagerFactory(&factory);
    QNetworkAccessManager *manager = engine.networkAccessManager();
    ASSERT_NE(manager, nullptr);
    // The caller owns the reply. Being declared after the engine, it is destroyed before the
    // engine and its manager.
    std::unique_ptr<QNetworkReply> reply(manager->get(QNetworkRequest(QUrl(QStringLiteral("https://image.tmdb.org/t/p/w500/a.jpg")))));
    // Polling isFinished() works whether the refusal is there at once or arrives through the event
    // loop.
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }, 5s));
    EXPECT_EQ(reply->error(), QNetworkReply::ConnectionRefusedError);
    EXPECT_EQ(refusals().size(), 1);

    server.route("GET", "/logo.png", fakes::FakeReply::text("png"));
    std::unique_ptr<QNetworkReply> local(manager->get(QNetworkRequest(QUrl(server.baseUrl() + QStringLiteral("/logo.png")))));
    ASSERT_TRUE(waitUntil([&] { return local->isFinished(); }, 5s));
    EXPECT_EQ(local->error(), QNetworkReply::NoError);
    EXPECT_EQ(local->readAll(), QByteArray("png"));

    // The same process saw the mode on a moment ago, so the next answer has to follow the variable
    // as it is now and not a value kept from the first call.
    qunsetenv(fw::kLoopbackOnlyVariable);
    EXPECT_TRUE(fw::allowedRequest(QUrl(QStringLiteral("https://image.tmdb.org/x.jpg")), "a test"));
    EXPECT_EQ(refusals().size(), 1) << "outside the mode nothing is refused";
}

// The demo stack's https servers: their certificate is trusted in the mode only, so the variable
// can never make a host off the machine trusted.
TEST(LoopbackCertificates, TrustedInTheModeOnly)
{
    // Started with TLS, so a client reaches it only once its certificate is accepted.
    fakes::FakeServer tls(fakes::FakeServer::Options{.tls = true});
    tls.route("GET", "/crest.png", fakes::FakeReply::text("crest"));
    QTemporaryDir dir;
    const QString pem = dir.filePath(QStringLiteral("demo.pem"));
    QFile file(pem);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(fakes::fakeTlsCertificatePem());
    // Closed before the path is handed on, so the PEM text is in the file and not in a write
    // buffer when it is read.
    file.close();
    // The default TLS configuration is shared by the process. The copy serves as the reference for
    // "nothing changed" and is put back at the end.
    const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    // The path is valid and the file holds a certificate, so the mode being off is what makes the
    // result 0.
    qputenv(fw::kLoopbackCertificatesVariable, QFile::encodeName(pem));
    qunsetenv(fw::kLoopbackOnlyVariable);
    EXPECT_EQ(fw::trustLoopbackCertificates(), 0) << "ignored outside the mode";
    EXPECT_EQ(QSslConfiguration::defaultConfiguration().caCertificates(), before.caCertificates());

    qputenv(fw::kLoopbackOnlyVariable, "1");
    // No file of this name is created in the directory, so this is the unreadable case with the
    // mode on.
    qputenv(fw::kLoopbackCertificatesVariable, QFile::encodeName(dir.filePath(QStringLiteral("missing.pem"))));
    EXPECT_EQ(fw::trustLoopbackCertificates(), 0) << "a file without a certificate adds none";
    qputenv(fw::kLoopbackCertificatesVariable, QFile::encodeName(pem));
    // The result counts the certificates added: the file holds one, so 1.
    EXPECT_EQ(fw::trustLoopbackCertificates(), 1);
    // Made after the default configuration was extended. The body arriving shows that the TLS
    // handshake accepted the server's certificate.
    fw::HttpNetworkClient client;
    const fw::HttpResponse r = runTask(client.get(tls.url(QStringLiteral("/crest.png"))));
    EXPECT_EQ(r.body, QByteArray("crest"));

    // Without this, later tests in the process would go on accepting the fake certificate.
    QSslConfiguration::setDefaultConfiguration(before);
    qunsetenv(fw::kLoopbackCertificatesVariable);
    qunsetenv(fw::kLoopbackOnlyVariable);
}

} // namespace
// The hosted programs are pointed away from other hosts once, and only in the mode.
TEST_F(LoopbackOnly, HostedProgramsAskOtherHostsThroughAClosedLocalPort)
{
    const QByteArray before = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // A flag that is already there, so the checks can tell adding to the variable from overwriting
    // it.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--enable-logging");
    qunsetenv("http_proxy");
    // Called twice on purpose: the second call has to find its own flags in place, or the proxy
    // switch would be counted twice below.
    fw::keepHostedProgramsOnThisMachine();
    fw::keepHostedProgramsOnThisMachine();
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // The blank at the end of the expected prefix shows that the earlier flag is kept whole and
    // that more follows it.
    EXPECT_TRUE(flags.startsWith("--enable-logging ")) << flags.toStdString();
    EXPECT_EQ(flags.count("--proxy-server=http://127.0.0.1:9"), 1) << flags.toStdString();
    EXPECT_TRUE(flags.contains("--disable-background-networking"));
    EXPECT_EQ(qgetenv("http_proxy"), QByteArray("http://127.0.0.1:9"));
    // The proxy setting would otherwise catch requests to this machine as well and send them to
    // the closed port.
    EXPECT_TRUE(qgetenv("no_proxy").split(',').contains("127.0.0.1"));

    qunsetenv("http_proxy");
    qunsetenv("no_proxy");
    qunsetenv(fw::kLoopbackOnlyVariable);
    // Back to the starting flag, so the comparison below shows that a call outside the mode adds
    // nothing.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--enable-logging");
    fw::keepHostedProgramsOnThisMachine();
    EXPECT_FALSE(qEnvironmentVariableIsSet("http_proxy")) << "outside the mode nothing changes";
    EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), QByteArray("--enable-logging"));
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", before);
}

} // namespace tavoro::testing
