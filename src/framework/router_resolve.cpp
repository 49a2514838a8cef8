// Matching a location against the route table: the chain of pages from the outermost parent to
// the matched route, and page keys kept for entries that stay.
#include "router.h"
#include "router_resolution.h"

#include <QSet>

namespace tavoro::fw {

// Fills one map in two passes, query first, so the order decides who wins. For the pattern
// /player/:id at /player/7?id=9&x=1&x=2 the first pass gives id=9 and x=1, and the second
// overwrites id with 7.
QVariantMap defaultRouteArguments(const RouteMatch &match)
{
    QVariantMap out;
    for (const auto &[name, value] : match.location.queryItems()) {
        if (!out.contains(name))
            out.insert(name, value);
    }
    // Path values win over query values of the same name.
    for (auto it = match.params.cbegin(); it != match.params.cend(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

// Follows redirects until one settles, then tries the full-screen routes before the shell
// branches. On success the chain is filled, and branch is set only when a shell branch matched;
// otherwise error holds the reason and the chain is left unset.
Router::Resolution Router::resolve(const Location &target, const QVariant &extra) const
{
    Resolution result;
    result.location = target;
    result.extra = extra;
    if (m_redirect) {
        // Locations are compared as full text, query included, so the same path with another query
        // is not a loop. The trail holds bare paths and only feeds the messages.
        QSet<QString> seen{target.toString()};
        QStringList trail{target.path()};
        for (int hops = 0;; ++hops) {
            const std::optional<Location> next = m_redirect(result.location, result.extra);
            // A redirect that answers with the location it was given counts as settled, the same
            // as nullopt.
            if (!next || *next == result.location)
                break;
            trail.append(next->path());
            if (seen.contains(next->toString())) {
                result.error = QStringLiteral("redirect loop: ") + trail.join(QStringLiteral(" -> "));
                return result;
            }
            // With a limit of 2, the first two redirects pass (1 and 2 are not above 2) and a
            // third ends in this error. The loop test comes first, so a loop found on that hop is
            // reported as a loop.
            if (hops + 1 > m_redirectLimit) {
                result.error = QStringLiteral("too many redirects: ") + trail.join(QStringLiteral(" -> "));
                return result;
            }
            seen.insert(next->toString());
            result.location = *next;
        }
    }

    QList<RouterEntry> chain;
    if (matchRoutes(m_table.routes, QString(), result.location, 0, chain, result.extra)) {
        result.chain = chain;
        // A top-level pattern is the route's own path, unjoined, so the first entry of the chain
        // leads back to its root route even when a child matched.
        for (const RouteDef &route : m_table.routes) {
            if (route.path == chain.first().pattern)
                result.keepsShellBelow = route.keepsShellBelow;
        }
        return result;
    }
    for (int branch = 0; branch < m_table.shell.branches.size(); ++branch) {
        chain.clear();
        // Branches are tried one at a time so that the index of the matching one is known.
        if (matchRoutes({m_table.shell.branches[branch]}, QString(), result.location, 0, chain, result.extra)) {
            result.chain = chain;
            result.branch = branch;
            return result;
        }
    }
    result.error = QStringLiteral("no route for ") + result.location.path();
    return result;
}

// Searches in the same order as resolve() but runs no redirect. For a branch match the shell's
// frame comes first, then the pages from the outermost in; without a match the list is empty.
QList<QUrl> Router::pageSourcesOf(const Location &location) const
{
    QList<RouterEntry> chain;
    QList<QUrl> sources;
    if (!matchRoutes(m_table.routes, QString(), location, 0, chain, {})) {
        for (const RouteDef &branch : m_table.shell.branches) {
            chain.clear();
            if (matchRoutes({branch}, QString(), location, 0, chain, {})) {
                sources.append(m_table.shell.frame);
                break;
            }
        }
    }
    for (const RouterEntry &entry : chain)
        sources.append(entry.source);
    return sources;
}

// Depth-first search in table order. On success the chain has gained the parents and then the
// matched route; on failure it is as the caller passed it. For /movies with the child series/:key,
// the location /movies/series/5 adds an entry for /movies, then one for /movies/series/:key.
bool Router::matchRoutes(const QList<RouteDef> &routes, const QString &parentPattern, const Location &location,
                         int depth, QList<RouterEntry> &chain, const QVariant &extra) const
{
    const QStringList &segments = location.segments();
    for (const RouteDef &route : routes) {
        const QString full = parentPattern.isEmpty() ? route.path : RoutePattern::join(parentPattern, route.path);
        const RoutePattern pattern(full);
        // A pattern as long as the location must match it whole; its children are not tried.
        if (pattern.segmentCount() == segments.size()) {
            if (const auto params = pattern.match(location)) {
                chain.append(makeEntry(route, full, location, *params, extra));
                return true;
            }
            continue;
        }
        if (route.children.isEmpty() || pattern.segmentCount() > segments.size())
            continue;
        // The pattern is shorter than the location here, so it can only be a parent of the target.
        // Its entry gets an empty extra value, as that belongs to the matched route alone.
        const auto params = pattern.matchPrefix(segments, 0);
        if (!params)
            continue;
        // A parent page shows its own part of the path, without the child's query.
        chain.append(makeEntry(route, full, pattern.build(*params), *params, QVariant()));
        if (matchRoutes(route.children, full, location, depth + 1, chain, extra))
            return true;
        // No child fitted, so the parent's entry is taken back before the next sibling is tried.
        chain.removeLast();
    }
    return false;
}

// The key stays 0 here; reuseKeys() hands out the real one. A route's own arguments function
// replaces the default mapping entirely.
RouterEntry Router::makeEntry(const RouteDef &route, const QString &pattern, const Location &location,
                              const QHash<QString, QString> &params, const QVariant &extra) const
{
    RouteMatch match{location, pattern, params, extra};
    RouterEntry entry;
    entry.kind = RouterEntry::Kind::Page;
    entry.source = route.page;
    entry.properties = route.arguments ? route.arguments(match) : defaultRouteArguments(match);
    entry.location = location;
    entry.extra = extra;
    entry.pattern = pattern;
    return entry;
}

// Keys carry over along the common start of both stacks. Query, properties and extra are not
// compared, so a changed query keeps the page. With /movies (key 1) and /movies/5 (key 2) as
// current, going to /movies/6 under the same pattern gives key 1 and a new key.
QList<RouterEntry> Router::reuseKeys(const QList<RouterEntry> &current, QList<RouterEntry> fresh)
{
    qsizetype i = 0;
    for (; i < fresh.size() && i < current.size(); ++i) {
        const RouterEntry &old = current[i];
        if (old.kind != fresh[i].kind || old.pattern != fresh[i].pattern
            || old.location.path() != fresh[i].location.path())
            break;
        fresh[i].key = old.key;
    }
    // After the first difference every later entry gets a new key, even one that equals its old
    // counterpart, since the page below it has changed.
    for (; i < fresh.size(); ++i)
        fresh[i].key = m_nextKey++;
    return fresh;
}

} // namespace tavoro::fw
