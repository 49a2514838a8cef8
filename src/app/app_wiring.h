// The connections the application root keeps for the whole run, which no screen owns: the home
// hero's backdrops fetched ahead for whichever profile is active (from the start, so the hero has
// them before the home page is shown), and the route a launcher's watch-next entry asks to open.
#pragma once

#include "core/home/trending_hero_precache.h"
#include "framework/cells.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace tavoro {

class ProfileSessionNotifier;

class AppWiring : public QObject {
public:
    using Navigate = std::function<void(const QString &location)>;

    // precache: how the hero's backdrops are fetched; none: into the poster disk cache.
    AppWiring(fw::ProviderContainer &container, std::shared_ptr<ProfileSessionNotifier> gate, Navigate go,
              TrendingHeroPrecacheListener::Precache precache = {}, QObject *parent = nullptr);
    ~AppWiring() override;

    // The window drew its first frame.
    void firstFrameShown();

private:
    void startHeroPrecache();
    void openPendingLauncherRoute();

    fw::ProviderContainer &m_container;
    std::shared_ptr<ProfileSessionNotifier> m_gate;
    Navigate m_go;
    TrendingHeroPrecacheListener::Precache m_precache;
    std::unique_ptr<TrendingHeroPrecacheListener> m_heroPrecache;
    bool m_firstFrameShown{false};
    std::vector<fw::Subscription> m_subscriptions;
};

} // namespace tavoro
