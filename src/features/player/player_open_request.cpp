/*
 * Turns the text arguments of a player route into a checked request or a refusal with its reason.
 * The checks run in the order type, id, extension, catch-up window, and the first to fail decides
 * the message.
 */
#include "player_open_request.h"

#include "player_state.h"

namespace tavoro {

namespace {
constexpr int kMaxExtensionLength = 8;
} // namespace

bool isPlayableExtension(const QString &extension)
{
    if (extension.isEmpty() || extension.size() > kMaxExtensionLength)
        return false;
    // isLetter() alone would also accept letters such as é, hence the bound of 128. "m3u8" passes,
    // "a/b" does not.
    for (const QChar c : extension)
        if (!(c.isDigit() || (c.unicode() < 128 && c.isLetter())))
            return false;
    return true;
}

std::variant<PlayerOpenRequest, PlayerOpenRefusal> decodePlayerOpenRequest(const PlayerRouteArguments &route)
{
    const QString &type = route.type;
    if (type != playertype::live && type != playertype::movie && type != playertype::series && type != playertype::catchup)
        return PlayerOpenRefusal{QStringLiteral("Unknown stream type: ") + type};
    bool ok = false;
    // ok turns false for empty text, stray characters and numbers too large for 64 bits. " 42 "
    // gives 42, 0 passes and -1 is refused.
    const qint64 id = route.id.trimmed().toLongLong(&ok);
    if (!ok || id < 0)
        return PlayerOpenRefusal{QStringLiteral("Invalid stream id")};
    const QString extension = route.extension.trimmed();
    // a catch-up programme picks its own container; its route carries none
    if (type != playertype::catchup && !isPlayableExtension(extension))
        return PlayerOpenRefusal{QStringLiteral("Invalid stream extension")};
    if (type == playertype::catchup
        && (!route.catchupStart || !route.catchupStop || !route.catchupStart->isValid() || !route.catchupStop->isValid()))
        return PlayerOpenRefusal{QStringLiteral("Missing catch-up window")};
    return PlayerOpenRequest{type, id, extension};
}

} // namespace tavoro
