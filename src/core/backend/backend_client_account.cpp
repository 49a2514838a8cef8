// Account and sign-in endpoints of TavoroBackendClient.
#include "backend_errors.h"
#include "framework/clock.h"
#include "tavoro_backend_client.h"

namespace tavoro {

namespace {

// Every HttpError becomes a BackendApiException; 429 always reads "rate_limited".
[[noreturn]] void rethrowAsApiFailure(const fw::HttpError &error, const QString &fallback, bool rateLimitText)
{
    const auto status = error.statusCode();
    // Applies only to callers that pass rateLimitText. changePassword() passes false, so a 429
    // there keeps the message of the error.
    if (rateLimitText && status == 429)
        throw BackendApiException(QStringLiteral("rate_limited"), 429);
    // The fallback is used only when the error brings no message of its own; the status is passed
    // on either way.
    throw BackendApiException(error.message().isEmpty() ? fallback : error.message(), status);
}

} // namespace

QCoro::Task<BackendAccountInfo> TavoroBackendClient::getCurrentAccountInfo()
{
    co_return BackendAccountInfo::fromJson(backendObject(co_await _get(QStringLiteral("/api/me"))));
}

// Common end of all four ways to sign in. The arguments are taken by value because a coroutine may
// resume after the caller's temporaries are gone. The email is passed on only where the user typed
// one, so the Google and Apple paths give none.
QCoro::Task<BackendSession> TavoroBackendClient::storeSignIn(QJsonValue reply, std::optional<QString> typedEmail)
{
    const QJsonObject object = backendObject(reply);
    const QString access = backendjson::readText(object.value(QStringLiteral("access_token")));
    const QString refresh = backendjson::readText(object.value(QStringLiteral("refresh_token")));
    // Both tokens are required, and the check comes before the save, so an incomplete reply does
    // not replace the stored session.
    if (access.isEmpty() || refresh.isEmpty())
        throw BackendApiException(QStringLiteral("Backend returned invalid tokens"));
    const BackendSession session = BackendSession::fromTokens(access, refresh, BackendAccountFlags::fromResponse(object),
                                                              fw::Clock::instance().now(), typedEmail);
    // The save is awaited before the session is returned, so a caller that receives it can rely on
    // it being stored.
    co_await m_storage->saveBackendSession(session);
    co_return session;
}

QCoro::Task<BackendSession> TavoroBackendClient::login(QString email, QString password)
{
    const QJsonValue reply = co_await _post(QStringLiteral("/auth/login"),
                                            QJsonObject{{QStringLiteral("email"), email}, {QStringLiteral("password"), password}},
                                            std::nullopt, true);
    co_return co_await storeSignIn(reply, email);
}

QCoro::Task<BackendSession> TavoroBackendClient::registerAccount(QString email, QString password, std::optional<QString> languageCode)
{
    QJsonObject body{{QStringLiteral("email"), email}, {QStringLiteral("password"), password}};
    // Without a language the key is left out of the body, not sent as null.
    if (languageCode)
        body.insert(QStringLiteral("lang"), *languageCode);
    const QJsonValue reply = co_await _post(QStringLiteral("/auth/register"), body, std::nullopt, true);
    co_return co_await storeSignIn(reply, email);
}

QCoro::Task<BackendSession> TavoroBackendClient::loginWithGoogle(QString idToken)
{
    // The token field is "id_token" here but "identity_token" for Apple; the two names are not
    // interchangeable.
    const QJsonValue reply = co_await _post(QStringLiteral("/auth/google"), QJsonObject{{QStringLiteral("id_token"), idToken}},
                                            std::nullopt, true);
    co_return co_await storeSignIn(reply, std::nullopt);
}

QCoro::Task<BackendSession> TavoroBackendClient::loginWithApple(QString identityToken)
{
    const QJsonValue reply = co_await _post(QStringLiteral("/auth/apple"),
                                            QJsonObject{{QStringLiteral("identity_token"), identityToken}}, std::nullopt, true);
    co_return co_await storeSignIn(reply, std::nullopt);
}

QCoro::Task<> TavoroBackendClient::resendVerification()
{
    try {
        // Goes through _send directly, as the reply body is not needed. The HttpError is
        // translated here so that callers see a BackendApiException, with "rate_limited" for too
        // many requests.
        co_await _send(jsonRequest("POST", QStringLiteral("/auth/resend-verification"), std::nullopt, false));
    } catch (const fw::HttpError &error) {
        rethrowAsApiFailure(error, QStringLiteral("Network error"), true);
    }
}

QCoro::Task<> TavoroBackendClient::forgotPassword(QString email)
{
    try {
        // The last argument marks the request as already retried, so it is not repeated after a
        // token refresh; the user asking for a reset need not be signed in.
        co_await _send(jsonRequest("POST", QStringLiteral("/auth/forgot-password"), QJsonObject{{QStringLiteral("email"), email}}, true));
    } catch (const fw::HttpError &error) {
        rethrowAsApiFailure(error, QStringLiteral("Network error"), true);
    }
}

QCoro::Task<> TavoroBackendClient::changePassword(std::optional<QString> currentPassword, QString newPassword)
{
    // The current password is optional. When the caller passes none, the body holds only
    // "new_password".
    QJsonObject body;
    if (currentPassword)
        body.insert(QStringLiteral("current_password"), *currentPassword);
    body.insert(QStringLiteral("new_password"), newPassword);
    // Not marked as retried up front: an expired access token is refreshed and the change
    // replayed once, like any other request.
    try {
        co_await _send(jsonRequest("PATCH", QStringLiteral("/auth/password"), body, false));
    } catch (const fw::HttpError &error) {
        rethrowAsApiFailure(error, QStringLiteral("Failed to change password"), false);
    }
}

QCoro::Task<> TavoroBackendClient::deleteAccount()
{
    // Does not translate errors: an HttpError from _send reaches the caller as it is. Nothing
    // stored on the device is touched here.
    co_await _send(jsonRequest("DELETE", QStringLiteral("/auth/account"), std::nullopt, false));
}

} // namespace tavoro
