/*
 * Holds the account forms' rules as plain functions: field checks and request failures become
 * message keys, where an empty key means no error, the body's size picks the layout, and the
 * backend's address gives the legal pages' links.
 */
#include "account_form_rules.h"

#include "core/backend/backend_errors.h"

#include <QUrlQuery>

#include <algorithm>

namespace tavoro::auth {

namespace {

constexpr qreal kDesignWidth = 1920;
constexpr qreal kDesignHeight = 1080;

bool mentions(const QString &text, const char *word)
{
    return text.contains(QLatin1String(word), Qt::CaseInsensitive);
}

// Rethrowing is the way to reach the type inside an exception_ptr. The pointer must not be null,
// which accountFailureKey rules out first. Other exception types give no words, so later word
// tests simply don't match.
QString backendWords(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const BackendApiException &e) {
        return e.message();
    } catch (const fw::HttpError &e) {
        return friendlyBackendMessage(e);
    } catch (...) {
        return {};
    }
}

} // namespace

bool isValidEmail(const QString &email)
{
    // Only asks for an "@" in the trimmed text: "a@b" passes, blanks alone don't.
    const QString trimmed = email.trimmed();
    return !trimmed.isEmpty() && trimmed.contains(QLatin1Char('@'));
}

bool isValidPassword(const QString &password)
{
    // Counts UTF-16 units and doesn't trim, so spaces count towards the eight.
    return password.size() >= 8;
}

QString emailErrorKey(const QString &email)
{
    return isValidEmail(email) ? QString() : QStringLiteral("invalidEmail");
}

QString passwordErrorKey(const QString &password)
{
    return isValidPassword(password) ? QString() : QStringLiteral("passwordMinLength");
}

bool checkCredentialFields(const QString &email, const QString &password, QString &emailKey, QString &passwordKey)
{
    // Both keys are set before they are combined, so two wrong fields show their errors together.
    emailKey = emailErrorKey(email);
    passwordKey = passwordErrorKey(password);
    return emailKey.isEmpty() && passwordKey.isEmpty();
}

AuthLayout authLayoutFor(QSizeF body)
{
    AuthLayout layout;
    // The scale only grows: a split body of 2560 × 1440 gets 1.33, one of 1280 × 720 would get
    // 0.67 and is held at 1.
    layout.split = body.width() >= 640 && body.width() > body.height();
    layout.compact = body.height() < 600;
    if (layout.split)
        layout.scale = std::max<qreal>(1.0, std::min(body.width() / kDesignWidth, body.height() / kDesignHeight));
    return layout;
}

// The first match wins, so the order matters: the wording about verification is tested before the
// status, or a 401 or 403 carrying it at sign-in would read as wrong credentials.
QString accountFailureKey(std::exception_ptr failure, AccountRequest request)
{
    if (!failure)
        return {};
    if (isTransientNetworkError(failure))
        return QStringLiteral("authErrorOffline");
    const std::optional<int> status = backendFailureStatus(failure);
    const QString words = backendWords(failure);
    if (mentions(words, "verif"))
        return QStringLiteral("authErrorEmailUnverified");
    if (!status)
        return mentions(words, "reach") || mentions(words, "timeout") ? QStringLiteral("authErrorOffline")
                                                                     : QStringLiteral("authErrorGeneric");
    if (*status == 429)
        return QStringLiteral("forgotPasswordRateLimited");
    if (*status >= 500)
        return QStringLiteral("authErrorServer");
    if (*status == 409 || mentions(words, "taken") || mentions(words, "exists"))
        return QStringLiteral("authErrorEmailTaken");
    if (mentions(words, "weak") || mentions(words, "password_too_short"))
        return QStringLiteral("passwordMinLength");
    if (mentions(words, "invalid_email"))
        return QStringLiteral("invalidEmail");
    // Outside sign-in these two statuses say nothing about a typed password, so they fall through
    // to the generic message.
    if ((*status == 401 || *status == 403) && request == AccountRequest::signIn)
        return QStringLiteral("authErrorWrongCredentials");
    return QStringLiteral("authErrorGeneric");
}

QUrl legalDocumentUrl(const QString &backendBaseUrl, const QString &document, const QString &languageCode)
{
    QUrl url(backendBaseUrl);
    QString path = url.path();
    // Base paths "/api" and "/api/" both lead to "/api/terms" for the document "terms".
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QLatin1Char('/') + document);
    // "fr_CA" becomes "fr"; a language outside the three adds no lang parameter.
    const QString lang = languageCode.left(2).toLower();
    if (lang == QLatin1String("fr") || lang == QLatin1String("en") || lang == QLatin1String("es")) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("lang"), lang);
        url.setQuery(query);
    }
    return url;
}

} // namespace tavoro::auth
