// What the player route asks to open, read once from the route's arguments: the stream id as a
// number and an extension safe to put in a stream address. A malformed value is an explained
// failure of the start, never a second decode or an exception.
#pragma once

#include "shared/router/player_route_arguments.h"

#include <QString>

#include <optional>
#include <variant>

namespace tavoro {

struct PlayerOpenRequest {
    QString type;
    qint64 streamId{0};
    QString extension;
};

// The failure text of a route that cannot be opened (classified like an engine's failure).
struct PlayerOpenRefusal {
    QString message;
};

// Extensions are letters and digits only (ts, m3u8, mkv): anything else would change the
// address the extension is appended to.
bool isPlayableExtension(const QString &extension);

std::variant<PlayerOpenRequest, PlayerOpenRefusal> decodePlayerOpenRequest(const PlayerRouteArguments &route);

} // namespace tavoro
