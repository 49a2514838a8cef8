// The route table the router is built from: routes that map a path pattern to a QML page, the
// navigation shell with its branches, and the redirect that runs on every navigation.
#pragma once

#include "router_location.h"

#include <QHash>
#include <QList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace tavoro::fw {

// What a route matched: the location, the route's full pattern, its decoded path values and the
// caller's extra value (any QVariant handed to go/push; it never appears in the location text).
struct RouteMatch {
    Location location;
    QString pattern;
    QHash<QString, QString> params;
    QVariant extra;
};

// Turns a match into the page's properties. Properties the page does not declare are dropped.
using RouteArguments = std::function<QVariantMap(const RouteMatch &)>;

struct RouteDef {
    // Absolute ("/player/:type/:id") for top-level and branch routes, relative ("series/:key")
    // for children. Going to a child location stacks the parent pages below it.
    QString path;
    QUrl page;
    // Empty: every path value and query value is handed over under its own name.
    RouteArguments arguments;
    QList<RouteDef> children;
    // A full-screen route that go() lays over the shell when the shell is in the root stack, as
    // push() does, instead of ending it: leaving finds the shell and its branches as they were.
    bool keepsShellBelow = false;
};

// The navigation shell: a frame page (it gets the router and shows the branch container) and
// one root route per branch in index order. Each branch keeps its own stack; a branch's pages
// are built on its first visit.
struct ShellDef {
    QUrl frame;
    QList<RouteDef> branches;
};

struct RouteTable {
    QList<RouteDef> routes; // full-screen routes, outside the shell
    ShellDef shell;         // no branches: no shell
    QUrl errorPage;         // empty: the framework's RouterErrorPage
};

// Runs before every navigation with the target location and extra value; returns another
// location to go to instead, or nullopt to let the navigation through.
using Redirect = std::function<std::optional<Location>(const Location &target, const QVariant &extra)>;

// The default page properties of a match: path values, then query values (first of each name).
QVariantMap defaultRouteArguments(const RouteMatch &match);

} // namespace tavoro::fw
