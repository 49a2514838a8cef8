// Router locations from outside (deep links, stored restore points): parsing never fails, and
// the canonical text of a location parses back to the same place.

#include "framework/router_location.h"
#include "fuzz_support.h"

using namespace tavoro;
using fw::Location;
using fw::RoutePattern;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The first text is read as a location, the second serves as a loose component and as a query
    // key.
    const auto parts = fuzz::texts(data, size, 2);
    const Location location = Location::parse(parts[0]);
    fuzz::check(Location::parse(location.toString()) == location, "the canonical text parses back");
    // The segments are handed over decoded, so a slash inside one must not become a separator on
    // the way back, or the two places would differ.
    fuzz::check(Location::fromSegments(location.segments(), location.queryItems()) == location,
                "the decoded segments build the same place");
    fuzz::check(Location::decodeComponent(Location::encodeComponent(parts[1])) == parts[1],
                "a component decodes to what was encoded");
    Location::decodeComponent(parts[1], true);
    location.withQuery(parts[1], parts[0]).withoutQuery(parts[1]);
    // Built on the first input and kept for all later ones.
    static const RoutePattern patterns[] = {RoutePattern(QStringLiteral("/player/:type/:id")),
                                            RoutePattern(QStringLiteral("/series/:key")),
                                            RoutePattern(QStringLiteral("/"))};
    for (const RoutePattern &pattern : patterns) {
        // A pattern yields values for the path only, so the query items of the location have to be
        // passed back in for the rebuilt place to be equal.
        if (const auto values = pattern.match(location))
            fuzz::check(pattern.build(*values, location.queryItems()) == location, "a matched location rebuilds");
        pattern.matchPrefix(location.segments(), 0);
    }
    return 0;
}
