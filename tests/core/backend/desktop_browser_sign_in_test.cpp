// Google (PKCE, loopback redirect) and Apple sign-in through a browser the test plays: it first
// knocks on the listener with stray requests, then follows the real authorisation page.
#include "backend_test_support.h"

#include "core/backend/desktop_browser_sign_in.h"
#include "framework/clock.h"
#include "framework/http_network_client.h"

#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

// Runs the two desktop sign-in flows against the fake backend's identity pages, with a test
// coroutine in the browser's place. settings() hands the flow an openBrowser callback that records
// the address, starts `browse` if one is set and answers with browserOpens. browseLater() supplies
// a browser that runs beside the flow and leaves what it saw in strayStatuses and finalPage, so a
// test waits for finalPage before reading it. Such a browser keeps a bare pointer to the fixture,
// and TearDown() therefore waits until none is in flight. The code-generation and request-parsing
// helpers are tested without the fixture.
class BrowserSignInTest : public BackendTest {
protected:
    void TearDown() override
    {
        // a browser still on its way would write into the next test's fixture
        EXPECT_TRUE(waitUntil([this] { return browsersInFlight == 0; })) << "a test browser did not finish";
        BackendTest::TearDown();
    }

    DesktopSignInSettings settings()
    {
        return fakeSignInSettings([this](QString url) -> QCoro::Task<bool> {
            // Recorded before anything else, so the address is known even when the browser is said
            // not to open.
            openedUrls.append(url);
            if (browse)
                browse(url);
            co_return browserOpens;
        });
    }

    // The listener's port from the page the flow opened.
    static quint16 listenerPort(const QString &opened)
    {
        const QUrlQuery q{QUrl(opened)};
        // A page that carries the port as its own query item is read directly. Otherwise the port
        // comes out of redirect_uri, which must be decoded first: one ending in %3A50123 gives
        // 50123.
        if (q.hasQueryItem(QStringLiteral("port")))
            return quint16(q.queryItemValue(QStringLiteral("port")).toUInt());
        return quint16(QUrl(q.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded)).port());
    }

    // What the browser does with the page, without holding up the flow.
    void browseLater(bool strayFirst)
    {
        // Returns as soon as the coroutine first waits. Fetching the page to its end here would
        // lock up, since the answer comes from a listener served by the very flow that is calling.
        browse = [this, strayFirst](const QString &url) {
            // Captures nothing and gets copies as parameters, so the address and the flag survive
            // in the coroutine's frame after this callback has returned.
            [](BrowserSignInTest *t, QString url, bool strayFirst) -> QCoro::Task<> {
                // Counts the browser for as long as the coroutine's frame lives, so the count
                // falls again however the coroutine ends.
                struct InFlight {
                    int &count;
                    explicit InFlight(int &c) : count(c) { ++count; }
                    ~InFlight() { --count; }
                } inFlight(t->browsersInFlight);
                fw::HttpNetworkClient browser;
                const QString base = QStringLiteral("http://127.0.0.1:%1").arg(listenerPort(url));
                if (strayFirst) {
                    // An unrelated path, the root path with a forged state, and a callback path
                    // with no state. They are awaited one by one, so all three are answered before
                    // the real page is requested.
                    for (const QString &stray : {QStringLiteral("/favicon.ico"), QStringLiteral("/?state=forged&code=x&id_token=x"),
                                                 QStringLiteral("/callback?code=x")}) {
                        try {
                            co_await browser.get(QUrl(base + stray));
                        } catch (const fw::HttpError &e) {
                            // A failure without a status, such as a broken connection, is kept as
                            // 0 and so cannot pass for the expected 404.
                            t->strayStatuses.append(e.statusCode().value_or(0));
                        }
                    }
                }
                try {
                    const fw::HttpResponse page = co_await browser.get(QUrl(url));
                    t->finalPage = QString::fromUtf8(page.body);
                } catch (const fw::HttpError &e) {
                    // Keeps the failure as text: tests waiting for a non-empty page still go on,
                    // and the mismatch then shows the reason.
                    t->finalPage = QStringLiteral("failed: ") + e.message();
                }
            }(this, url, strayFirst);
        };
    }

    QStringList openedUrls;
    QList<int> strayStatuses;
    QString finalPage;
    bool browserOpens{true};
    std::function<void(const QString &)> browse;
    int browsersInFlight{0};
};

TEST(PkceCodes, ChallengeOfTheRfc7636ExampleAndTheShapeOfVerifiersAndStates)
{
    // The published example pair pins the whole derivation: SHA-256 of the verifier, written in
    // the URL-safe base64 alphabet.
    EXPECT_EQ(sha256CodeChallenge(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
              QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
    const QRegularExpression unreserved(QStringLiteral("^[A-Za-z0-9\\-._~]+$"));
    // The values are random, so the shape is checked over twenty draws and not on a lucky one.
    for (int i = 0; i < 20; ++i) {
        const QString verifier = generateCodeVerifier();
        EXPECT_EQ(verifier.size(), 128);
        EXPECT_TRUE(unreserved.match(verifier).hasMatch());
        // A 32-byte hash takes 43 base64 characters and one '=' of padding; the padding must be
        // gone.
        EXPECT_FALSE(sha256CodeChallenge(verifier).endsWith(QLatin1Char('=')));
        const QString state = generateSignInState();
        EXPECT_EQ(state.size(), 32);
        EXPECT_TRUE(unreserved.match(state).hasMatch());
    }
    EXPECT_NE(generateCodeVerifier(), generateCodeVerifier());
}

TEST(LoopbackRequestHead, OnlyAWellFormedGetOnAPathGivesACallback)
{
    // A `path` of none means that the head must be refused; `state` is then not looked at.
    struct Case {
        QByteArray head;
        std::optional<QString> path;
        QString state;
    };
    // The first two are accepted, for HTTP/1.1 and 1.0, with escapes decoded: a%20b becomes "a b".
    // The others each break one rule: no leading slash, a full address as target, a method other
    // than GET, no version, a word too many, a broken percent escape, and no head at all.
    const std::vector<Case> cases{
        {"GET /?code=4%2F0AX&state=abc-DEF._~ HTTP/1.1\r\nHost: 127.0.0.1\r\n", QStringLiteral("/"), QStringLiteral("abc-DEF._~")},
        {"GET /callback?state=a%20b HTTP/1.0\r\n", QStringLiteral("/callback"), QStringLiteral("a b")},
        {"GET ?state=x HTTP/1.1\r\n", std::nullopt, {}},
        {"GET http://evil.example/?state=x HTTP/1.1\r\n", std::nullopt, {}},
        {"POST /?state=x HTTP/1.1\r\n", std::nullopt, {}},
        {"GET /?state=x\r\n", std::nullopt, {}},
        {"GET /?state=x HTTP/1.1 extra\r\n", std::nullopt, {}},
        {"GET /a%ZZ HTTP/1.1\r\n", std::nullopt, {}},
        {"", std::nullopt, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.head.toStdString());
        const auto callback = parseLoopbackRequestHead(c.head);
        // Stops at a mismatch, so *c.path below is read only for cases that have one.
        ASSERT_EQ(callback.has_value(), c.path.has_value());
        if (callback) {
            EXPECT_EQ(callback->path, *c.path);
            EXPECT_EQ(callback->param(QStringLiteral("state")), c.state);
        }
    }
}

TEST_F(BrowserSignInTest, GoogleSignInRefusesStrayCallbacksAndCompletesWithTheRealOne)
{
    browseLater(true);
    const auto idToken = run(googleSignInDesktop(settings()));
    ASSERT_TRUE(idToken);
    // All three strays were turned away and the flow still completed, so a refused request neither
    // ends the wait nor uses up the listener.
    EXPECT_EQ(strayStatuses, (QList<int>{404, 404, 404}));
    // The flow can return its token before the browser has finished reading the closing page.
    ASSERT_TRUE(waitUntil([&] { return !finalPage.isEmpty(); }));
    EXPECT_TRUE(finalPage.contains(QStringLiteral("Authentification réussie. Vous pouvez fermer cette fenêtre."))) << finalPage.toStdString();

    const QUrlQuery asked{QUrl(openedUrls.value(0))};
    // The first 17 characters run up to the colon before the port; the port itself differs from
    // run to run.
    EXPECT_EQ(asked.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded).left(17), QStringLiteral("http://127.0.0.1:"));
    EXPECT_EQ(asked.queryItemValue(QStringLiteral("code_challenge_method")), QStringLiteral("S256"));
    EXPECT_EQ(asked.queryItemValue(QStringLiteral("scope"), QUrl::FullyDecoded), QStringLiteral("openid email profile"));
    // Nothing has been sent to the backend since the flow ended, so its last request is the
    // exchange of the code for tokens.
    const auto exchange = backend.requests().back();
    EXPECT_EQ(exchange.path, QStringLiteral("/token"));
    // Without a configured secret the parameter is left out altogether and not sent empty.
    EXPECT_FALSE(QUrlQuery(QString::fromUtf8(exchange.body)).hasQueryItem(QStringLiteral("client_secret")));
    // Listed before the token is used, so the sign-in below falls under the secrecy check as well.
    extraSecrets << *idToken;

    const BackendSession session = run(client->loginWithGoogle(*idToken));
    EXPECT_EQ(session.accountEmail, QStringLiteral("google.user@example.com"));
    EXPECT_FALSE(session.account->hasPassword);
}

TEST_F(BrowserSignInTest, GoogleSendsTheConfiguredSecretAndReportsABrowserError)
{
    browseLater(false);
    DesktopSignInSettings s = settings();
    s.googleClientSecret = QStringLiteral("configured-secret");
    extraSecrets << *s.googleClientSecret;
    EXPECT_TRUE(run(googleSignInDesktop(s)));
    EXPECT_EQ(QUrlQuery(QString::fromUtf8(backend.requests().back().body)).queryItemValue(QStringLiteral("client_secret")),
              QStringLiteral("configured-secret"));

    // The first browser must be done before finalPage is cleared; a late write would end the next
    // wait with the page of the successful run.
    ASSERT_TRUE(waitUntil([&] { return !finalPage.isEmpty(); }));
    backend.setGoogleError(QStringLiteral("access_denied"));
    finalPage.clear();
    auto failure = failureOf(googleSignInDesktop(settings()));
    // The error comes back through the redirect, and its code becomes part of the message shown to
    // the user.
    EXPECT_EQ(backendFailureText(failure), QStringLiteral("Google sign-in cancelled: access_denied"));
    ASSERT_TRUE(waitUntil([&] { return !finalPage.isEmpty(); }));
    EXPECT_TRUE(finalPage.contains(QStringLiteral("Erreur. Veuillez réessayer."))) << finalPage.toStdString();
}

TEST_F(BrowserSignInTest, CancellingEndsWithNoneAndClosesThePort)
{
    fw::CancelToken cancel;
    quint16 port = 0;
    // This browser never visits the page. It notes the port and cancels while the flow is still
    // inside openBrowser.
    browse = [&](const QString &url) {
        port = listenerPort(url);
        cancel.cancel();
    };
    // Cancelling gives none and does not throw; run() would pass a failure on.
    EXPECT_FALSE(run(googleSignInDesktop(settings(), cancel)));
    // Shows that a listener existed, without which the refused connection below would prove
    // nothing.
    ASSERT_NE(port, 0);
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_FALSE(probe.waitForConnected(1000));
}

TEST_F(BrowserSignInTest, NoCallbackWithinFiveMinutesTimesOut)
{
    // The five minutes pass by advancing this clock, not by waiting. `browse` is unset, so the
    // opened page is never visited.
    fw::ScopedFakeClock clock;
    bool done = false;
    std::exception_ptr failure;
    [](DesktopSignInSettings s, std::exception_ptr &failure, bool &done) -> QCoro::Task<> {
        try {
            co_await appleSignInDesktop(s);
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
    }(settings(), failure, done);
    // The time-out must be armed before the clock moves; a timer started later would count from
    // the new time.
    ASSERT_TRUE(waitUntil([&] { return clock->pendingTimers() > 0; }));
    // 299 s is one second short of the limit. Events are processed so that a timer firing too
    // early would show in `done`; one more second makes the full 300.
    clock->advance(299s);
    QCoreApplication::processEvents();
    EXPECT_FALSE(done);
    clock->advance(1s);
    ASSERT_TRUE(waitUntil([&] { return done; }));
    try {
        std::rethrow_exception(failure);
    } catch (const SignInTimeoutError &e) {
        EXPECT_STREQ(e.what(), "Apple sign-in timed out");
    } catch (...) {
        ADD_FAILURE() << "expected a time-out";
    }
}

TEST_F(BrowserSignInTest, WithoutABrowserBothFlowsSayItAtOnceWithThePageAddress)
{
    // no time passes: neither flow may wait for its five minutes
    fw::ScopedFakeClock clock;
    browserOpens = false;
    using Flow = QCoro::Task<std::optional<QString>> (*)(DesktopSignInSettings, std::optional<fw::CancelToken>);
    // Called through a pointer, a function's default arguments do not apply, so the cancel token
    // is spelled out as none below.
    const std::vector<std::pair<Flow, QString>> flows{{&googleSignInDesktop, QStringLiteral("Google")},
                                                      {&appleSignInDesktop, QStringLiteral("Apple")}};
    for (const auto &[flow, name] : flows) {
        SCOPED_TRACE(name.toStdString());
        // a caller that cannot show the address gets the failure with it
        try {
            run(flow(settings(), std::nullopt));
            ADD_FAILURE() << "expected a failure";
        } catch (const BrowserNotOpenedError &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), name + QStringLiteral(" sign-in: cannot open the browser"));
            // The exception carries the very address the flow tried to open, so a caller can still
            // offer it to the user.
            EXPECT_EQ(e.url(), openedUrls.last());
        }

        // a caller that shows it is told, and the flow goes on waiting for the page
        DesktopSignInSettings s = settings();
        QString shown;
        // Setting this callback changes the outcome: the flow hands over the address and keeps its
        // listener open where it would otherwise fail.
        s.browserNotOpened = [&shown](QString url) { shown = url; };
        fw::CancelToken cancel;
        bool done = false;
        [](Flow f, DesktopSignInSettings s, fw::CancelToken c, bool &done) -> QCoro::Task<> {
            co_await f(std::move(s), c);
            done = true;
        }(flow, s, cancel, done);
        ASSERT_TRUE(waitUntil([&] { return !shown.isEmpty(); }));
        EXPECT_EQ(shown, openedUrls.last());
        EXPECT_FALSE(done);
        // Nobody visits the page and the clock stands still, so cancelling is what ends the flow.
        // The wait after it is needed because the coroutine writes to locals of this loop pass.
        cancel.cancel();
        ASSERT_TRUE(waitUntil([&] { return done; }));
    }
}

TEST_F(BrowserSignInTest, AppleSignInThroughTheBackendStartPage)
{
    browseLater(true);
    const auto token = run(appleSignInDesktop(settings()));
    ASSERT_TRUE(token);
    EXPECT_EQ(strayStatuses, (QList<int>{404, 404, 404}));
    ASSERT_TRUE(waitUntil([&] { return !finalPage.isEmpty(); }));
    EXPECT_TRUE(finalPage.contains(QStringLiteral("Vous pouvez fermer cette fenêtre."))) << finalPage.toStdString();
    extraSecrets << *token;
    EXPECT_EQ(run(client->loginWithApple(*token)).accountEmail, QStringLiteral("apple.user@privaterelay.example.com"));

    backend.setAppleError(QStringLiteral("user_cancelled_authorize"));
    // A user who backs out on Apple's page is no failure: the flow gives none. Other error codes,
    // as below, are raised with their code in the message.
    EXPECT_FALSE(run(appleSignInDesktop(settings())));
    backend.setAppleError(QStringLiteral("invalid_scope"));
    EXPECT_EQ(backendFailureText(failureOf(appleSignInDesktop(settings()))), QStringLiteral("Apple sign-in failed: invalid_scope"));

    browserOpens = false;
    // settings() starts `browse` whatever browserOpens says, so the browser left from above would
    // still visit the page unless it is removed.
    browse = nullptr;
    EXPECT_EQ(backendFailureText(failureOf(appleSignInDesktop(settings()))), QStringLiteral("Apple sign-in: cannot open the browser"));
}

} // namespace
} // namespace tavoro::testing
