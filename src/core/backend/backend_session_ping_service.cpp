/*
 * Keeps contact with the backend through two timer-driven services and one probing loop. Both
 * services share startPinging, which sends a first ping without waiting and then repeats it on the
 * service's own timer. The build functions wire them to their cells, and disposal of a cell stops
 * its timer. The reachability cell has no service object: a detached coroutine alternates probe
 * and pause until its sink is no longer active.
 */
#include "backend_session_ping_service.h"

#include "backend_configuration.h"
#include "backend_errors.h"
#include "backend_session_notifier.h"
#include "core/platform/app_layout.h"
#include "framework/caught.h"
#include "framework/http_network_client.h"

#include <QDebug>

namespace tavoro {

using namespace backendservices;

// ------------------------------------------------------------------ session ping

BackendSessionPingService::BackendSessionPingService(std::shared_ptr<TavoroBackendClient> client, std::shared_ptr<LocalStorage> storage,
                                                     QString platformTag, VersionReader versionReader, LocaleReader localeReader)
    : m_client(std::move(client)),
      m_storage(std::move(storage)),
      m_platformTag(std::move(platformTag)),
      m_versionReader(std::move(versionReader)),
      m_localeReader(localeReader ? std::move(localeReader) : LocaleReader([] { return QLocale::system(); }))
{
}

namespace {

// A ping at once and then every `interval`, each not awaited; nothing while one runs already.
template<typename Service>
void startPinging(fw::Timer &timer, std::weak_ptr<Service> weak, std::chrono::milliseconds interval)
{
    if (timer.isActive())
        return;
    // The timer is a member of the service and stores this callback, so a strong pointer here
    // would form a cycle and the service would never be destroyed. The strong pointer is taken per
    // ping and passed as a parameter, which keeps the service alive until that ping ends.
    const auto fire = [weak] {
        if (auto self = weak.lock())
            [](std::shared_ptr<Service> s) -> QCoro::Task<> { co_await s->ping(); }(self);
    };
    fire();
    timer.startPeriodic(interval, fire);
}

} // namespace

// The service must be owned by a shared_ptr: otherwise weak_from_this() is empty and each tick
// silently does nothing.
void BackendSessionPingService::start()
{
    startPinging(m_timer, weak_from_this(), pingEvery);
}

void BackendSessionPingService::stop()
{
    m_timer.stop();
}

QCoro::Task<> BackendSessionPingService::ping()
{
    auto self = shared_from_this();
    // Signed out, a tick sends nothing but the timer keeps running, so pings resume by themselves
    // after the next sign-in.
    if (!m_storage->getBackendSession())
        co_return;
    try {
        std::optional<AppVersionInfo> version;
        // The version is optional: with no reader, or one that throws, the ping still goes out
        // without its version and build fields.
        if (m_versionReader) {
            try {
                version = co_await m_versionReader();
            } catch (...) {
                fw::logCaught("tavoro.backend", "reading the app version for the session ping");
            }
        }
        const QLocale locale = m_localeReader();
        TavoroBackendClient::SessionPing ping;
        ping.platform = m_platformTag;
        ping.deviceId = m_storage->getOrCreateRemoteDeviceId();
        ping.language = QLocale::languageToCode(locale.language());
        // A locale without a territory leaves the country unset instead of sending an empty
        // string. Austrian German, for example, gives language "de" and country "AT".
        const QString country = locale.territory() == QLocale::AnyTerritory ? QString() : QLocale::territoryToCode(locale.territory());
        if (!country.isEmpty())
            ping.country = country;
        if (version) {
            ping.appVersion = version->version;
            ping.appBuild = version->buildNumber;
        }
        co_await m_client->postSessionPing(ping);
    } catch (...) {
        fw::logCaught("tavoro.backend", "sending the session ping");
    }
}

std::shared_ptr<BackendSessionPingService> buildBackendSessionPing(fw::Ref &ref)
{
    // The version is read once, when the cell is built, and the lambda hands out that copy. The
    // lambda is a coroutine using its capture, so its closure must outlive the call; it is stored
    // in the service, which ping() retains.
    auto service = std::make_shared<BackendSessionPingService>(
        ref.watch(tavoroBackendClientProvider), ref.watch(localStorageProvider), sessionPlatformTag(),
        [version = ref.read(appVersionInfoProvider)]() -> QCoro::Task<AppVersionInfo> { co_return version; });
    // Stopping ends further ticks; a ping already under way holds its own reference and runs to
    // its end.
    ref.onDispose([service] { service->stop(); });
    return service;
}

// ------------------------------------------------------------------ keep-alive

BackendKeepAliveService::BackendKeepAliveService(const QString &baseUrl) : m_baseUrl(normalizeBackendBaseUrl(baseUrl))
{
    fw::HttpClientOptions options;
    options.connectTimeout = std::chrono::seconds(10);
    options.receiveTimeout = std::chrono::seconds(10);
    m_http = std::make_unique<fw::HttpNetworkClient>(options);
}

// Defined here because the header only forward-declares HttpNetworkClient, and destroying the
// unique_ptr needs the complete type.
BackendKeepAliveService::~BackendKeepAliveService() = default;

void BackendKeepAliveService::start()
{
    startPinging(m_timer, weak_from_this(), keepAliveEvery);
}

void BackendKeepAliveService::stop()
{
    m_timer.stop();
}

void BackendKeepAliveService::dispose()
{
    stop();
}

QCoro::Task<> BackendKeepAliveService::ping()
{
    auto self = shared_from_this();
    try {
        co_await m_http->get(QUrl(m_baseUrl + QStringLiteral("/health")));
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("[KeepAlive] /health failed: ") + backendFailureText(e);
    }
}

std::shared_ptr<BackendKeepAliveService> buildBackendKeepAlive(fw::Ref &ref)
{
    auto service = std::make_shared<BackendKeepAliveService>(ref.watch(tavoroBackendBaseUrlProvider));
    // Turns the permission into start or stop. A repeated true does no harm, as start() returns
    // while the timer is active.
    ref.listen(
        backgroundNetworkAllowedProvider,
        [weak = std::weak_ptr<BackendKeepAliveService>(service)](const bool &allowed) {
            if (auto s = weak.lock())
                allowed ? s->start() : s->stop();
        },
        true);
    ref.onDispose([service] { service->dispose(); });
    return service;
}

// ------------------------------------------------------------------ reachability

QCoro::Task<bool> probeBackendHealth(fw::HttpClient &client, QUrl url)
{
    // The client is taken by reference, so the caller must keep it alive until the task finishes;
    // the loop below does so with its shared_ptr parameter.
    try {
        co_await client.get(std::move(url));
        co_return true;
    } catch (...) {
        co_return false;
    }
}

void buildBackendReachable(fw::Ref &ref, fw::StreamSink<bool> sink)
{
    QString base = ref.watch(tavoroBackendBaseUrlProvider);
    // One trailing slash is dropped so that appending "/health" does not produce "//health".
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    fw::HttpClientOptions options;
    options.connectTimeout = std::chrono::seconds(5);
    options.receiveTimeout = std::chrono::seconds(5);
    auto client = std::make_shared<fw::HttpNetworkClient>(options);
    // the pause ends with the cell, so the loop does not outlive it by up to a pause
    fw::CancelToken ended;
    ref.onDispose([ended] { ended.cancel(); });
    // the loop waits for each probe before its pause, so probes of one cell never overlap
    [](std::shared_ptr<fw::HttpNetworkClient> client, QUrl url, fw::StreamSink<bool> sink, fw::CancelToken ended) -> QCoro::Task<> {
        while (sink.active()) {
            const bool reachable = co_await probeBackendHealth(*client, url);
            // The cell may have ended during the probe, which can take seconds, so the sink is
            // checked again before a value is added.
            if (!sink.active())
                break;
            sink.add(reachable);
            // The pause starts after the answer: with a probe of 2 s, the next one begins 17 s
            // after the previous one began.
            co_await fw::Clock::instance().delay(reachabilityEvery, ended);
        }
    }(client, QUrl(base + QStringLiteral("/health")), sink, ended);
}

} // namespace tavoro
