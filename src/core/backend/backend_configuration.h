// Where the account backend is: the built-in base URL (a build setting), the configuration
// keys that override it, and the base URL cell every backend component is built from.
#pragma once

#include "framework/cells.h"

#include <QByteArray>
#include <QHash>
#include <QProcessEnvironment>
#include <QString>

#include <optional>

namespace tavoro {

namespace backendconfigkeys {
inline const QString backendUrl = QStringLiteral("TAVORO_BACKEND_URL");
inline const QString googleClientSecret = QStringLiteral("GOOGLE_CLIENT_SECRET");
// Where browser sign-in goes instead of Google's and the backend's own pages (a local demo stack).
inline const QString googleAuthorizationUrl = QStringLiteral("TAVORO_GOOGLE_AUTH_URL");
inline const QString googleTokenUrl = QStringLiteral("TAVORO_GOOGLE_TOKEN_URL");
inline const QString appleStartUrl = QStringLiteral("TAVORO_APPLE_START_URL");
// A Sentry-compatible crash-report service ("https://<key>@<host>/<project>"); none by default.
inline const QString crashReportDsn = QStringLiteral("TAVORO_CRASH_REPORT_DSN");
// A stand-in for TMDB (a local demo stack): its API under "/3", its artwork under "/t/p".
inline const QString tmdbUrl = QStringLiteral("TAVORO_TMDB_URL");
// A stand-in for the video site of trailers (a local demo stack): its player script under
// "/iframe_api", its watch pages under "/watch", its search under "/results".
inline const QString videoSiteUrl = QStringLiteral("TAVORO_VIDEO_SITE_URL");
} // namespace backendconfigkeys

// The values of the configuration file loaded at start; a variable of the same name in the
// process environment wins, so a script can point the app at a local backend.
struct BackendConfiguration {
    QHash<QString, QString> values;

    // Trimmed; none when missing or blank.
    std::optional<QString> value(const QString &key) const;
    static BackendConfiguration fromDotEnv(const QByteArray &text, const QProcessEnvironment &environment);
};

// KEY=VALUE lines; "#" comments, "export " prefixes and matching quotes around a value allowed.
QHash<QString, QString> parseDotEnv(const QByteArray &text);
// The file among the resources (a missing one is an empty configuration), then the user's
// "tavoro.env" in the configuration folder, then the process environment; later ones win.
BackendConfiguration loadBackendConfiguration(const QString &path = QStringLiteral(":/.env"));
// "<configuration folder>/TavoroTV/tavoro.env"
QString userConfigurationFilePath();

QString builtInBackendBaseUrl();
// Trimmed, one trailing "/" removed; blank gives the built-in base URL.
QString normalizeBackendBaseUrl(const QString &url);
// Tokens travel in the clear over http: it is accepted only for a loopback host.
bool isAcceptableBackendUrl(const QString &url);
// The configured URL when it is set and acceptable (a refused one is logged), else the built-in one.
QString resolveBackendBaseUrl(const BackendConfiguration &configuration);
// An overriding endpoint URL (sign-in pages) under the same rule; none when unset or refused.
std::optional<QString> configuredEndpointUrl(const BackendConfiguration &configuration, const QString &key);

// Compiled once, in backend_configuration.cpp, instead of in every file that reaches the backend.
extern template class fw::detail::ValueNode<BackendConfiguration>;
extern template class fw::detail::FnNode<BackendConfiguration, void>;
extern template class fw::detail::SingleProvider<fw::detail::FnNode<BackendConfiguration, void>>;
inline const auto backendConfigurationProvider = fw::Provider<BackendConfiguration>(
    [](fw::Ref &) { return loadBackendConfiguration(); }, {.name = "backendConfigurationProvider"});

inline const auto tavoroBackendBaseUrlProvider = fw::Provider<QString>(
    [](fw::Ref &ref) { return resolveBackendBaseUrl(ref.watch(backendConfigurationProvider)); },
    {.name = "tavoroBackendBaseUrlProvider"});

} // namespace tavoro
