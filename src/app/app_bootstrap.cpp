#include "app_bootstrap.h"

#include "app_features.h"
#include "app_router.h"
#include "app_wiring.h"
#include "core/backend/auth_trace.h"
#include "core/backend/backend_errors.h"
#include "core/backend/backend_profile_sync_poller.h"
#include "core/backend/backend_session_notifier.h"
#include "core/backend/backend_session_ping_service.h"
#include "core/backend/backend_sync_service.h"
#include "core/backend/remote/remote_providers.h"
#include "core/api/playlist_health.h"
#include "core/lifecycle/app_foreground.h"
#include "core/observability/report_error.h"
#include "core/prefs/appearance_preferences.h"
#include "core/profiles/active_profile.h"
#include "core/profiles/profile_session.h"
#include "core/storage/local_storage_provider.h"
#include "core/sync_port/tavoro_remote_sync_service.h"
#include "core/tmdb/tmdb_cells.h"
#include "framework/caught.h"
#include "framework/clock.h"
#include "framework/router.h"
#include "shared/feature_services.h"
#include "shared/router/app_redirect.h"
#include "shared/toast_service.h"
#include "l10n/language_controller.h"

#include <QPointer>
#include <QTimer>

#include <chrono>

namespace tavoro {

namespace {
constexpr fw::Millis kCastDisconnectLimit{3000};
// The longest the logo and spinner wait for the account's profiles at start.
constexpr fw::Millis kRestoreHoldLimit{8000};
} // namespace

AppBootstrap::AppBootstrap(fw::ProviderContainer &container, QObject *parent)
    : QObject(parent), m_container(container), m_storage(container.read(localStorageProvider)),
      m_gate(container.read(profileSessionGateProvider))
{
    m_router = createRouter(m_storage, m_gate, container, this);
    QPointer<fw::Router> router = m_router;
    const auto go = [router](const QString &location) {
        if (router)
            router->go(location);
    };
    const auto push = [router](const QString &location) {
        if (router)
            router->push(location);
    };
    m_wiring = std::make_unique<AppWiring>(container, m_gate, go);
    m_features = std::make_unique<InstalledFeatures>(appFeatures(), go, push, container);
    for (const QString &service : m_features->missingServices())
        qWarning().noquote() << "[BOOT] no feature serves" << service;
    m_subscriptions.push_back(m_container.listen(appAppearanceModeProvider, [this](const AppAppearanceMode &) {
        Q_EMIT appearanceChanged();
    }));
    m_subscriptions.push_back(m_container.listen(performanceModeProvider, [this](const PerformanceMode &) {
        Q_EMIT introSettingsChanged();
    }));
    m_subscriptions.push_back(m_container.listen(introSoundEnabledProvider, [this](const bool &) { Q_EMIT introSettingsChanged(); }));
    m_subscriptions.push_back(m_container.listen(
        backendSessionProvider, [this](const std::optional<BackendSession> *previous, const std::optional<BackendSession> &next) {
            onSessionChanged(previous && previous->has_value(), next.has_value());
        }));
    // play requests from the account's other devices replace the current location
    m_subscriptions.push_back(m_container.listen(remoteIncomingPlayProvider, [this](const fw::AsyncValue<QString> &request) {
        if (const QString *location = request.valueOrNull(); location && !location->isEmpty())
            openRemotePlayLocation(*location);
    }));
}

AppBootstrap::~AppBootstrap()
{
    *m_alive = false;
    m_features.reset();
}

QVariantList AppBootstrap::overlays() const
{
    return featureOverlays(appFeatures());
}

bool AppBootstrap::lightAppearance() const
{
    return m_container.read(appAppearanceModeProvider) == AppAppearanceMode::light;
}

QString AppBootstrap::appearanceKey() const
{
    return appAppearanceModeStorageWord(m_container.read(appAppearanceModeProvider));
}

bool AppBootstrap::introEnabled() const
{
    return m_container.read(performanceModeProvider) != PerformanceMode::animationsAndMemory;
}

bool AppBootstrap::introSoundEnabled() const
{
    return m_container.read(introSoundEnabledProvider);
}

void AppBootstrap::start()
{
    QTimer::singleShot(0, this, [this] {
        m_container.read(backendKeepAliveProvider);
        [](AppBootstrap *self) -> QCoro::Task<> { co_await self->restoreCredentials(); }(this);
    });
}

void AppBootstrap::firstFrameShown()
{
    m_wiring->firstFrameShown();
}

void AppBootstrap::setReady()
{
    if (m_ready)
        return;
    m_ready = true;
    Q_EMIT readyChanged();
}

void AppBootstrap::startSessionServices()
{
    m_container.read(backendSessionPingProvider)->start();
    const auto poller = m_container.read(tavoroProfileSyncPollerProvider);
    // the poller has already ended the profile's session, so the router shows the picker
    poller->setHooks({.activeProfileDeleted = [](const QString &name) {
        ToastService::instance()->show(
            {.text = LanguageController::instance()->message(QStringLiteral("profileDeletedOnAnotherDevice"), {name})});
    }});
    poller->start();
}

void AppBootstrap::stopSessionServices()
{
    m_container.read(backendSessionPingProvider)->stop();
    m_container.read(tavoroProfileSyncPollerProvider)->stop();
}

QCoro::Task<> AppBootstrap::restoreCredentials()
{
    const auto alive = m_alive;
    const std::optional<BackendSession> session = m_storage->getBackendSession();
    authTrace(QStringLiteral("boot: session=%1 token=%2")
                  .arg(session ? QStringLiteral("present") : QStringLiteral("absent"),
                       authTokenFingerprint(session ? session->refreshToken : QString())));
    if (m_storage->getBackendSession()) {
        startSessionServices();
        if (!m_storage->getViewerProfiles().isEmpty()) {
            setReady();
            [](AppBootstrap *self) -> QCoro::Task<> { co_await self->hydrateRemoteProfilesQuietly(); }(this);
        } else {
            // a backend that never answers must not keep the user out: past the limit the app
            // goes on, and the late profiles still reach the picker when they arrive
            const fw::ClockHandle clock(fw::Clock::instance());
            const fw::TimerId limit = fw::Clock::instance().schedule(kRestoreHoldLimit, [this] { setReady(); }, this);
            co_await hydrateRemoteProfilesQuietly();
            if (!*alive)
                co_return;
            clock.cancel(limit);
        }
        refreshTmdbKey();
    }
    if (*alive)
        setReady();
}

QCoro::Task<> AppBootstrap::hydrateRemoteProfilesQuietly()
{
    const auto alive = m_alive;
    std::exception_ptr error;
    try {
        auto service = std::dynamic_pointer_cast<BackendSyncService>(m_container.read(tavoroRemoteSyncServiceProvider));
        if (!service)
            co_return;
        co_await service->hydrateRemoteProfiles();
        if (*alive)
            m_container.invalidate(viewerProfilesProvider);
    } catch (...) {
        error = std::current_exception();
    }
    if (!error)
        co_return;
    const auto status = backendFailureStatus(error);
    if ((status && (*status == 401 || *status == 403)) || isTransientNetworkError(error))
        co_return;
    co_await reportException(error, {}, QStringLiteral("restoreCredentials.hydrate"));
}

void AppBootstrap::refreshTmdbKey()
{
    // not awaited; the notifier stays alive for its call and keeps its failures to itself
    auto notifier = std::static_pointer_cast<TmdbApiKeyNotifier>(m_container.read(tmdbApiKeyProvider.notifier()).retainSelf());
    [](std::shared_ptr<TmdbApiKeyNotifier> n) -> QCoro::Task<> { co_await n->refreshFromBackend(); }(std::move(notifier));
}

void AppBootstrap::onSessionChanged(bool hadSession, bool hasSession)
{
    if (!hadSession && hasSession) {
        refreshTmdbKey();
        startSessionServices();
    } else if (hadSession && !hasSession) {
        stopSessionServices();
        m_container.read(tavoroProfileSyncPollerProvider)->resetCursor();
    }
    m_router->refresh();
}

void AppBootstrap::onLifecycleChanged(AppLifecycleState state)
{
    auto &foreground = m_container.read(appInForegroundProvider.notifier());
    if (state == AppLifecycleState::resumed)
        foreground.set(true);
    else if (state != AppLifecycleState::inactive)
        foreground.set(false);
    if (!m_ready || state == AppLifecycleState::inactive)
        return;
    auto gate = m_container.read(appForegroundGateProvider);
    if (state == AppLifecycleState::resumed) {
        if (m_storage->hasBackendSession())
            startSessionServices();
        gate->onForeground();
        m_container.read(playlistHealthMonitorProvider.notifier()).onAppResumed();
    } else {
        stopSessionServices();
        gate->onBackground();
    }
}

QCoro::Task<> AppBootstrap::onExitRequested()
{
    const auto cast = m_features->service<CastSessionService>();
    if (!cast.isActive || !cast.isActive() || !cast.disconnect)
        co_return;
    auto done = std::make_shared<bool>(false);
    // the disconnect may go on after the exit; it only ever touches this flag
    [](CastSessionService c, std::shared_ptr<bool> flag) -> QCoro::Task<> {
        try {
            co_await c.disconnect();
        } catch (...) {
            fw::logCaught("tavoro.app", "disconnecting the cast session at exit");
        }
        *flag = true;
    }(cast, done);
    const fw::Millis until = fw::Clock::instance().monotonic() + kCastDisconnectLimit;
    while (!*done && fw::Clock::instance().monotonic() < until)
        co_await fw::Clock::instance().delay(fw::Millis(50));
}

bool AppBootstrap::openRemotePlayLocation(const QString &location)
{
    if (!isAcceptedRemotePlayLocation(location)) {
        qWarning().noquote() << "[REMOTE] play request refused: not a player location";
        return false;
    }
    m_router->go(location);
    return true;
}

void AppBootstrap::markIntroFinished()
{
    if (m_introFinished)
        return;
    m_introFinished = true;
    m_container.read(appIntroFinishedProvider.notifier()).markFinished();
    Q_EMIT introFinishedChanged();
}

} // namespace tavoro
