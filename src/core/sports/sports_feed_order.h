// The order in which the feed picker lists a match's feeds (channels whose guide shows the match
// first), and the feeds of a finished match that catch-up still reaches.
#pragma once

#include "broadcaster_feed.h"
#include "core/models/short_epg_listing.h"

#include <QDateTime>
#include <QHash>
#include <QList>

#include <optional>

namespace tavoro {

// Ranks by the primary channel's evidence: its guide slot at kick-off + 10 min (or now, when
// later) naming a team (4) or the competition (3); without a slot, its current programme naming
// a team (2) or the competition (1). Equal ranks keep their order; no evidence keeps the list.
QList<BroadcasterFeed> orderFeedsForPicker(const QList<BroadcasterFeed> &feeds, const QString &away, const QString &competition,
                                           const QString &home, const QHash<qint64, QList<ShortEpgListing>> &guides = {},
                                           const std::optional<QDateTime> &kickoff = std::nullopt,
                                           const QDateTime &now = QDateTime::currentDateTimeUtc());

// Only channels with catch-up whose archive (when its length is known) still reaches the kick-off.
QList<BroadcasterFeed> replayableFeeds(const QList<BroadcasterFeed> &feeds, const QDateTime &kickoff,
                                       const QDateTime &now = QDateTime::currentDateTimeUtc());

} // namespace tavoro
