/*
 * Turns the flat route list of the feature registrations into the nested table a router runs on,
 * and starts that router. Each route is converted alone, then children are hung below their parent
 * by its full pattern, and routes without a parent go to the shell's branches or to the plain
 * list. The check over the same registrations only returns text: the table is built whatever it
 * finds. Session and profile state are not stored here but asked for again at each redirect.
 */
#include "app_router.h"

#include "app_features.h"
#include "core/backend/backend_session_revocation.h"
#include "core/observability/crash_event.h"
#include "core/profiles/profile_session_gate.h"
#include "core/storage/local_storage.h"
#include "framework/router.h"
#include "shared/router/app_redirect.h"

#include <QFile>
#include <QHash>
#include <QPointer>
#include <QVariantMap>

#include <map>

namespace tavoro {

namespace {

QUrl appPage(const char *file)
{
    return QUrl(QStringLiteral("qrc:/TavoroTV/App/") + QLatin1String(file));
}

QUrl modulePage(const QString &modulePath)
{
    return QUrl(QStringLiteral("qrc:/TavoroTV/") + modulePath);
}

// The ":/" form is the file path of the same resource a "qrc:/" URL names. An empty path would
// otherwise ask about the folder itself, which exists.
bool pageExists(const QString &modulePath)
{
    return !modulePath.isEmpty() && QFile::exists(QStringLiteral(":/TavoroTV/") + modulePath);
}

// A route's parent is itself written as a full pattern, so one join is enough at any depth.
QString fullPattern(const FeatureRoute &route)
{
    return route.parent.isEmpty() ? route.path : fw::RoutePattern::join(route.parent, route.path);
}

// "/player/:type/:id" and "/player/:kind/:id" claim the same locations.
QString claimKey(const QString &pattern)
{
    QStringList segments = pattern.split(QLatin1Char('/'));
    // Only the parameter names are dropped: both patterns above become "/player/:/:", while
    // "/player/live/:id" becomes "/player/live/:" and stays a claim of its own.
    for (QString &segment : segments) {
        if (segment.startsWith(QLatin1Char(':')))
            segment = QStringLiteral(":");
    }
    return segments.join(QLatin1Char('/'));
}

// Converts one route and leaves its children empty for the caller to fill.
fw::RouteDef routeDef(const FeatureRoute &route, fw::ProviderContainer *cells)
{
    fw::RouteDef def;
    def.path = route.path;
    def.keepsShellBelow = route.keepsShellBelow;
    if (route.state == FeatureRoute::Page::built) {
        def.page = modulePage(route.page);
        // Without arguments of its own, or without cells, a built route keeps what RouteDef starts
        // with. The lambda holds the bare pointer, so the container must outlive the table and the
        // router made from it.
        if (route.arguments && cells) {
            def.arguments = [arguments = route.arguments, cells](const fw::RouteMatch &match) { return arguments(match, *cells); };
        }
        return def;
    }
    def.page = appPage("PlaceholderPage.qml");
    def.arguments = [titleKey = route.titleKey](const fw::RouteMatch &match) {
        QVariantMap args = fw::defaultRouteArguments(match);
        // Inserted after the defaults, so these two win over route parameters of the same name.
        args.insert(QStringLiteral("titleKey"), titleKey);
        args.insert(QStringLiteral("location"), match.location.toString());
        return args;
    };
    return def;
}

// The routes below the one with that full pattern, with their own children.
QList<fw::RouteDef> childrenOf(const QString &parent, const std::vector<const FeatureRoute *> &routes, fw::ProviderContainer *cells)
{
    QList<fw::RouteDef> out;
    for (const FeatureRoute *route : routes) {
        // A top-level route has an empty parent. Without the second test, a route with neither
        // parent nor path would take every top-level route as its child, itself included, and the
        // recursion would not end.
        if (route->parent != parent || parent.isEmpty())
            continue;
        fw::RouteDef def = routeDef(*route, cells);
        def.children = childrenOf(fullPattern(*route), routes, cells);
        out.append(def);
    }
    return out;
}

// The pointers lead into `features`, so they hold only while that vector lives unchanged.
std::vector<const FeatureRoute *> allRoutes(const std::vector<FeatureRegistration> &features)
{
    std::vector<const FeatureRoute *> out;
    for (const FeatureRegistration &feature : features) {
        for (const FeatureRoute &route : feature.routes)
            out.push_back(&route);
    }
    return out;
}

} // namespace

QStringList routeTableProblems(const std::vector<FeatureRegistration> &features)
{
    QStringList problems;
    QHash<QString, QString> claimedBy;
    QHash<QString, QString> patterns;
    std::map<int, QString> branches;
    for (const FeatureRegistration &feature : features) {
        for (const FeatureRoute &route : feature.routes) {
            const QString pattern = fullPattern(route);
            const QString where = feature.name + QStringLiteral(": route ") + pattern;
            const QString key = claimKey(pattern);
            // The first family to claim a key stays in the map, so a third claimant is reported
            // against the first, not the second.
            if (claimedBy.contains(key))
                problems.append(where + QStringLiteral(" is also claimed by ") + claimedBy.value(key));
            else
                claimedBy.insert(key, feature.name);
            // Kept by exact text, unlike the claims: a child whose parent is written with another
            // parameter name does not find it here, nor when the table is built.
            patterns.insert(pattern, feature.name);
            // An empty page counts as not existing: a problem for a built route, none for a
            // planned one.
            const bool exists = pageExists(route.page);
            if (route.state == FeatureRoute::Page::built && !exists)
                problems.append(where + QStringLiteral(" names page \"") + route.page + QStringLiteral("\", which is not in the resources"));
            if (route.state == FeatureRoute::Page::planned && exists)
                problems.append(where + QStringLiteral(" is declared planned, but its page \"") + route.page + QStringLiteral("\" exists"));
            if (route.branch >= 0) {
                if (!route.parent.isEmpty())
                    problems.append(where + QStringLiteral(" is a shell branch and a child at once"));
                if (branches.count(route.branch))
                    problems.append(where + QStringLiteral(" takes shell branch %1 of ").arg(route.branch) + branches[route.branch]);
                branches[route.branch] = pattern;
            }
        }
        for (const FeatureOverlay &overlay : feature.overlays) {
            if (!pageExists(overlay.component))
                problems.append(feature.name + QStringLiteral(": overlay \"") + overlay.component + QStringLiteral("\" is not in the resources"));
        }
    }
    // Needs a pass of its own, after all patterns are known, since a parent may be declared by a
    // later family than its child.
    for (const FeatureRoute *route : allRoutes(features)) {
        if (!route->parent.isEmpty() && !patterns.contains(route->parent))
            problems.append(QStringLiteral("route ") + fullPattern(*route) + QStringLiteral(" hangs below ") + route->parent
                            + QStringLiteral(", which no feature declares"));
    }
    // The map gives the indices in rising order, and the count goes on after a mismatch. With
    // branches 0, 1, 3 and 4, branch 3 is met where 2 is expected and 4 where 3 is, so both are
    // reported.
    int expected = 0;
    for (const auto &[index, pattern] : branches) {
        if (index != expected++)
            problems.append(QStringLiteral("shell branch %1 (").arg(index) + pattern + QStringLiteral(") leaves a gap before it"));
    }
    return problems;
}

fw::RouteTable appRouteTable(const std::vector<FeatureRegistration> &features, fw::ProviderContainer *cells)
{
    fw::RouteTable table;
    const auto routes = allRoutes(features);
    std::map<int, fw::RouteDef> branches;
    for (const FeatureRoute *route : routes) {
        // Routes with a parent enter the table only through childrenOf, which also means that
        // their branch number is not looked at.
        if (!route->parent.isEmpty())
            continue;
        fw::RouteDef def = routeDef(*route, cells);
        def.children = childrenOf(fullPattern(*route), routes, cells);
        // Collected by number first, so the shell's order follows the branch numbers and not the
        // order of registration. Of two routes with one number, the later replaces the earlier.
        if (route->branch >= 0)
            branches[route->branch] = def;
        else
            table.routes.append(def);
    }
    for (const auto &[index, def] : branches)
        table.shell.branches.append(def);
    table.shell.frame = appPage("AppShell.qml");
    table.errorPage = appPage("RouteNotFoundPage.qml");
    return table;
}

fw::Router *createAppRouter(fw::RouteTable table, const AppRouterInputs &inputs, QObject *parent)
{
    auto *router = new fw::Router(std::move(table), parent);
    router->setRedirect([inputs](const fw::Location &target, const QVariant &extra) {
        // Recorded before the redirect decides, so this is the path asked for, even when the user
        // is sent elsewhere.
        setLastRoute(target.path());
        // An input left unset counts as false, the same as no session or no confirmed profile.
        const RedirectState state{inputs.hasSession && inputs.hasSession(), inputs.profileConfirmed && inputs.profileConfirmed()};
        return appRedirect(target, extra, state);
    });
    // The first location is set last, when the redirect is already in place.
    const bool signedIn = inputs.hasSession && inputs.hasSession();
    router->go(signedIn ? approutes::profilePicker : approutes::signIn);
    return router;
}

fw::Router *createRouter(std::shared_ptr<LocalStorage> storage, std::shared_ptr<ProfileSessionNotifier> gate,
                         fw::ProviderContainer &cells, QObject *parent)
{
    // the route-table test fails on these; a build that skipped it still says so once
    for (const QString &problem : routeTableProblems(appFeatures()))
        qWarning().noquote() << "[ROUTER]" << problem;
    AppRouterInputs inputs;
    // The lambdas share ownership, so storage and gate live at least as long as the redirect that
    // asks them.
    inputs.hasSession = [storage] { return storage->hasBackendSession(); };
    inputs.profileConfirmed = [gate] { return gate->confirmed(); };
    fw::Router *router = createAppRouter(appRouteTable(appFeatures(), &cells), inputs, parent);
    QObject::connect(gate.get(), &ProfileSessionNotifier::changed, router, &fw::Router::refresh);
    // This listener is not tied to the router's life as the connection above is. The QPointer
    // keeps a late call harmless, and the removal on destruction keeps listeners of past routers
    // from piling up.
    const auto listener = backendSessionRevoked().addListener([router = QPointer<fw::Router>(router)] {
        if (router)
            router->refresh();
    });
    QObject::connect(router, &QObject::destroyed, [listener] { backendSessionRevoked().removeListener(listener); });
    return router;
}

} // namespace tavoro
