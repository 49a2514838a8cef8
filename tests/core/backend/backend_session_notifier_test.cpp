// The account session as screens see it: sign-in and sign-out through the notifier, the two
// flag cells, revocation, and the e-mail and flag refreshes.
#include "backend_test_support.h"

#include "core/backend/backend_session_notifier.h"
#include "core/backend/backend_session_revocation.h"
#include "framework/http_network_client.h"

namespace tavoro::testing {
namespace {

// Signs in, signs out and refreshes one account through the notifier and checks three places that
// must agree: the session cell, the two flag cells and the session in storage. The container is
// built over the fixture's storage and the fake backend's address, so a test can change either
// side behind the notifier's back and then ask it to catch up. A session written straight into
// storage is picked up with reloadFromStorage() where the cells are read next. The container is
// made after the base fixture and dropped before it.
class BackendSessionNotifierTest : public BackendTest {
protected:
    void SetUp() override
    {
        // makeCells() copies the storage pointer into an override, so the base fixture must have
        // created the storage first; the other way round the cells would hold a null one.
        BackendTest::SetUp();
        container = makeCells();
    }
    void TearDown() override
    {
        // The cells go while storage and backend still exist, and before the base class scans the
        // captured log, so lines written during their teardown are checked too. The reset does
        // nothing when a test has already dropped the container.
        container.reset();
        BackendTest::TearDown();
    }
    BackendSessionNotifier &notifier() { return container->read(backendSessionProvider.notifier()); }
    std::optional<BackendSession> state() { return container->read(backendSessionProvider); }

    std::unique_ptr<fw::ProviderContainer> container;
};

TEST_F(BackendSessionNotifierTest, SignInAndOutMoveTheStateAndTheFlagCells)
{
    EXPECT_FALSE(state());
    // With nobody signed in, both cells take the quiet value: no unverified address, and a
    // password taken as present.
    EXPECT_FALSE(container->read(emailUnverifiedProvider));
    EXPECT_TRUE(container->read(accountHasPasswordProvider));

    run(notifier().registerAccount(QStringLiteral("fresh@example.com"), QStringLiteral("long-enough-2"), QStringLiteral("de")));
    ASSERT_TRUE(state());
    EXPECT_EQ(state()->accountEmail, QStringLiteral("fresh@example.com"));
    EXPECT_TRUE(container->read(emailUnverifiedProvider));

    const QString code = backend.lastMailedCode(QStringLiteral("fresh@example.com"), QStringLiteral("verify"));
    fw::HttpNetworkClient browser;
    // The address is verified by a plain client without the session, as a mail link would do it.
    // The notifier hears nothing of it, so the flag stays up until refreshAccountFlags() asks.
    runTask(browser.get(backend.url(QStringLiteral("/auth/verify-email?email=fresh%40example.com&code=") + code)));
    run(notifier().refreshAccountFlags());
    EXPECT_FALSE(container->read(emailUnverifiedProvider));
    EXPECT_FALSE(storage->getBackendSession()->account->emailVerified == false);
    // Counted after the first refresh, so the + 1 below is the second refresh alone: it asks the
    // backend again although the address is already verified.
    const int meCalls = backend.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/me"));
    run(notifier().refreshAccountFlags());
    EXPECT_EQ(backend.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/me")), meCalls + 1);

    run(notifier().logout());
    EXPECT_FALSE(state());
    EXPECT_FALSE(storage->getBackendSession());
    // A second sign-out finds no session and must still finish normally; run() would rethrow a
    // failure and end the test.
    run(notifier().logout());
    EXPECT_FALSE(state());
    EXPECT_TRUE(storage->getViewerProfiles().isEmpty());
}

TEST_F(BackendSessionNotifierTest, AFailedSignInLeavesTheStateAlone)
{
    run(notifier().login(QString::fromLatin1(kEmail), QString::fromLatin1(kPassword)));
    // state() returns by value, so this is a snapshot that the refused sign-in cannot alter.
    const auto before = state();
    EXPECT_TRUE(failureOf(notifier().login(QString::fromLatin1(kEmail), QStringLiteral("wrong-wrong"))));
    EXPECT_EQ(state(), before);
}

TEST_F(BackendSessionNotifierTest, RevocationSignsTheStateOut)
{
    run(notifier().login(QString::fromLatin1(kEmail), QString::fromLatin1(kPassword)));
    backend.revokeAllTokens(QString::fromLatin1(kEmail));
    // Revoking happens on the backend alone; this device notices at its next authenticated call.
    // The call goes through the container's client, since the fixture's own `client` was built
    // outside these cells.
    EXPECT_TRUE(failureOf(container->read(tavoroBackendClientProvider)->getCurrentAccountInfo()));
    EXPECT_FALSE(state());
}

TEST_F(BackendSessionNotifierTest, PasswordSetOnlyTouchesSessionsWithFlags)
{
    BackendSession bare;
    bare.accessToken = QStringLiteral("a");
    bare.refreshToken = QStringLiteral("r");
    runTask(storage->saveBackendSession(bare));
    notifier().reloadFromStorage();
    run(notifier().markPasswordSet());
    // A session without account flags must stay without them: marking the password may not invent
    // a flags record.
    EXPECT_FALSE(storage->getBackendSession()->account);

    // Here the flags exist and hasPassword starts false, so the change to true shows in both the
    // cell and storage.
    bare.account = BackendAccountFlags{true, false};
    runTask(storage->saveBackendSession(bare));
    notifier().reloadFromStorage();
    EXPECT_FALSE(container->read(accountHasPasswordProvider));
    run(notifier().markPasswordSet());
    EXPECT_TRUE(container->read(accountHasPasswordProvider));
    EXPECT_TRUE(storage->getBackendSession()->account->hasPassword);
}

TEST_F(BackendSessionNotifierTest, AMissingEmailIsFetchedAndAnExpiredSessionStaysQuiet)
{
    backend.jwtTokens = false;
    const QJsonObject pair = backend.issueTokens(QString::fromLatin1(kEmail));
    BackendSession s;
    s.accessToken = pair.value("access_token").toString();
    s.refreshToken = pair.value("refresh_token").toString();
    // With jwtTokens off, the base fixture's token pattern cannot be relied on to spot these, so
    // they are listed by value for the secrecy check.
    extraSecrets << s.accessToken << s.refreshToken;
    runTask(storage->saveBackendSession(s));
    ASSERT_FALSE(storage->getBackendSession()->accountEmail);
    run(notifier().hydrateAccountEmailFromBackend());
    EXPECT_EQ(storage->getBackendSession()->accountEmail, QStringLiteral("maria@example.com"));
    EXPECT_EQ(state()->accountEmail, QStringLiteral("maria@example.com"));

    // `s` is still the local copy without an e-mail, as the first fetch filled in the stored
    // session and not this one. Saving it again therefore makes the notifier ask once more, now
    // with tokens the backend does not know.
    s.refreshToken = QStringLiteral("rt-unknown-token-value");
    s.accessToken = QStringLiteral("at-unknown-token-value");
    extraSecrets << s.accessToken << s.refreshToken;
    runTask(storage->saveBackendSession(s));
    run(notifier().hydrateAccountEmailFromBackend());
    // The size is tested first so that reports[0] is not read from an empty list.
    EXPECT_TRUE(reports.size() == 1 && reports[0].context == QLatin1String("sessionLoss")) << reports.size();

    // A server error is not a lost session: it is reported under its own context, and the call
    // again ends without throwing.
    backend.failNext(QStringLiteral("/api/me"), FakeReply::error(500));
    runTask(storage->saveBackendSession(s));
    run(notifier().hydrateAccountEmailFromBackend());
    EXPECT_TRUE(reported(QStringLiteral("hydrateAccountEmail")));
}

// A request still waiting for its answer when its session's cells go ends then, with a
// cancellation, so whatever awaited it unwinds; the client a caller still holds sends nothing more.
TEST_F(BackendSessionNotifierTest, ARequestWaitingWhenItsSessionEndsEndsWithIt)
{
    using namespace std::chrono_literals;
    backend.delayNext(QStringLiteral("^/sports/fixtures$"), 60s);
    // Holding the client keeps it alive past the container, so the cancellation below cannot come
    // from the client being destroyed.
    const std::shared_ptr<TavoroBackendClient> held = container->read(tavoroBackendClientProvider);
    const auto waiting = start(held->fetchSportsFixtures(QStringLiteral("fr")));
    // The container may go only once the backend has the request; earlier, the test could cancel
    // something that was never sent.
    ASSERT_TRUE(waitUntil([&] { return backend.requestsTo(QStringLiteral("GET"), QStringLiteral("/sports/fixtures")) == 1; }));
    EXPECT_FALSE(waiting->done);

    container.reset();
    ASSERT_TRUE(waitUntil([&] { return waiting->done; })) << "the request outlived its session";
    // True for an HttpError of kind cancel alone. A null pointer, meaning the task succeeded, and
    // other exceptions give false.
    const auto cancelled = [](const std::exception_ptr &failure) {
        try {
            if (failure)
                std::rethrow_exception(failure);
        } catch (const fw::HttpError &e) {
            return e.kind() == fw::HttpFailureKind::cancel;
        } catch (...) {
        }
        return false;
    };
    EXPECT_TRUE(cancelled(waiting->failure));

    // A new call on the held client fails as cancelled too, and the count staying at 1 shows that
    // it never left the device.
    EXPECT_TRUE(cancelled(failureOf(held->fetchSportsFixtures(QStringLiteral("fr")))));
    EXPECT_EQ(backend.requestsTo(QStringLiteral("GET"), QStringLiteral("/sports/fixtures")), 1);
}

} // namespace
} // namespace tavoro::testing
