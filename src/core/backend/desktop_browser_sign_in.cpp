/*
 * Signs the user in through the system browser and returns an id token caught on a local loopback
 * port. Both flows create a random state, open the listener, start waiting for the callback and
 * only then open the sign-in page, because the address needs the port and the browser may answer
 * at once. Google's callback brings a code that is exchanged for the token in a second request,
 * while Apple's brings the token itself. An empty callback result gives nullopt, as does Apple's
 * report that the user cancelled; other failures throw.
 */
#include "desktop_browser_sign_in.h"

#include "core/platform/url_launcher.h"
#include "framework/http_network_client.h"
#include "framework/scrubber.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

namespace tavoro {

namespace {

// These texts are shown in the browser as the reply to the callback. Google's success text appears
// before the token exchange has run, so it only means that a code arrived.
const QString kGoogleDone = QStringLiteral("Authentification réussie. Vous pouvez fermer cette fenêtre.");
const QString kGoogleFailed = QStringLiteral("Erreur. Veuillez réessayer.");
const QString kAppleDone = QStringLiteral("Vous pouvez fermer cette fenêtre.");

// Builds both the query of the sign-in address and the body of the token request. Keys and values
// are percent-encoded, so a & or = inside a value cannot split a pair, and "openid email profile"
// becomes "openid%20email%20profile".
QString encodedQuery(const QList<std::pair<QString, QString>> &items)
{
    QStringList parts;
    for (const auto &[k, v] : items)
        parts.append(QString::fromLatin1(QUrl::toPercentEncoding(k)) + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(v)));
    return parts.join(QLatin1Char('&'));
}

// Keeps the scheme and the authority, including a port, and drops path and query.
QString hostOf(const QString &url)
{
    const QUrl u(url);
    return u.scheme() + QStringLiteral("://") + u.authority();
}

// Opens the sign-in page. When no browser opens, the caller is told with the address and the
// flow goes on waiting; a caller that cannot show it gets the failure at once.
QCoro::Task<> openSignInPage(DesktopSignInSettings settings, QString url, std::string provider)
{
    bool opened = false;
    if (settings.openBrowser) {
        try {
            opened = co_await settings.openBrowser(url);
        } catch (...) {
            // A launcher that throws is treated like one that reports false, so both reach the
            // same fallback below.
            opened = false;
        }
    }
    if (opened)
        co_return;
    if (settings.browserNotOpened) {
        settings.browserNotOpened(url);
        co_return;
    }
    // The address travels with the error, so whoever catches it can still offer it to the user.
    throw BrowserNotOpenedError(provider + " sign-in: cannot open the browser", url);
}

} // namespace

DesktopSignInSettings DesktopSignInSettings::fromConfiguration(const BackendConfiguration &configuration)
{
    // Built-in values are set first, and each configured endpoint then replaces its own; one that
    // is absent leaves the default in place.
    DesktopSignInSettings s;
    s.googleClientId = QStringLiteral(TAVORO_GOOGLE_CLIENT_ID);
    s.googleClientSecret = configuration.value(backendconfigkeys::googleClientSecret);
    // Apple's page lives on the built-in backend host, whatever base URL the configuration names.
    s.appleStartUrl = hostOf(builtInBackendBaseUrl()) + QStringLiteral("/auth/apple/start");
    if (auto url = configuredEndpointUrl(configuration, backendconfigkeys::googleAuthorizationUrl))
        s.googleAuthorizationUrl = *url;
    if (auto url = configuredEndpointUrl(configuration, backendconfigkeys::googleTokenUrl))
        s.googleTokenUrl = *url;
    if (auto url = configuredEndpointUrl(configuration, backendconfigkeys::appleStartUrl))
        s.appleStartUrl = *url;
    s.openBrowser = [](QString url) { return launchUrlRobust(std::move(url)); };
    return s;
}

QCoro::Task<std::optional<QString>> googleSignInDesktop(DesktopSignInSettings settings, std::optional<fw::CancelToken> cancel)
{
    // The verifier stays in this process and only its SHA-256 challenge goes into the browser's
    // address. Sending the verifier with the code later shows that the same program started the
    // flow, so a code caught by someone else is of no use alone.
    const QString verifier = generateCodeVerifier();
    const QString challenge = sha256CodeChallenge(verifier);
    const QString state = generateSignInState();
    LoopbackCallbackListener listener;
    // Must succeed before the address is built, because the redirect contains the port.
    if (!listener.listen())
        throw DesktopSignInError("Google sign-in: cannot listen for the browser");
    // the listener is bound to 127.0.0.1 only, so the redirect names that address, not "localhost"
    const QString redirectUri = QStringLiteral("http://127.0.0.1:%1").arg(listener.port());
    const QString url = settings.googleAuthorizationUrl + QLatin1Char('?') +
                        encodedQuery({{QStringLiteral("client_id"), settings.googleClientId},
                                      {QStringLiteral("redirect_uri"), redirectUri},
                                      {QStringLiteral("response_type"), QStringLiteral("code")},
                                      {QStringLiteral("scope"), QStringLiteral("openid email profile")},
                                      {QStringLiteral("code_challenge"), challenge},
                                      {QStringLiteral("code_challenge_method"), QStringLiteral("S256")},
                                      {QStringLiteral("access_type"), QStringLiteral("offline")},
                                      {QStringLiteral("prompt"), QStringLiteral("select_account")},
                                      {QStringLiteral("state"), state}});
    // Listening for the callback before the browser opens, so a fast browser is never refused.
    auto waiting = listener.waitForCallback(
        QString::fromLatin1(kSignInCallbackPath), [state](const LoopbackCallback &c) { return c.param(QStringLiteral("state")) == state; },
        [](const LoopbackCallback &c) {
            return LoopbackReply::page(c.param(QStringLiteral("code")).isEmpty() ? kGoogleFailed : kGoogleDone);
        },
        cancel, settings.timeout, QStringLiteral("Google sign-in timed out"));
    // The exception is held rather than let out, because the wait above is still pending and uses
    // the listener. The listener is closed, the wait is awaited to its end, and only then is the
    // error thrown on.
    std::exception_ptr openFailure;
    try {
        co_await openSignInPage(settings, url, "Google");
    } catch (...) {
        openFailure = std::current_exception();
    }
    if (openFailure)
        listener.close();
    const auto callback = co_await std::move(waiting);
    if (openFailure)
        std::rethrow_exception(openFailure);
    listener.close();
    if (!callback)
        co_return std::nullopt;
    // A refusal reported by Google is thrown with its reason, while Apple's flow turns a user's
    // cancellation into nullopt.
    if (callback->has(QStringLiteral("error")))
        throw DesktopSignInError(("Google sign-in cancelled: " + callback->param(QStringLiteral("error"))).toStdString());
    const QString code = callback->param(QStringLiteral("code"));
    if (code.isEmpty())
        throw DesktopSignInError("Google sign-in: no auth code received");

    QList<std::pair<QString, QString>> form{{QStringLiteral("code"), code}, {QStringLiteral("client_id"), settings.googleClientId}};
    // The secret is optional; without one the field is left out rather than sent empty.
    if (settings.googleClientSecret && !settings.googleClientSecret->isEmpty())
        form.append({QStringLiteral("client_secret"), *settings.googleClientSecret});
    // OAuth requires the same redirect_uri here as in the authorization request, so both use the
    // one string.
    form.append({QStringLiteral("redirect_uri"), redirectUri});
    form.append({QStringLiteral("grant_type"), QStringLiteral("authorization_code")});
    form.append({QStringLiteral("code_verifier"), verifier});
    fw::HttpNetworkClient http;
    fw::HttpResponse response;
    try {
        response = co_await http.send(fw::HttpRequest::post(QUrl(settings.googleTokenUrl), encodedQuery(form).toUtf8(),
                                                            "application/x-www-form-urlencoded"));
    } catch (const fw::HttpError &error) {
        // An error that carries a response means the server did answer, so it goes through the
        // status check below and its body reaches the message. Without a response, such as when no
        // connection was made, the error is passed on as it is.
        if (!error.response())
            throw;
        response = *error.response();
    }
    if (response.statusCode != 200) {
        // The body passes through the scrubber before it enters the message, as a token endpoint's
        // answer may contain credentials.
        throw DesktopSignInError(fw::scrubSensitiveText(QStringLiteral("Google token exchange failed (%1): %2")
                                                            .arg(response.statusCode)
                                                            .arg(QString::fromUtf8(response.body)))
                                     .toStdString());
    }
    // A body that is not valid JSON parses to an empty object, so it ends in the same error as a
    // missing id_token.
    const QString idToken = QJsonDocument::fromJson(response.body).object().value(QStringLiteral("id_token")).toString();
    if (idToken.isEmpty())
        throw DesktopSignInError("Google sign-in: no id_token in token response");
    co_return idToken;
}

QCoro::Task<std::optional<QString>> appleSignInDesktop(DesktopSignInSettings settings, std::optional<fw::CancelToken> cancel)
{
    const QString state = generateSignInState();
    LoopbackCallbackListener listener;
    if (!listener.listen())
        throw DesktopSignInError("Apple sign-in: cannot listen for the browser");
    // The start page gets only the port and the state. There is no code challenge, since this flow
    // has no code to exchange afterwards.
    const QString url = settings.appleStartUrl + QLatin1Char('?') +
                        encodedQuery({{QStringLiteral("port"), QString::number(listener.port())}, {QStringLiteral("state"), state}});
    // The browser sees the same closing text whatever the callback contains; success or failure is
    // decided below.
    auto waiting = listener.waitForCallback(
        QString::fromLatin1(kSignInCallbackPath), [state](const LoopbackCallback &c) { return c.param(QStringLiteral("state")) == state; },
        [](const LoopbackCallback &) { return LoopbackReply::page(kAppleDone); }, cancel, settings.timeout,
        QStringLiteral("Apple sign-in timed out"));
    std::exception_ptr openFailure;
    try {
        co_await openSignInPage(settings, url, "Apple");
    } catch (...) {
        openFailure = std::current_exception();
    }
    if (openFailure)
        listener.close();
    const auto callback = co_await std::move(waiting);
    if (openFailure)
        std::rethrow_exception(openFailure);
    listener.close();
    if (!callback)
        co_return std::nullopt;
    // A token is looked at before the error, so it wins if both are present.
    const QString token = callback->param(QStringLiteral("id_token"));
    if (!token.isEmpty())
        co_return token;
    const QString error = callback->param(QStringLiteral("error"));
    // The user backing out is not a failure, so the caller gets the same nullopt as for an empty
    // callback.
    if (error == QLatin1String("user_cancelled_authorize"))
        co_return std::nullopt;
    // With neither a token nor an error the message reads "Apple sign-in failed: no id_token
    // received".
    throw DesktopSignInError(("Apple sign-in failed: " + (error.isEmpty() ? QStringLiteral("no id_token received") : error)).toStdString());
}

} // namespace tavoro
