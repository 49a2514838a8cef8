/*
 * Describes the profiles feature to the app as routes, one overlay and two callbacks. The provide
 * callback offers other features an in-place profile switch and the names of two panels; install
 * copies the context's navigation and the playlist editor into the shared hooks cell that the
 * profile code reads. The function install returns empties those hooks again.
 */
#include "profiles_feature.h"

#include "profile_app_hooks.h"
#include "profile_session_activation.h"
#include "shared/feature_services.h"
#include "shared/router/app_routes.h"
#include "shared/visual_effects.h"

namespace tavoro {

FeatureRegistration profilesFeature()
{
    FeatureRegistration f;
    f.name = QStringLiteral("profiles");
    f.routes = {
        {.path = approutes::profilePicker, .page = QStringLiteral("Profiles/ProfileSelectScreen.qml"), .titleKey = QStringLiteral("profilesWhoWatching")},
        {.path = approutes::profilesSettings, .page = QStringLiteral("Profiles/ProfilesSettingsScreen.qml"), .titleKey = QStringLiteral("settingsTitle")},
    };
    // above every route: a profile's open animation
    f.overlays = {{.component = QStringLiteral("Profiles/ProfileOpenOverlay.qml"), .z = 10}};
    f.provide = [](FeatureContext &context) {
        fw::ProviderContainer *cells = &context.cells;
        // An id that is not listed makes the switch do nothing. The lambda keeps a pointer to the
        // container, which must therefore outlive the service.
        context.services.provide(ProfileActivationService{[cells](QString profileId) -> QCoro::Task<> {
            if (const auto profile = listedViewerProfile(*cells, profileId))
                co_await activateViewerProfileSession(*cells, *profile, {.navigateHome = false});
        }});
        context.services.provide(ProfilesPanelService{QStringLiteral("Profiles/ProfilesManagementPanel.qml"),
                                                      QStringLiteral("Profiles/StartupProfileSection.qml")});
    };
    f.install = [](FeatureContext &context) -> std::function<void()> {
        auto hooks = context.cells.read(profileAppHooksProvider);
        hooks->go = context.go;
        hooks->push = context.push;
        hooks->reducedMotion = [] { return VisualEffects::instance()->reducedMotion(); };
        // The playlist editor service must have been provided by the time install runs.
        hooks->editPlaylist = context.services.need<PlaylistEditorService>().edit;
        // These three came from the context, so they are let go; reducedMotion captures nothing
        // and stays set.
        return [hooks] {
            hooks->go = {};
            hooks->push = {};
            hooks->editPlaylist = {};
        };
    };
    return f;
}

} // namespace tavoro
