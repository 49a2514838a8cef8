// The player location a continue-watching card opens, from its history or recent-channel entry.
#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace tavoro {

// Entries may come from another device: the type must be a known kind ("movie" when absent) and
// the extension letters and digits only ("mp4" otherwise), and every value is percent-encoded.
// Nothing for an unknown type.
//   live:   "/player/live/<id>?title=<name>[&poster=<logo>]&pinSource=1"
//   others: "/player/<type>/<id>?ext=&title=&poster=&resume=<lastPositionMs>"
//           [+ "&seriesId=<id>&extFromHistory=1" for an episode of a known show]
std::optional<QString> continueWatchingPlayerLocation(const QVariantMap &entry);

} // namespace tavoro
