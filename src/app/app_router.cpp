#include "app_router.h"

#include "core/backend/backend_session_revocation.h"
#include "core/observability/crash_event.h"
#include "core/prefs/playback_preferences.h"
#include "core/profiles/profile_session_gate.h"
#include "core/storage/local_storage.h"
#include "framework/router.h"
#include "shared/router/app_redirect.h"
#include "shared/router/player_route_arguments.h"

#include <QFile>
#include <QPointer>
#include <QVariantMap>

namespace tavoro {

namespace {

QUrl appPage(const char *file)
{
    return QUrl(QStringLiteral("qrc:/TavoroTV/App/") + QLatin1String(file));
}

QUrl screenPage(const char *modulePath)
{
    return QUrl(QStringLiteral("qrc:/TavoroTV/") + QLatin1String(modulePath));
}

bool pageExists(const QUrl &url)
{
    return QFile::exists(QLatin1Char(':') + url.path());
}

// The screen's page, or a placeholder titled for the location until that screen exists.
fw::RouteDef screenRoute(const AppPageSlot &slot, const AppRouterInputs &inputs)
{
    fw::RouteDef route;
    route.path = slot.path;
    if (pageExists(slot.screen)) {
        route.page = slot.screen;
        return route;
    }
    route.page = appPage("PlaceholderPage.qml");
    const QString titleKey = slot.titleKey;
    const bool picker = slot.path == QLatin1String(approutes::profilePicker);
    QPointer<QObject> gate = inputs.profileGate;
    route.arguments = [titleKey, picker, gate](const fw::RouteMatch &match) {
        QVariantMap args = fw::defaultRouteArguments(match);
        args.insert(QStringLiteral("titleKey"), titleKey);
        args.insert(QStringLiteral("location"), match.location.toString());
        if (picker && gate) {
            args.insert(QStringLiteral("profileGate"), QVariant::fromValue<QObject *>(gate.data()));
            args.insert(QStringLiteral("nextLocation"), QString::fromLatin1(approutes::home));
            args.insert(QStringLiteral("nextLabelKey"), QStringLiteral("profilesSwitchTo"));
        }
        return args;
    };
    return route;
}

const AppPageSlot &slotFor(const QString &path)
{
    for (const AppPageSlot &slot : appPageSlots()) {
        if (slot.path == path)
            return slot;
    }
    static const AppPageSlot none;
    return none;
}

fw::RouteDef slotRoute(const char *path, const AppRouterInputs &inputs)
{
    return screenRoute(slotFor(QString::fromLatin1(path)), inputs);
}

} // namespace

const QList<AppPageSlot> &appPageSlots()
{
    static const QList<AppPageSlot> slots{
        {QStringLiteral("/tavoro-connect"), screenPage("Auth/TavoroAccountScreen.qml"), QStringLiteral("authSignInTitle")},
        {QStringLiteral("/offline-library"), screenPage("OfflineLibrary/OfflineLibraryScreen.qml"), QStringLiteral("offlineLibraryTitle")},
        {QStringLiteral("series/:seriesKey"), screenPage("OfflineLibrary/OfflineLibrarySeriesScreen.qml"), QStringLiteral("offlineLibraryTitle")},
        {QStringLiteral("season/:season"), screenPage("OfflineLibrary/OfflineLibrarySeasonScreen.qml"), QStringLiteral("offlineLibraryTitle")},
        {QStringLiteral("/select-profile"), screenPage("Profiles/ProfileSelectScreen.qml"), QStringLiteral("profilesWhoWatching")},
        {QStringLiteral("/"), screenPage("Home/HomeScreen.qml"), QStringLiteral("navHome")},
        {QStringLiteral("/live"), screenPage("Live/LiveScreen.qml"), QStringLiteral("liveTvTitle")},
        {QStringLiteral("/vod"), screenPage("Vod/VodScreen.qml"), QStringLiteral("moviesTitle")},
        {QStringLiteral("/series"), screenPage("Series/SeriesScreen.qml"), QStringLiteral("seriesTitle")},
        {QStringLiteral("/ai-search"), screenPage("AiSearch/AiSearchScreen.qml"), QStringLiteral("aiSearchTitle")},
        {QStringLiteral("/sports"), screenPage("Sports/SportsScreen.qml"), QStringLiteral("pageSectionsTabSports")},
        {QStringLiteral("/formula1"), screenPage("Sports/Formula1Screen.qml"), QStringLiteral("pageSectionsTabSports")},
        {QStringLiteral("/nba"), screenPage("Sports/NbaScreen.qml"), QStringLiteral("pageSectionsTabSports")},
        {QStringLiteral("/nhl"), screenPage("Sports/NhlScreen.qml"), QStringLiteral("pageSectionsTabSports")},
        {QStringLiteral("/nfl"), screenPage("Sports/NflScreen.qml"), QStringLiteral("pageSectionsTabSports")},
        {QStringLiteral("/ufc"), screenPage("Sports/UfcScreen.qml"), QStringLiteral("pageSectionsTabSports")},
        {QStringLiteral("/tennis"), screenPage("Sports/TennisScreen.qml"), QStringLiteral("pageSectionsTabSports")},
        {QStringLiteral("/cricket"), screenPage("Sports/CricketScreen.qml"), QStringLiteral("pageSectionsTabSports")},
        {QStringLiteral("/settings"), screenPage("Settings/SettingsScreen.qml"), QStringLiteral("settingsTitle")},
        {QStringLiteral("/settings/hidden-categories"), screenPage("Settings/HiddenCategoriesScreen.qml"), QStringLiteral("settingsTitle")},
        {QStringLiteral("/settings/hidden-live-channels"), screenPage("Settings/HiddenLiveChannelsScreen.qml"), QStringLiteral("settingsTitle")},
        {QStringLiteral("/settings/page-sections"), screenPage("Settings/PageSectionsScreen.qml"), QStringLiteral("settingsTitle")},
        {QStringLiteral("/settings/profiles"), screenPage("Profiles/ProfilesSettingsScreen.qml"), QStringLiteral("settingsTitle")},
        {QStringLiteral("/player/:type/:id"), screenPage("Player/PlayerScreen.qml"), QStringLiteral("playerNowPlaying")},
    };
    return slots;
}

fw::RouteTable appRouteTable(const AppRouterInputs &inputs)
{
    fw::RouteTable table;

    fw::RouteDef offline = slotRoute("/offline-library", inputs);
    fw::RouteDef offlineSeries = slotRoute("series/:seriesKey", inputs);
    offlineSeries.children = {slotRoute("season/:season", inputs)};
    offline.children = {offlineSeries};

    fw::RouteDef settings = slotRoute("/settings", inputs);
    if (!settings.arguments) {
        settings.arguments = [](const fw::RouteMatch &match) {
            QVariantMap args = fw::defaultRouteArguments(match);
            static const QStringList categories{QStringLiteral("appearance"), QStringLiteral("playback"), QStringLiteral("catalog"),
                                                QStringLiteral("account"),    QStringLiteral("subscription"), QStringLiteral("information"),
                                                QStringLiteral("storage")};
            const QString wanted = match.location.queryValue(QStringLiteral("category"));
            args.insert(QStringLiteral("category"), categories.contains(wanted) ? wanted : QString());
            return args;
        };
    }

    fw::RouteDef player = slotRoute("/player/:type/:id", inputs);
    const auto placeholderArguments = player.arguments;
    const auto liveExtension = inputs.defaultLiveExtension;
    player.arguments = [placeholderArguments, liveExtension](const fw::RouteMatch &match) {
        QVariantMap args = playerRouteArguments(match, liveExtension ? liveExtension() : QStringLiteral("ts")).toPageProperties();
        if (placeholderArguments)
            args.insert(placeholderArguments(match));
        return args;
    };

    table.routes = {
        slotRoute("/tavoro-connect", inputs), offline, slotRoute("/select-profile", inputs), slotRoute("/ai-search", inputs), slotRoute("/sports", inputs),
        slotRoute("/formula1", inputs), slotRoute("/nba", inputs), slotRoute("/nhl", inputs), slotRoute("/nfl", inputs), slotRoute("/ufc", inputs), slotRoute("/tennis", inputs),
        slotRoute("/cricket", inputs), settings, slotRoute("/settings/hidden-categories", inputs), slotRoute("/settings/hidden-live-channels", inputs),
        slotRoute("/settings/page-sections", inputs), slotRoute("/settings/profiles", inputs), player,
    };
    table.shell.frame = appPage("AppShell.qml");
    table.shell.branches = {slotRoute("/", inputs), slotRoute("/live", inputs), slotRoute("/vod", inputs), slotRoute("/series", inputs)};
    table.errorPage = appPage("RouteNotFoundPage.qml");
    return table;
}

fw::Router *createAppRouter(const AppRouterInputs &inputs, QObject *parent)
{
    auto *router = new fw::Router(appRouteTable(inputs), parent);
    router->setRedirect([inputs](const fw::Location &target, const QVariant &extra) {
        setLastRoute(target.path());
        const RedirectState state{inputs.hasSession && inputs.hasSession(), inputs.profileConfirmed && inputs.profileConfirmed()};
        return appRedirect(target, extra, state);
    });
    const bool signedIn = inputs.hasSession && inputs.hasSession();
    router->go(QString::fromLatin1(signedIn ? approutes::profilePicker : approutes::signIn));
    return router;
}

fw::Router *createRouter(std::shared_ptr<LocalStorage> storage, std::shared_ptr<ProfileSessionNotifier> gate, QObject *parent)
{
    AppRouterInputs inputs;
    inputs.hasSession = [storage] { return storage->hasBackendSession(); };
    inputs.profileConfirmed = [gate] { return gate->confirmed(); };
    inputs.defaultLiveExtension = [storage] { return getDefaultLiveStreamExt(*storage); };
    inputs.profileGate = gate.get();
    fw::Router *router = createAppRouter(inputs, parent);
    QObject::connect(gate.get(), &ProfileSessionNotifier::changed, router, &fw::Router::refresh);
    const auto listener = backendSessionRevoked().addListener([router = QPointer<fw::Router>(router)] {
        if (router)
            router->refresh();
    });
    QObject::connect(router, &QObject::destroyed, [listener] { backendSessionRevoked().removeListener(listener); });
    return router;
}

} // namespace tavoro
