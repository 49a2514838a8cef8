// The account forms' checks, the sign-in page's arrangement by window size, the catalogue
// message of each kind of failure and the legal document addresses.
#include "features/auth/account_form_rules.h"

#include "core/backend/backend_errors.h"
#include "framework/http_error.h"
#include "framework/http_request.h"

#include <gtest/gtest.h>

namespace tavoro::auth {
namespace {

// The e-mail is judged after trimming, the password as typed: "  a@b  " passes, and so do eight
// spaces, while seven digits are one unit short.
TEST(AccountFormRules, EmailNeedsAnAtSignAndPasswordEightUnitsAsTyped)
{
    EXPECT_TRUE(isValidEmail(QStringLiteral("  a@b  ")));
    EXPECT_FALSE(isValidEmail(QStringLiteral("ab.example.com")));
    EXPECT_FALSE(isValidEmail(QStringLiteral("   ")));
    // The key functions return a message key for a bad value and an empty string for a good one,
    // so an empty key means there is nothing to show.
    EXPECT_EQ(emailErrorKey(QString()), QStringLiteral("invalidEmail"));
    EXPECT_TRUE(emailErrorKey(QStringLiteral("x@y")).isEmpty());

    EXPECT_FALSE(isValidPassword(QStringLiteral("1234567")));
    EXPECT_TRUE(isValidPassword(QStringLiteral("        ")));
    EXPECT_EQ(passwordErrorKey(QStringLiteral("short")), QStringLiteral("passwordMinLength"));
}

TEST(AccountFormRules, ArrangementFollowsTheBodySize)
{
    struct Case {
        QSizeF body;
        bool split;
        bool compact;
        qreal scale;
    };
    // The rows sit near the switching points. 700x599 is both split and compact, while 639x500 is
    // compact without a split although it is wider than high. 3840x2160 doubles the scale, but
    // 2560x1080 stays at 1.0, so extra width alone does not enlarge the page.
    const std::vector<Case> cases{
        {{1919, 1200}, true, false, 1.0}, {{3840, 2160}, true, false, 2.0}, {{639, 500}, false, true, 1.0},
        {{900, 1000}, false, false, 1.0}, {{700, 599}, true, true, 1.0},   {{2560, 1080}, true, false, 1.0},
        {{640, 640}, false, false, 1.0},
    };
    for (const Case &c : cases) {
        // Puts the body size, such as "639x500", into any failure message from this pass.
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.body.width()).arg(c.body.height()).toStdString());
        const AuthLayout layout = authLayoutFor(c.body);
        EXPECT_EQ(layout.split, c.split);
        EXPECT_EQ(layout.compact, c.compact);
        EXPECT_DOUBLE_EQ(layout.scale, c.scale);
    }
}

// Builds the error for a server that did answer, but with a failing status. The body is kept
// because the error code inside it takes part in choosing the message.
fw::HttpError statusError(int status, const QByteArray &body)
{
    fw::HttpResponse response;
    response.statusCode = status;
    response.body = body;
    return fw::HttpError(fw::HttpFailureKind::badResponse, fw::HttpRequest{}, response);
}

TEST(AccountFormRules, EveryFailureShowsACatalogueMessageNeverTheBackendsWords)
{
    struct Case {
        std::exception_ptr failure;
        AccountRequest request;
        const char *key;
    };
    // The rows cover three sources: answers with a JSON error code, a 502 whose HTML body has no
    // such code, and failures with no answer at all. A refused connection and a receive timeout
    // both read as offline. The last two rows carry text of their own, "disk full" for instance,
    // which must give way to the generic key.
    const std::vector<Case> cases{
        {std::make_exception_ptr(statusError(401, R"({"error":"invalid_credentials"})")), AccountRequest::signIn, "authErrorWrongCredentials"},
        {std::make_exception_ptr(statusError(403, R"({"error":"email_not_verified"})")), AccountRequest::signIn, "authErrorEmailUnverified"},
        {std::make_exception_ptr(statusError(409, R"({"error":"email_taken"})")), AccountRequest::signUp, "authErrorEmailTaken"},
        {std::make_exception_ptr(statusError(400, R"({"error":"weak_password"})")), AccountRequest::signUp, "passwordMinLength"},
        {std::make_exception_ptr(statusError(429, R"({"error":"rate_limited"})")), AccountRequest::signIn, "forgotPasswordRateLimited"},
        {std::make_exception_ptr(statusError(502, "<html>bad gateway</html>")), AccountRequest::signIn, "authErrorServer"},
        {std::make_exception_ptr(fw::HttpError(fw::HttpFailureKind::connectionError, fw::HttpRequest{})),
         AccountRequest::signIn, "authErrorOffline"},
        {std::make_exception_ptr(fw::HttpError(fw::HttpFailureKind::receiveTimeout, fw::HttpRequest{})),
         AccountRequest::signUp, "authErrorOffline"},
        {std::make_exception_ptr(BackendApiException(QStringLiteral("Backend returned invalid tokens"))), AccountRequest::signIn,
         "authErrorGeneric"},
        {std::make_exception_ptr(std::runtime_error("disk full")), AccountRequest::signUp, "authErrorGeneric"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(accountFailureKey(c.failure, c.request), QLatin1String(c.key));
    }
    // A null exception pointer stands for no failure and gives an empty key, so callers can pass
    // it without checking first.
    EXPECT_TRUE(accountFailureKey(nullptr, AccountRequest::signIn).isEmpty());
}

TEST(AccountFormRules, LegalDocumentsCarryTheLanguageOnlyWhereTheyExistInIt)
{
    // The base address may end in a slash without doubling it in the result: ".../" and "terms"
    // give ".../terms".
    EXPECT_EQ(legalDocumentUrl(QStringLiteral("https://api.tavoro.example/"), QStringLiteral("terms"), QStringLiteral("fr")).toString(),
              QStringLiteral("https://api.tavoro.example/terms?lang=fr"));
    // A path in the base, here /v1, is kept in front of the document name. The German privacy
    // address gets no lang parameter, unlike the French terms above.
    EXPECT_EQ(legalDocumentUrl(QStringLiteral("https://api.tavoro.example/v1"), QStringLiteral("privacy"), QStringLiteral("de")).toString(),
              QStringLiteral("https://api.tavoro.example/v1/privacy"));
}

} // namespace
} // namespace tavoro::auth
