#include "app_wiring.h"

#include "core/backend/backend_session_notifier.h"
#include "core/caches/poster_disk_cache.h"
#include "core/home/continue_watching_cells.h"
#include "core/prefs/appearance_preferences.h"
#include "core/profiles/profile_session_gate.h"

namespace tavoro {

namespace {

// Loads run side by side without being awaited; the cache swallows every failure.
TrendingHeroPrecacheListener::Precache posterCachePrecache(PosterDiskCache *cache)
{
    return [cache](const QStringList &urls) {
        for (const QString &url : urls)
            [](PosterDiskCache *c, QString u) -> QCoro::Task<> { co_await c->prefetch(std::move(u)); }(cache, url);
    };
}

} // namespace

AppWiring::AppWiring(fw::ProviderContainer &container, std::shared_ptr<ProfileSessionNotifier> gate, Navigate go,
                     TrendingHeroPrecacheListener::Precache precache, QObject *parent)
    : QObject(parent), m_container(container), m_gate(std::move(gate)), m_go(std::move(go)),
      m_precache(precache ? std::move(precache) : posterCachePrecache(container.read(posterDiskCacheProvider)))
{
    startHeroPrecache();
    // the root view is made anew for another appearance, and its hero listener with it
    m_subscriptions.push_back(m_container.listen(appAppearanceModeProvider, [this](const AppAppearanceMode &) {
        startHeroPrecache();
        if (m_firstFrameShown)
            m_heroPrecache->firstFrameShown();
    }));

    // on the next turn: the route cell is written back from here, never from inside its own change
    const auto later = [this] { QMetaObject::invokeMethod(this, &AppWiring::openPendingLauncherRoute, Qt::QueuedConnection); };
    m_subscriptions.push_back(m_container.listen(launcherWatchNextRoutePending, [later](const std::optional<QString> &) { later(); }));
    m_subscriptions.push_back(m_container.listen(backendSessionProvider, [later](const std::optional<BackendSession> &) { later(); }));
    if (m_gate)
        connect(m_gate.get(), &ProfileSessionNotifier::changed, this, later);
}

AppWiring::~AppWiring() = default;

void AppWiring::firstFrameShown()
{
    m_firstFrameShown = true;
    m_heroPrecache->firstFrameShown();
}

void AppWiring::startHeroPrecache()
{
    // the new listener subscribes before the old one lets go, so the trending cells stay warm
    m_heroPrecache = std::make_unique<TrendingHeroPrecacheListener>(m_container, m_precache);
}

void AppWiring::openPendingLauncherRoute()
{
    const std::optional<QString> route = m_container.read(launcherWatchNextRoutePending);
    if (!route)
        return;
    auto &pending = m_container.read(launcherWatchNextRoutePending.notifier());
    if (!m_container.read(backendSessionProvider)) {
        pending.set(std::nullopt);
        return;
    }
    // after the profile picker only: the route belongs to the profile the user opens
    if (!m_gate || !m_gate->confirmed())
        return;
    pending.set(std::nullopt);
    if (m_go && !route->isEmpty())
        m_go(*route);
}

} // namespace tavoro
