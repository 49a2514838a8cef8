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
fw::RouteDef placeholderRoute(const QString &path, const QString &title, const QString &next = {},
                              const QString &nextLabel = {})
{
    fw::RouteDef route;
    route.path = path;
    route.page = appPage("PlaceholderPage.qml");
    route.arguments = [title, next, nextLabel](const fw::RouteMatch &match) {
        return QVariantMap{
            {QStringLiteral("title"), title},
            {QStringLiteral("location"), match.location.path()},
            {QStringLiteral("nextLocation"), next},
            {QStringLiteral("nextLabel"), nextLabel},
        };
    };
    return route;
}

fw::RouteTable appRouteTable()
{
    fw::RouteTable table;
    table.routes = {
        placeholderRoute(QStringLiteral("/tavoro-connect"), QStringLiteral("Sign in"),
                         QStringLiteral("/select-profile"), QStringLiteral("Continue")),
        placeholderRoute(QStringLiteral("/select-profile"), QStringLiteral("Who's watching?"),
                         QStringLiteral("/"), QStringLiteral("Open profile")),
        placeholderRoute(QStringLiteral("/settings"), QStringLiteral("Settings")),
    };
    table.shell.frame = appPage("AppShell.qml");
    table.shell.branches = {
        placeholderRoute(QStringLiteral("/"), QStringLiteral("Home")),
        placeholderRoute(QStringLiteral("/live"), QStringLiteral("Live TV")),
        placeholderRoute(QStringLiteral("/vod"), QStringLiteral("Movies")),
        placeholderRoute(QStringLiteral("/series"), QStringLiteral("Series")),
    };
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
