// Google and Apple sign-in through the system browser. Google: the OAuth 2.0 code flow with PKCE
// (S256) and a loopback redirect to http://127.0.0.1:<port>, checked by a state. Apple: the
// backend's start page, which sends the browser back to the loopback listener with the state
// and the identity token. Both give back an identity token (none when cancelled) and know
// nothing of the account session.
#pragma once

#include "backend_configuration.h"
#include "framework/cancel_token.h"
#include "loopback_callback_listener.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

namespace tavoro {

struct DesktopSignInSettings {
    QString googleAuthorizationUrl{QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth")};
    QString googleTokenUrl{QStringLiteral("https://oauth2.googleapis.com/token")};
    QString googleClientId;
    std::optional<QString> googleClientSecret;
    // The backend's start page for Apple ("/auth/apple/start" on the built-in backend host).
    QString appleStartUrl;
    // Opens a URL in the system browser; true when it could.
    std::function<QCoro::Task<bool>(QString url)> openBrowser;
    // Told at once when no browser could be opened, with the page's address; the flow then keeps
    // waiting for the user to open it by hand. Without it the flow fails with BrowserNotOpenedError.
    std::function<void(QString url)> browserNotOpened;
    std::chrono::milliseconds timeout{std::chrono::seconds(300)};

    // The built-in settings, with the configuration's client secret and endpoint overrides.
    static DesktopSignInSettings fromConfiguration(const BackendConfiguration &configuration);
};

// The path the browser comes back on: the redirect URI has none.
inline constexpr auto kSignInCallbackPath = "/";

QCoro::Task<std::optional<QString>> googleSignInDesktop(DesktopSignInSettings settings, std::optional<fw::CancelToken> cancel = {});
QCoro::Task<std::optional<QString>> appleSignInDesktop(DesktopSignInSettings settings, std::optional<fw::CancelToken> cancel = {});

} // namespace tavoro
