// Three small services that keep contact with the backend: the session ping (every 45 s while
// signed in and in the foreground), the keep-alive of "/health" (every 240 s, also on demand),
// and the reachability cell (a "/health" probe every 15 s while something watches it).
#pragma once

#include "framework/cells.h"
#include "framework/clock.h"
#include "tavoro_backend_client.h"

#include <QLocale>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tavoro {

namespace fw {
class HttpNetworkClient;
}

namespace backendservices {
using namespace std::chrono_literals;
inline constexpr std::chrono::milliseconds pingEvery = 45s;
inline constexpr std::chrono::milliseconds keepAliveEvery = 240s;
inline constexpr std::chrono::milliseconds reachabilityEvery = 15s;
} // namespace backendservices

struct AppVersionInfo {
    QString version;
    QString buildNumber;
};

class BackendSessionPingService : public std::enable_shared_from_this<BackendSessionPingService> {
public:
    using VersionReader = std::function<QCoro::Task<AppVersionInfo>()>;
    using LocaleReader = std::function<QLocale()>;

    BackendSessionPingService(std::shared_ptr<TavoroBackendClient> client, std::shared_ptr<LocalStorage> storage, QString platformTag,
                              VersionReader versionReader, LocaleReader localeReader = {});
    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }
    // One ping; every failure is swallowed.
    QCoro::Task<> ping();

private:
    std::shared_ptr<TavoroBackendClient> m_client;
    std::shared_ptr<LocalStorage> m_storage;
    QString m_platformTag;
    VersionReader m_versionReader;
    LocaleReader m_localeReader;
    fw::Timer m_timer;
};

class BackendKeepAliveService : public std::enable_shared_from_this<BackendKeepAliveService> {
public:
    explicit BackendKeepAliveService(const QString &baseUrl);
    ~BackendKeepAliveService();
    void start();
    void stop();
    void dispose();
    bool isRunning() const { return m_timer.isActive(); }
    const QString &baseUrl() const { return m_baseUrl; }
    // One GET of "/health"; a failure is logged and otherwise ignored.
    QCoro::Task<> ping();

private:
    QString m_baseUrl;
    std::unique_ptr<fw::HttpNetworkClient> m_http;
    fw::Timer m_timer;
};

// True when a GET of the URL answers 200-299; false for anything else.
QCoro::Task<bool> probeBackendHealth(fw::HttpClient &client, QUrl url);

// The application version; the start-up code overrides it with the packaged one.
inline const auto appVersionInfoProvider = fw::Provider<AppVersionInfo>(
    [](fw::Ref &) { return AppVersionInfo{QCoreApplication::applicationVersion(), QString()}; }, {.name = "appVersionInfoProvider"});

std::shared_ptr<BackendSessionPingService> buildBackendSessionPing(fw::Ref &ref);
inline const auto backendSessionPingProvider =
    fw::Provider<std::shared_ptr<BackendSessionPingService>>(&buildBackendSessionPing, {.name = "backendSessionPingProvider"});

// Always true on this desktop build; a mobile build turns it off in the background.
inline const auto backgroundNetworkAllowedProvider =
    fw::Provider<bool>([](fw::Ref &) { return true; }, {.name = "backgroundNetworkAllowedProvider"});

std::shared_ptr<BackendKeepAliveService> buildBackendKeepAlive(fw::Ref &ref);
inline const auto backendKeepAliveProvider =
    fw::Provider<std::shared_ptr<BackendKeepAliveService>>(&buildBackendKeepAlive, {.name = "backendKeepAliveProvider"});

void buildBackendReachable(fw::Ref &ref, fw::StreamSink<bool> sink);
inline const auto backendReachableProvider =
    fw::StreamProvider<bool>(&buildBackendReachable, {.name = "backendReachableProvider", .autoDispose = true});

} // namespace tavoro
