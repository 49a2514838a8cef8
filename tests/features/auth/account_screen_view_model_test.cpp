// The sign-in page's view model against the fake backend: e-mail sign-in and sign-up, the
// profile hydration and the way on, the terms, the browser sign-in with the test playing the
// browser, and cancelling while the browser page is open.
#include "auth_test_support.h"

#include "core/profiles/active_profile.h"
#include "features/auth/account_screen_view_model.h"

namespace tavoro::testing {
namespace {

// Gives each test a fresh view model and a spy on its navigation requests, which is how the tests
// see where the page would go.
class AccountScreenTest : public AuthTest {
protected:
    void SetUp() override
    {
        // The base comes first because the view model is built on the cells it sets up.
        AuthTest::SetUp();
        vm = std::make_unique<AccountScreenViewModel>(*cells);
        navigations = std::make_unique<QSignalSpy>(vm.get(), &AccountScreenViewModel::navigationRequested);
    }
    void TearDown() override
    {
        // Taken down in reverse: the spy watches the view model, and the view model uses the cells
        // of the base.
        navigations.reset();
        vm.reset();
        AuthTest::TearDown();
    }
    // True once the request has ended or asked to navigate. Both are needed: a failure only clears
    // busy, while a success may navigate with busy still set.
    bool settled() { return waitUntil([this] { return !vm->busy() || navigations->count() > 0; }); }
    // Empty while nothing has navigated, so comparing it with a path fails cleanly instead of
    // reading from an empty spy.
    QString lastLocation() const { return navigations->isEmpty() ? QString() : navigations->last().at(0).toString(); }

    std::unique_ptr<AccountScreenViewModel> vm;
    std::unique_ptr<QSignalSpy> navigations;
};

TEST_F(AccountScreenTest, WrongPasswordShowsTheMessageAndTheRightOneLeadsToTheProfiles)
{
    // The profile has to exist on the backend before signing in, because the sign-in copies the
    // account's profiles into local storage.
    backend.addProfile(QString::fromLatin1(kEmail), QStringLiteral("Maria"));
    QSignalSpy drops(vm.get(), &AccountScreenViewModel::passwordDropRequested);

    // The blanks around the address are trimmed before sending. Busy is checked before any event
    // runs, so submit must set it itself.
    vm->submit(QStringLiteral("  maria@example.com "), QStringLiteral("wrong-password"));
    EXPECT_TRUE(vm->busy());
    ASSERT_TRUE(settled());
    EXPECT_EQ(vm->errorKey(), QStringLiteral("authErrorWrongCredentials"));
    // A refused password asks the page exactly once to empty its password field.
    EXPECT_EQ(drops.count(), 1);
    EXPECT_TRUE(navigations->isEmpty());

    vm->submit(QStringLiteral(" maria@example.com "), QString::fromLatin1(kPassword));
    ASSERT_TRUE(waitUntil([this] { return !navigations->isEmpty(); }));
    EXPECT_EQ(lastLocation(), QStringLiteral("/select-profile"));
    EXPECT_TRUE(vm->errorKey().isEmpty());
    EXPECT_TRUE(storage->getBackendSession());
    // the account's profiles replaced the local list and the profile cell reads them
    const QList<ViewerProfile> profiles = cells->read(viewerProfilesProvider);
    ASSERT_EQ(profiles.size(), 1);
    EXPECT_EQ(profiles[0].name, QStringLiteral("Maria"));
}

TEST_F(AccountScreenTest, InvalidFieldsAndMissingTermsSendNothing)
{
    // Both fields are wrong, and both messages must appear together rather than only the first.
    vm->submit(QStringLiteral("no-at-sign"), QStringLiteral("1234567"));
    EXPECT_EQ(vm->emailErrorKey(), QStringLiteral("invalidEmail"));
    EXPECT_EQ(vm->passwordErrorKey(), QStringLiteral("passwordMinLength"));
    EXPECT_FALSE(vm->busy());

    vm->setSignUp(true);
    // Eight spaces are a valid password, so the fields pass and the unticked terms are the one
    // thing left to stop the sign-up.
    vm->submit(QStringLiteral("new@example.com"), QStringLiteral("        "));
    EXPECT_TRUE(vm->emailErrorKey().isEmpty());
    EXPECT_TRUE(vm->passwordErrorKey().isEmpty());
    EXPECT_EQ(vm->errorKey(), QStringLiteral("signupTermsRequired"));
    EXPECT_FALSE(vm->busy());
    // Counting the requests at the backend shows that the form stopped before the network, not
    // merely that an error was shown.
    EXPECT_EQ(backend.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/register")), 0);

    // switching the mode clears the error and keeps the tick
    vm->toggleTerms();
    vm->setSignUp(false);
    EXPECT_TRUE(vm->errorKey().isEmpty());
    EXPECT_TRUE(vm->termsAccepted());
}

TEST_F(AccountScreenTest, SignUpAsksForVerificationThenGoesOn)
{
    QSignalSpy verification(vm.get(), &AccountScreenViewModel::verificationDialogRequested);
    vm->setSignUp(true);
    // Without this tick, submit would stop at signupTermsRequired and never reach the backend.
    vm->toggleTerms();
    vm->submit(QStringLiteral("maria@example.com"), QStringLiteral("another-pass"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(vm->errorKey(), QStringLiteral("authErrorEmailTaken"));

    // The mode and the ticked terms survive the failed attempt, so a second submit with a free
    // address is enough.
    vm->submit(QStringLiteral("new@example.com"), QStringLiteral("new-password"));
    // settled() would not do here: the page stays busy and does not navigate for as long as the
    // verification dialog is open.
    ASSERT_TRUE(waitUntil([&] { return verification.count() > 0; }));
    EXPECT_TRUE(vm->busy());
    EXPECT_TRUE(navigations->isEmpty());
    // Closing the dialog leads on by itself; the test never confirms the address.
    vm->verificationDialogClosed();
    EXPECT_EQ(lastLocation(), QStringLiteral("/select-profile"));
}

TEST_F(AccountScreenTest, GoogleInTheBrowserSignsInAndLeadsToTheProfiles)
{
    backend.setGoogleAccount(QStringLiteral("gina@example.com"));
    vm->signInWithGoogle();
    EXPECT_TRUE(vm->browserFlowRunning());
    // Also stops when busy ends without a navigation, so a failed flow shows up in the next check
    // instead of running into the time limit.
    ASSERT_TRUE(waitUntil([this] { return !navigations->isEmpty() || !vm->busy(); }));
    EXPECT_EQ(lastLocation(), QStringLiteral("/select-profile"));
    EXPECT_EQ(storage->getBackendSession()->accountEmail, QStringLiteral("gina@example.com"));
}

TEST_F(AccountScreenTest, CancellingWhileTheBrowserIsOpenEndsIdleAndIgnoresTheLateResult)
{
    // The test no longer visits the opened address by itself, which leaves the flow waiting with
    // its address in openedUrls.
    followBrowser = false;
    backend.setGoogleAccount(QStringLiteral("gina@example.com"));
    vm->signInWithGoogle();
    ASSERT_TRUE(waitUntil([this] { return !openedUrls.isEmpty(); }));
    vm->cancelBrowserFlow();
    EXPECT_FALSE(vm->busy());
    EXPECT_FALSE(vm->browserFlowRunning());
    EXPECT_TRUE(vm->errorKey().isEmpty());

    // the browser comes back after the cancel: nobody listens any more
    follow(openedUrls.last());
    // The condition is never true, so this simply lets 300 ms pass, giving a late result the time
    // to store a session or navigate if something still listened.
    waitUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_FALSE(storage->getBackendSession());
    EXPECT_TRUE(navigations->isEmpty());
    EXPECT_TRUE(vm->errorKey().isEmpty());
}

TEST_F(AccountScreenTest, ABrowserErrorShowsTheGenericMessageAndAppleCancelledShowsNothing)
{
    backend.setGoogleError(QStringLiteral("access_denied"));
    vm->signInWithGoogle();
    ASSERT_TRUE(settled());
    EXPECT_EQ(vm->errorKey(), QStringLiteral("oauthSignInError"));
    // The page shows only the generic message, so the cause has to be found in the log.
    EXPECT_FALSE(BackendLogCapture::lines().filter(QStringLiteral("[GoogleSignIn] error: ")).isEmpty());

    // Closing Apple's page is the user's own choice, not an error. The message left by the Google
    // attempt must be gone as well.
    backend.setAppleError(QStringLiteral("user_cancelled_authorize"));
    vm->signInWithApple();
    ASSERT_TRUE(waitUntil([this] { return !vm->busy(); }));
    EXPECT_TRUE(vm->errorKey().isEmpty());
    EXPECT_TRUE(navigations->isEmpty());
}

TEST_F(AccountScreenTest, WithoutABrowserThePageShowsTheAddressAtOnceAndSigningInThereStillWorks)
{
    browserOpens = false;
    for (const bool google : {true, false}) {
        SCOPED_TRACE(google ? "Google" : "Apple");
        // Signs out again so that the second provider starts without the session of the first.
        run(storage->saveBackendSession(std::nullopt));
        // A new view model and spy for each provider: the navigation recorded in the first pass
        // would otherwise end the second pass's wait at once.
        vm = std::make_unique<AccountScreenViewModel>(*cells);
        navigations = std::make_unique<QSignalSpy>(vm.get(), &AccountScreenViewModel::navigationRequested);
        google ? vm->signInWithGoogle() : vm->signInWithApple();
        // The limit of one second is part of the test: the address must appear promptly, not after
        // the flow has timed out.
        ASSERT_TRUE(waitUntil([this] { return !vm->browserAddress().isEmpty(); }, std::chrono::milliseconds(1000)));
        EXPECT_EQ(vm->errorKey(), QStringLiteral("oauthBrowserNotOpened"));
        EXPECT_EQ(vm->browserAddress(), openedUrls.last());
        EXPECT_TRUE(vm->browserFlowRunning()) << "the flow waits for the address to be opened by hand";

        // the user opens the address in a browser of their own
        follow(vm->browserAddress());
        ASSERT_TRUE(waitUntil([this] { return !navigations->isEmpty(); }));
        EXPECT_EQ(lastLocation(), QStringLiteral("/select-profile"));
        // Success clears both the address and the notice that the browser did not open.
        EXPECT_TRUE(vm->browserAddress().isEmpty());
        EXPECT_TRUE(vm->errorKey().isEmpty());
    }
}

TEST_F(AccountScreenTest, LeavingThePageDuringABrowserSignInStopsTheFlow)
{
    followBrowser = false;
    vm->signInWithApple();
    ASSERT_TRUE(waitUntil([this] { return !openedUrls.isEmpty(); }));
    // Destroys the view model while the flow is still waiting, as leaving the page does. Following
    // the address afterwards must not store a session.
    vm.reset();
    follow(openedUrls.last());
    waitUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_FALSE(storage->getBackendSession());
}

} // namespace
} // namespace tavoro::testing
