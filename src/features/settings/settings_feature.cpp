/*
 * Builds the registration through which the settings join the app: the routes of the settings
 * pages, the playlist editor offered to other features, and an install step that copies page names
 * from other features' services into the shared SettingsAppHooks. Because install looks services
 * up, the ones it needs must have been provided by then. The function it returns empties the hooks
 * again.
 */
#include "settings_feature.h"

#include "provider_dialog.h"
#include "settings_app_hooks.h"
#include "shared/feature_services.h"
#include "shared/router/app_routes.h"

namespace tavoro {

namespace {

FeatureRoute settingsPage(QLatin1String path, const char *page)
{
    return {.path = path, .page = QStringLiteral("Settings/") + QLatin1String(page), .titleKey = QStringLiteral("settingsTitle"),
            .state = FeatureRoute::Page::planned};
}

FeatureRoute builtPage(QLatin1String path, const char *page)
{
    // Takes path, page and title key from settingsPage and overrides the planned state, so the two
    // helpers differ in the state alone.
    FeatureRoute route = settingsPage(path, page);
    route.state = FeatureRoute::Page::built;
    return route;
}

} // namespace

FeatureRegistration settingsFeature()
{
    FeatureRegistration f;
    f.name = QStringLiteral("settings");
    FeatureRoute settings = settingsPage(approutes::settings, "SettingsScreen.qml");
    settings.state = FeatureRoute::Page::built;
    // an unknown category opens the first
    settings.arguments = [](const fw::RouteMatch &match, fw::ProviderContainer &) {
        QVariantMap args = fw::defaultRouteArguments(match);
        const QString wanted = match.location.queryValue(QStringLiteral("category"));
        // The key is inserted even for an unknown category, as an empty string, so it replaces
        // whatever the default arguments held under that name.
        args.insert(QStringLiteral("category"), isSettingsCategory(wanted) ? wanted : QString());
        return args;
    };
    f.routes = {
        settings,
        builtPage(approutes::hiddenCategories, "HiddenCategoriesScreen.qml"),
        builtPage(approutes::hiddenLiveChannels, "HiddenLiveChannelsScreen.qml"),
        builtPage(approutes::pageSections, "PageSectionsScreen.qml"),
    };
    f.provide = [](FeatureContext &context) {
        context.services.provide(PlaylistEditorService{[](fw::ProviderContainer &cells, ViewerProfile profile) {
            return showEditProviderDialog(cells, std::move(profile));
        }});
    };
    f.install = [](FeatureContext &context) -> std::function<void()> {
        auto hooks = context.cells.read(settingsAppHooksProvider);
        const ProfilesPanelService profiles = context.services.find<ProfilesPanelService>();
        hooks->profilesPanelPage = profiles.page;
        hooks->startupSectionPage = profiles.startupPage;
        hooks->accountSectionPage = context.services.need<AccountSectionService>().page;
        const UpdatesSectionService updates = context.services.need<UpdatesSectionService>();
        hooks->updateLinePage = updates.updateLinePage;
        hooks->legalRowsPage = updates.legalRowsPage;
        // The capture shares ownership, so the hooks still exist when this runs. Assigning through
        // the pointer clears the one shared object, which every holder of it sees.
        return [hooks] { *hooks = {}; };
    };
    return f;
}

} // namespace tavoro
