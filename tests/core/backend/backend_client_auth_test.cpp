// Sign-in, the bearer header, the 401 handling with its single shared refresh, the session
// loss after a refused refresh token, and the failure texts, against the fake backend.
#include "backend_test_support.h"
#include "core/storage/box_store.h"

#include "core/backend/backend_session_revocation.h"
#include "core/models/viewer_profile.h"
#include "framework/clock.h"
#include "framework/http_network_client.h"

#include <QJsonDocument>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

// Counts how often the session is announced as revoked, so the tests can tell one loss from none
// or from a repeated one.
class BackendAuthTest : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // The listener captures this fixture, while the signal is reached through a free function
        // and does not belong to it. TearDown has to remove the listener, or a later signal would
        // call into a destroyed test.
        revokedListener = backendSessionRevoked().addListener([this] { ++revokedFired; });
    }
    void TearDown() override
    {
        backendSessionRevoked().removeListener(revokedListener);
        BackendTest::TearDown();
    }

    // Starts n requests at once and waits for all; returns how many succeeded.
    int concurrentAccountInfo(int n, const std::vector<std::shared_ptr<TavoroBackendClient>> &clients)
    {
        int done = 0, ok = 0;
        for (int i = 0; i < n; ++i) {
            // Requests are dealt out in turn: ten requests on two clients make five each.
            auto c = clients[size_t(i) % clients.size()];
            // The lambda captures nothing and takes all it needs as parameters. A coroutine keeps
            // its parameters in its own frame, but captures would be gone with this temporary
            // lambda once the call returns at the first suspension.
            [](std::shared_ptr<TavoroBackendClient> c, int &done, int &ok, QStringList &texts) -> QCoro::Task<> {
                try {
                    co_await c->getCurrentAccountInfo();
                    ++ok;
                } catch (const std::exception &e) {
                    // A failure is kept as text and lowers the returned count; it does not stop
                    // the other requests.
                    texts.append(backendFailureText(e));
                }
                // Counts successes and failures alike, so the wait below ends once every request
                // has come back.
                ++done;
            }(c, done, ok, failureTexts);
        }
        EXPECT_TRUE(waitUntil([&] { return done == n; }, 20s));
        return ok;
    }

    // Stores a profile, marks it as the active one and saves a panel login under its id: the
    // account data that must disappear together with a lost session.
    void seedAccountData()
    {
        ViewerProfile p;
        p.id = ViewerProfile::newId();
        p.name = QStringLiteral("Anna");
        storage->saveViewerProfiles({p});
        storage->setLastActiveProfileId(p.id);
        Credential c;
        c.serverUrl = QStringLiteral("http://panel.example.com");
        c.username = QStringLiteral("u");
        c.password = QStringLiteral("panel-secret");
        runTask(storage->saveCredential(c, p.id));
    }

    std::uint64_t revokedListener{0};
    int revokedFired{0};
};

TEST_F(BackendAuthTest, SignInStoresTheSessionWithTokensOnlyInTheSecureStore)
{
    // The address is given with blanks around it and must come back trimmed.
    const BackendSession session = run(client->login(QStringLiteral(" maria@example.com "), QString::fromLatin1(kPassword)));
    EXPECT_EQ(session.accountEmail, QStringLiteral("maria@example.com"));
    ASSERT_TRUE(session.account);
    EXPECT_TRUE(session.account->emailVerified);
    const auto stored = storage->getBackendSession();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->accessToken, session.accessToken);
    // Searches the store's files for the raw token bytes, which would show a token written outside
    // the secure store.
    EXPECT_FALSE(storeFilesContain(session.accessToken.toUtf8()));
    EXPECT_FALSE(storeFilesContain(session.refreshToken.toUtf8()));

    const BackendAccountInfo me = run(client->getCurrentAccountInfo());
    EXPECT_EQ(me.email, QStringLiteral("maria@example.com"));
    EXPECT_EQ(backend.lastRequest()->header("authorization"), "Bearer " + session.accessToken.toUtf8());
    // the sign-in call itself goes out without a bearer header
    for (const auto &r : backend.requests()) {
        if (r.path == QLatin1String("/auth/login"))
            EXPECT_FALSE(r.hasHeader("authorization"));
    }
}

TEST_F(BackendAuthTest, WrongPasswordFailsWithTheBackendsWordsAndStoresNothing)
{
    auto failure = failureOf(client->login(QString::fromLatin1(kEmail), QStringLiteral("wrong-password")));
    EXPECT_EQ(backendFailureStatus(failure), 401);
    EXPECT_EQ(backendFailureText(failure), QStringLiteral("invalid_credentials"));
    EXPECT_FALSE(storage->getBackendSession());
    // A 401 on sign-in is about the password and not about an expired token, so it must not start
    // a refresh.
    EXPECT_EQ(backend.refreshCalls(), 0);
}

TEST_F(BackendAuthTest, RegistrationVerificationAndResendLimit)
{
    const BackendSession s = run(client->registerAccount(QStringLiteral("new@example.com"), QStringLiteral("long-enough-1"),
                                                         QStringLiteral("fr")));
    ASSERT_TRUE(s.account);
    EXPECT_FALSE(s.account->emailVerified);
    // The third argument of registerAccount travels as "lang" in the request body.
    EXPECT_EQ(QJsonDocument::fromJson(backend.lastRequest()->body).object().value("lang"), QJsonValue(QStringLiteral("fr")));

    // the registration mail went out just now
    auto limited = failureOf(client->resendVerification());
    EXPECT_EQ(backendFailureStatus(limited), 429);
    EXPECT_EQ(backendFailureText(limited), QStringLiteral("rate_limited"));
    // Moves the fake backend's time past the limit between two mails, so the test need not wait a
    // minute.
    backend.advance(61s);
    run(client->resendVerification());

    const QString code = backend.lastMailedCode(QStringLiteral("new@example.com"), QStringLiteral("verify"));
    ASSERT_FALSE(code.isEmpty());
    // The link from the mail is opened by a separate plain network client, as a browser would do
    // it, without the session of the client under test.
    fw::HttpNetworkClient browser;
    runTask(browser.get(backend.url(QStringLiteral("/auth/verify-email?email=new%40example.com&code=") + code)));
    // The verification happened on the backend only, so the account has to be asked for again to
    // see it.
    EXPECT_TRUE(run(client->getCurrentAccountInfo()).account->emailVerified);

    auto taken = failureOf(client->registerAccount(QStringLiteral("new@example.com"), QStringLiteral("long-enough-1")));
    EXPECT_EQ(backendFailureStatus(taken), 409);
}

TEST_F(BackendAuthTest, ForgotPasswordThenResetLetsTheNewPasswordIn)
{
    run(client->forgotPassword(QString::fromLatin1(kEmail)));
    // The first request for this address has just been accepted, so a second one right after it is
    // limited.
    auto limited = failureOf(client->forgotPassword(QString::fromLatin1(kEmail)));
    EXPECT_EQ(backendFailureText(limited), QStringLiteral("rate_limited"));
    // An address without an account gets no failure, so the reply does not tell whether an account
    // exists.
    run(client->forgotPassword(QStringLiteral("unknown@example.com")));

    const QString code = backend.lastMailedCode(QString::fromLatin1(kEmail), QStringLiteral("reset"));
    fw::HttpNetworkClient browser;
    const QJsonObject reset{{"email", kEmail}, {"code", code}, {"new_password", "brand-new-pass"}};
    runTask(browser.postJson(backend.url(QStringLiteral("/auth/reset-password")), QJsonDocument(reset)));
    extraSecrets << QStringLiteral("brand-new-pass");
    EXPECT_NO_THROW(run(client->login(QString::fromLatin1(kEmail), QStringLiteral("brand-new-pass"))));
}

TEST_F(BackendAuthTest, PasswordChangeRefreshesAnExpiredTokenAndRefusesAWrongCurrentPassword)
{
    signIn();
    // The first attempt is refused for its expired token; the client refreshes once, repeats the
    // change and the caller notices nothing.
    backend.expireAccessTokens(QString::fromLatin1(kEmail));
    extraSecrets << QStringLiteral("second-password");
    run(client->changePassword(QString::fromLatin1(kPassword), QStringLiteral("second-password")));
    EXPECT_EQ(backend.refreshCalls(), 1);

    // The signed-in user only mistyped the current password. The backend answers 403 and not 401,
    // which keeps this case away from the refresh handling, and the session must stay.
    auto wrong = failureOf(client->changePassword(QStringLiteral("not-it-at-all"), QStringLiteral("third-password")));
    try {
        std::rethrow_exception(wrong);
    } catch (const BackendApiException &e) {
        EXPECT_EQ(e.statusCode(), 403);
        EXPECT_EQ(e.message(), QStringLiteral("invalid_current_password"));
    } catch (...) {
        ADD_FAILURE() << "expected BackendApiException";
    }
    EXPECT_TRUE(storage->getBackendSession());
}

TEST_F(BackendAuthTest, AccountDeletionEndsTheAccount)
{
    signIn();
    run(client->deleteAccount());
    EXPECT_FALSE(backend.hasAccount(QString::fromLatin1(kEmail)));
    // With the account gone, the password that worked before is refused like any wrong one.
    EXPECT_EQ(backendFailureStatus(failureOf(client->login(QString::fromLatin1(kEmail), QString::fromLatin1(kPassword)))), 401);
}

TEST_F(BackendAuthTest, TwentyRequestsWithAnExpiredTokenShareOneRefresh)
{
    signIn();
    // Kept for comparison, because a refresh also replaces the refresh token and the new one has
    // to be stored.
    const QString before = storage->getBackendSession()->refreshToken;
    backend.expireAccessTokens(QString::fromLatin1(kEmail));
    // All twenty requests go out with the same expired token. The first refusal starts the
    // refresh, and the others must wait for its result and not start their own.
    EXPECT_EQ(concurrentAccountInfo(20, {client}), 20);
    EXPECT_EQ(backend.refreshCalls(), 1);
    EXPECT_NE(storage->getBackendSession()->refreshToken, before);
    EXPECT_EQ(authLines().filter(QStringLiteral("refresh OK")).size(), 1);
}

TEST_F(BackendAuthTest, TwoClientsOnOneStorageShareTheRefreshToo)
{
    signIn();
    // The second client has only the storage in common with the first, so the sharing of a refresh
    // has to reach beyond a single client object.
    auto second = std::make_shared<TavoroBackendClient>(backend.baseUrl(), storage);
    backend.expireAccessTokens(QString::fromLatin1(kEmail));
    EXPECT_EQ(concurrentAccountInfo(10, {client, second}), 10);
    EXPECT_EQ(backend.refreshCalls(), 1);
    EXPECT_EQ(revokedFired, 0);
}

TEST_F(BackendAuthTest, ANewerStoredTokenIsReplayedWithoutARefresh)
{
    signIn();
    // the backend answers 401 while a newer session is stored meanwhile (another sign-in)
    backend.failNext(QStringLiteral("/api/me"), FakeReply::json(QByteArray(R"({"error":"token_expired"})"), 401).withDelay(300ms));
    auto request = start(client->getCurrentAccountInfo());
    // Waits until the request has arrived, which proves it was sent with the old token. Storing
    // the new pair earlier could let the request use it from the start, and the replay would not
    // be tested.
    ASSERT_TRUE(waitUntil([&] { return backend.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/me")) == 1; }));
    const QJsonObject pair = backend.issueTokens(QString::fromLatin1(kEmail));
    runTask(storage->saveBackendSession(BackendSession::fromTokens(pair.value("access_token").toString(),
                                                                   pair.value("refresh_token").toString(), std::nullopt,
                                                                   QDateTime::currentDateTimeUtc())));
    ASSERT_TRUE(waitUntil([&] { return request->done; }));
    EXPECT_FALSE(request->failure);
    // The client finds a stored token other than the one it sent and repeats the request with
    // that, so no refresh is spent.
    EXPECT_EQ(backend.refreshCalls(), 0);
}

TEST_F(BackendAuthTest, AStoredTokenReplayThatFailsToo_Refreshes)
{
    signIn();
    // One refusal while the stored token is still the one that was sent. There is nothing newer to
    // replay, so the client refreshes and then repeats the request, which makes two calls in all.
    backend.failNext(QStringLiteral("/api/me"), FakeReply::json(QByteArray(R"({"error":"token_expired"})"), 401), 1);
    EXPECT_NO_THROW(run(client->getCurrentAccountInfo()));
    EXPECT_EQ(backend.refreshCalls(), 1);
    EXPECT_EQ(backend.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/me")), 2);
}

TEST_F(BackendAuthTest, ARevokedRefreshTokenEndsTheSessionCleanly)
{
    signIn();
    seedAccountData();
    // The refresh token is revoked along with the access token, so the refresh that follows the
    // 401 is refused too, and that ends the session for good.
    backend.revokeAllTokens(QString::fromLatin1(kEmail));
    auto failure = failureOf(client->getCurrentAccountInfo());
    EXPECT_EQ(backendFailureStatus(failure), 401);
    EXPECT_EQ(backendFailureText(failure), QStringLiteral("invalid_token"));
    EXPECT_FALSE(storage->getBackendSession());
    // The profiles, the active profile and the saved panel logins go together with the session.
    EXPECT_TRUE(storage->getViewerProfiles().isEmpty());
    EXPECT_FALSE(storage->getLastActiveProfileId());
    EXPECT_EQ(BoxStore::instance().box(storagebox::credentials).length(), 0);
    EXPECT_EQ(revokedFired, 1);
    // One loss makes one report, sent as a warning. The session is only moments old, which gives
    // the age "<1h".
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].context, QStringLiteral("sessionLoss"));
    EXPECT_TRUE(reports[0].warning);
    EXPECT_EQ(reports[0].tags.value(QStringLiteral("refresh_status")), QStringLiteral("401"));
    EXPECT_EQ(reports[0].tags.value(QStringLiteral("token_age")), QStringLiteral("<1h"));
    EXPECT_EQ(authLines().filter(QStringLiteral("SESSION CLEARED")).size(), 1);
    EXPECT_EQ(authLines().filter(QStringLiteral("definitive=true")).size(), 1);
    extraSecrets << QStringLiteral("panel-secret");

    // later requests go out without a token and fail on their own
    EXPECT_EQ(backendFailureStatus(failureOf(client->getCurrentAccountInfo())), 401);
    // Still one: with no session left there is nothing more to lose, so the signal must not fire
    // again.
    EXPECT_EQ(revokedFired, 1);
}

TEST_F(BackendAuthTest, ARefusedRefreshOfAReplacedSessionSignsNobodyOut)
{
    signIn();
    backend.expireAccessTokens(QString::fromLatin1(kEmail));
    // The refusal is held back for 400 ms so that a new sign-in can finish before it arrives.
    backend.failNext(QStringLiteral("/auth/refresh"), FakeReply::json(QByteArray(R"({"error":"invalid_refresh_token"})"), 401).withDelay(400ms));
    auto request = start(client->getCurrentAccountInfo());
    // The refresh must already be under way with the old token before the new sign-in replaces the
    // session.
    ASSERT_TRUE(waitUntil([&] { return backend.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/refresh")) == 1; }));
    // meanwhile the user signs in again on this device
    signIn();
    const QString fresh = storage->getBackendSession()->refreshToken;
    ASSERT_TRUE(waitUntil([&] { return request->done; }));
    // The waiting request itself still fails with its 401; only the session is spared.
    EXPECT_EQ(backendFailureStatus(request->failure), 401);
    ASSERT_TRUE(storage->getBackendSession());
    // The refusal concerns the replaced token, so the new session stays as it is, with no signal
    // and no report.
    EXPECT_EQ(storage->getBackendSession()->refreshToken, fresh);
    EXPECT_EQ(revokedFired, 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(BackendAuthTest, SignOutDuringARefreshDiscardsItsResult)
{
    signIn();
    backend.expireAccessTokens(QString::fromLatin1(kEmail));
    // Unlike a refusal, this refresh succeeds, only late, so there is a new token pair that could
    // wrongly be stored.
    backend.delayNext(QStringLiteral("/auth/refresh"), 400ms);
    auto request = start(client->getCurrentAccountInfo());
    ASSERT_TRUE(waitUntil([&] { return backend.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/refresh")) == 1; }));
    // Storing no session stands for the sign-out while the refresh is still running.
    runTask(storage->saveBackendSession(std::nullopt));
    ASSERT_TRUE(waitUntil([&] { return request->done; }));
    // Storing the late result would sign the user in again, so it has to be thrown away. This is
    // no session loss either, hence no signal.
    EXPECT_FALSE(storage->getBackendSession());
    EXPECT_EQ(authLines().filter(QStringLiteral("refresh discarded: session changed during refresh")).size(), 1);
    EXPECT_EQ(revokedFired, 0);
}

TEST_F(BackendAuthTest, ARefreshThatTimesOutTwiceKeepsTheSession)
{
    fw::ScopedFakeClock clock;
    // A new client with short times: 300 ms until a refresh is given up and 800 ms before it is
    // tried again.
    client = std::make_shared<TavoroBackendClient>(backend.baseUrl(), storage, BackendClientOptions{15s, 300ms, 800ms});
    signIn();
    backend.expireAccessTokens(QString::fromLatin1(kEmail));
    // Both attempts hang, the first one and its single repeat.
    backend.failNext(QStringLiteral("/auth/refresh"), FakeReply::hang(), 2);
    auto request = start(client->getCurrentAccountInfo());
    const auto refreshes = [&] { return backend.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/refresh")); };
    // A pending timer on the fake clock shows that the first attempt was given up and the second
    // is scheduled. Advancing the clock earlier would move nothing.
    ASSERT_TRUE(waitUntil([&] { return clock->pendingTimers() > 0; }));
    // the client gives up on a hanging refresh after 300 ms; on a busy machine the fake may note
    // the request it was sent only after that
    EXPECT_TRUE(waitUntil([&] { return refreshes() == 1; })) << refreshes();
    // At 799 ms the second attempt must not have started; one more millisecond completes the pause
    // of 800.
    clock->advance(799ms);
    EXPECT_EQ(refreshes(), 1);
    clock->advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return request->done; }));
    EXPECT_TRUE(waitUntil([&] { return refreshes() == 2; })) << refreshes();
    // The caller gets the refusal of its own request, token_expired, and not the timeout of the
    // refresh behind it.
    EXPECT_EQ(backendFailureStatus(request->failure), 401);
    EXPECT_EQ(backendFailureText(request->failure), QStringLiteral("token_expired"));
    // A timeout says nothing about the refresh token, so the session is kept and a later request
    // can try again.
    EXPECT_TRUE(storage->getBackendSession());
    // Two attempts, but a single line for the outcome.
    EXPECT_EQ(authLines().filter(QStringLiteral("status=receiveTimeout definitive=false")).size(), 1);
}

TEST_F(BackendAuthTest, FailureTextsFollowTheBackendThenTheKind)
{
    signIn();
    struct Case {
        const char *name;
        FakeReply reply;
        QString text;
        // How many requests in a row get this reply.
        int times{1};
    };
    // A text under "error" wins over "message" and is trimmed. "message" counts only if "error" is
    // absent: a number under "error" leads to the general text with the status, even with a
    // message beside it.
    const std::vector<Case> cases{
        {"error text trimmed", FakeReply::json(QByteArray(R"({"error":"  Bad thing  ","message":"no"})"), 500), QStringLiteral("Bad thing")},
        {"message only", FakeReply::json(QByteArray(R"({"message":"Only message"})"), 400), QStringLiteral("Only message")},
        {"error not text", FakeReply::json(QByteArray(R"({"error":5,"message":"ignored"})"), 500), QStringLiteral("Backend error: 500")},
        {"no body", FakeReply::error(503), QStringLiteral("Backend error: 503")},
        // the network layer sends an idempotent request again once after a dropped connection
        {"dropped", FakeReply::drop(), QString(), 2},
    };
    for (const Case &c : cases) {
        backend.failNext(QStringLiteral("/config/tmdb-key"), c.reply, c.times);
        const QString text = backendFailureText(failureOf(client->getTmdbApiKey()));
        // An empty expected text marks the dropped connection, whose wording comes from the
        // network layer; here it only has to say something.
        if (!c.text.isEmpty())
            EXPECT_EQ(text, c.text) << c.name;
        else
            EXPECT_FALSE(text.isEmpty()) << c.name;
    }

    // Port 1 on the local machine, where normally nothing listens, so the connection fails without
    // any reply from a backend.
    auto offline = std::make_shared<TavoroBackendClient>(QStringLiteral("http://127.0.0.1:1"), storage);
    auto unreachable = failureOf(offline->getTmdbApiKey());
    EXPECT_EQ(backendFailureText(unreachable), QStringLiteral("Cannot reach TavoroTV backend"));
    // An unreachable backend may answer later and counts as transient; a refused password would
    // fail the same way again and does not.
    EXPECT_TRUE(isTransientNetworkError(unreachable));
    EXPECT_FALSE(isTransientNetworkError(failureOf(client->login(QString::fromLatin1(kEmail), QStringLiteral("nope-nope")))));
}

} // namespace
} // namespace tavoro::testing
