// Play requests from the account's other devices: a location the app may open only when it is a
// player location of a known kind, and whose typed player arguments then hold what the page and
// its view model rely on.

#include "framework/router_location.h"
#include "fuzz_support.h"
#include "shared/router/app_routes.h"
#include "shared/router/app_redirect.h"
#include "shared/router/player_route_arguments.h"

using namespace tavoro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = fuzz::text(data, size);
    if (!isAcceptedRemotePlayLocation(text))
        return 0;
    static const fw::RoutePattern player{QString(approutes::player)};
    fw::RouteMatch match;
    match.location = fw::Location::parse(text);
    match.pattern = player.text();
    const auto params = player.match(match.location);
    fuzz::check(params.has_value(), "an accepted location is a player location");
    match.params = *params;
    const PlayerRouteArguments route = playerRouteArguments(match, QStringLiteral("ts"));
    static const QStringList kinds{QStringLiteral("live"), QStringLiteral("movie"), QStringLiteral("series"), QStringLiteral("catchup")};
    fuzz::check(kinds.contains(route.type), "the kind is a known one");
    bool numeric = false;
    route.id.toLongLong(&numeric);
    fuzz::check(numeric, "the id is a number");
    fuzz::check(!route.extension.isEmpty(), "an extension is always chosen");
    fuzz::check(!route.offline, "a location alone never plays a local file");
    fuzz::check(route.liveLocation.isEmpty() || isAcceptedRemotePlayLocation(route.liveLocation), "the way back is a player location");
    fuzz::check(route.toPageProperties().value(QStringLiteral("route")).value<PlayerRouteArguments>() == route,
                "the page gets the arguments as they were parsed");
    return 0;
}
