#include "app_router.h"

#include "framework/router.h"

#include <QUrl>
#include <QVariantMap>

namespace tavoro {

namespace {

QUrl appPage(const char *file)
{
    return QUrl(QStringLiteral("qrc:/TavoroTV/App/") + QLatin1String(file));
}

// A placeholder page titled for its location; next leads on (the sign-in and profile pages).
// Texts go as message keys: the page reads them from the catalogue in the current language.
fw::RouteDef placeholderRoute(const QString &path, const QString &titleKey, const QString &next = {},
                              const QString &nextLabelKey = {})
{
    fw::RouteDef route;
    route.path = path;
    route.page = appPage("PlaceholderPage.qml");
    route.arguments = [titleKey, next, nextLabelKey](const fw::RouteMatch &match) {
        return QVariantMap{
            {QStringLiteral("titleKey"), titleKey},
            {QStringLiteral("location"), match.location.path()},
            {QStringLiteral("nextLocation"), next},
            {QStringLiteral("nextLabelKey"), nextLabelKey},
        };
    };
    return route;
}

fw::RouteTable appRouteTable()
{
    fw::RouteTable table;
    table.routes = {
        placeholderRoute(QStringLiteral("/tavoro-connect"), QStringLiteral("authSignInTitle"),
                         QStringLiteral("/select-profile"), QStringLiteral("authSignInHeading")),
        placeholderRoute(QStringLiteral("/select-profile"), QStringLiteral("profilesWhoWatching"),
                         QStringLiteral("/"), QStringLiteral("profilesSwitchTo")),
        placeholderRoute(QStringLiteral("/settings"), QStringLiteral("settingsTitle")),
    };
    table.shell.frame = appPage("AppShell.qml");
    table.shell.branches = {
        placeholderRoute(QStringLiteral("/"), QStringLiteral("navHome")),
        placeholderRoute(QStringLiteral("/live"), QStringLiteral("liveTvTitle")),
        placeholderRoute(QStringLiteral("/vod"), QStringLiteral("moviesTitle")),
        placeholderRoute(QStringLiteral("/series"), QStringLiteral("seriesTitle")),
    };
    table.errorPage = appPage("RouteNotFoundPage.qml");
    return table;
}

} // namespace

fw::Router *createAppRouter(QObject *parent)
{
    auto *router = new fw::Router(appRouteTable(), parent);
    router->go(QString::fromLatin1(kAppInitialLocation));
    return router;
}

} // namespace tavoro
