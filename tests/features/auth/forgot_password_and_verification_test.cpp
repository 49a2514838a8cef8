// The forgot-password request and the e-mail verification dialog's model against the fake.
#include "auth_test_support.h"

#include "features/auth/email_verification_view_model.h"
#include "features/auth/forgot_password_view_model.h"

namespace tavoro::testing {
namespace {

using ForgotPasswordTest = AuthTest;

// One model goes through a form error, two backend failures and a success. Each state has its own
// key, and an address without an account must end in the same success as a known one.
TEST_F(ForgotPasswordTest, SendsTheTrimmedAddressAndNeverTellsWhetherTheAccountExists)
{
    ForgotPasswordViewModel vm(*cells);
    // Only spaces, so nothing is left after trimming: the error is set on the field, the state
    // stays idle and no request goes out.
    vm.send(QStringLiteral("   "));
    EXPECT_EQ(vm.emailErrorKey(), QStringLiteral("invalidEmail"));
    EXPECT_EQ(vm.state(), QStringLiteral("idle"));
    EXPECT_EQ(backend.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/forgot-password")), 0);

    // The final 1 limits the failure to one request, so the later sends are not affected by it.
    backend.failNext(QStringLiteral("/auth/forgot-password"), FakeReply{.status = 429}, 1);
    vm.send(QStringLiteral(" maria@example.com "));
    // send() switches to loading before it returns; the wait that follows relies on this, as it
    // would otherwise end at once on the old state.
    EXPECT_EQ(vm.state(), QStringLiteral("loading"));
    ASSERT_TRUE(waitUntil([&] { return vm.state() != QLatin1String("loading"); }));
    EXPECT_EQ(vm.errorKey(), QStringLiteral("forgotPasswordRateLimited"));

    backend.failNext(QStringLiteral("/auth/forgot-password"), FakeReply{.status = 500}, 1);
    vm.send(QStringLiteral("maria@example.com"));
    ASSERT_TRUE(waitUntil([&] { return vm.state() != QLatin1String("loading"); }));
    EXPECT_EQ(vm.errorKey(), QStringLiteral("forgotPasswordNetworkError"));

    vm.send(QStringLiteral(" maria@example.com "));
    ASSERT_TRUE(waitUntil([&] { return vm.state() == QLatin1String("success"); }));
    EXPECT_TRUE(vm.errorKey().isEmpty());
    // The reset code is filed under the account's plain address, which shows that the spaces
    // around the typed one were removed.
    EXPECT_FALSE(backend.lastMailedCode(QString::fromLatin1(kEmail), QStringLiteral("reset")).isEmpty());

    // A new model is needed because vm already stands at success and the wait would pass without a
    // reply.
    ForgotPasswordViewModel unknown(*cells);
    unknown.send(QStringLiteral("nobody@example.com"));
    ASSERT_TRUE(waitUntil([&] { return unknown.state() == QLatin1String("success"); }));
}

class EmailVerificationTest : public AuthTest {
protected:
    // Leaves the new account signed in with its address unconfirmed, the state in which needed()
    // is true.
    void signUp()
    {
        runTask(cells->read(backendSessionProvider.notifier()).registerAccount(QStringLiteral("new@example.com"),
                                                                              QStringLiteral("new-password"), QStringLiteral("en")));
    }
};

// With no session needed() is false, and after sign-up it is true until a refresh learns of the
// confirmation.
TEST_F(EmailVerificationTest, ConfirmingElsewhereClosesTheDialogAtTheNextRefresh)
{
    EmailVerificationViewModel signedOut(*cells);
    EXPECT_FALSE(signedOut.needed());

    signUp();
    EmailVerificationViewModel vm(*cells);
    ASSERT_TRUE(vm.needed());
    QSignalSpy closes(&vm, &EmailVerificationViewModel::closeRequested);
    vm.dialogOpened();
    vm.refresh();
    // The condition is never true, so this simply runs the event loop for 200 ms, time for the
    // refresh to answer before the absence of a close request is checked.
    waitUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(closes.count(), 0);

    // the user opens the link from the e-mail
    const QString code = backend.lastMailedCode(QStringLiteral("new@example.com"), QStringLiteral("verify"));
    // A separate client opens the link, so the app's own session hears nothing of it and needs the
    // next refresh().
    runTask(fw::HttpNetworkClient().get(backend.url(QStringLiteral("/auth/verify-email?code=") + code + QStringLiteral("&email=new@example.com"))));
    ASSERT_TRUE(backend.isEmailVerified(QStringLiteral("new@example.com")));
    vm.refresh();
    ASSERT_TRUE(waitUntil([&] { return closes.count() == 1; }));
    EXPECT_FALSE(vm.needed());
    vm.dialogClosed();
}

TEST_F(EmailVerificationTest, TwoQuickResendsSendOneAndARateLimitKeepsResendAvailable)
{
    signUp();
    // Sign-up has already mailed a code. Moving the backend's clock on keeps that mail from
    // counting against the resend tested here.
    backend.advance(std::chrono::seconds(61));
    EmailVerificationViewModel vm(*cells);
    vm.resend();
    // Dropped because the first call is still sending, hence the single request counted below.
    vm.resend();
    ASSERT_TRUE(waitUntil([&] { return !vm.sending(); }));
    EXPECT_EQ(backend.requestsTo(QStringLiteral("POST"), QStringLiteral("/auth/resend-verification")), 1);
    EXPECT_TRUE(vm.sent());
    EXPECT_EQ(vm.statusKey(), QStringLiteral("emailVerifySent"));

    // a second mail this soon is refused by the backend
    EmailVerificationViewModel again(*cells);
    // The clock has not been moved since the last mail. The fresh model has no send in progress,
    // so this call does reach the backend and is refused there.
    again.resend();
    ASSERT_TRUE(waitUntil([&] { return !again.sending(); }));
    EXPECT_FALSE(again.sent());
    EXPECT_EQ(again.statusKey(), QStringLiteral("emailVerifyRateLimited"));
}

} // namespace
} // namespace tavoro::testing
