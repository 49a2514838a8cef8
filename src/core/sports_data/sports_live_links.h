// What the sports screens take of the live screens' cells, wired in by the app (the sports and
// live screen families do not use each other): a channel's short guide, loaded through the live
// family's one request queue, and the stream that holds a channel's catch-up archive. Also the
// feed guides: the short guides of a match's feeds kept loaded around its time, so that the feed
// picker can put the channels that show the match first without asking anything itself.
#pragma once

#include "core/models/short_epg_listing.h"
#include "core/models/stream_item.h"
#include "core/sports/broadcaster_feed.h"
#include "core/sports/sports_payloads.h"
#include "framework/cells.h"

#include <QDateTime>
#include <QHash>
#include <QList>

#include <optional>
#include <vector>

namespace tavoro {

// Without the live family: no guide.
extern const fw::FutureProviderFamily<QList<ShortEpgListing>, qint64> sportsShortGuideProvider;
// Without the live family: the channel itself when it has an archive.
extern const fw::FutureProviderFamily<std::optional<StreamItem>, qint64> sportsCatchupSourceProvider;

// Several feeds, from half an hour before kick-off until the match's end.
bool sportsFeedGuidesWanted(const SportsFixture &fixture, qsizetype feedCount, const QDateTime &now);
// Keeps the short guides of the feeds' first channels loaded while the subscriptions live.
std::vector<fw::Subscription> watchSportsFeedGuides(fw::ProviderContainer &cells, const SportsFixture &fixture,
                                                    const QList<BroadcasterFeed> &feeds, const QDateTime &now);
// The guides already loaded, by first channel; nothing is asked for.
QHash<qint64, QList<ShortEpgListing>> loadedSportsFeedGuides(fw::ProviderContainer &cells, const QList<BroadcasterFeed> &feeds);

} // namespace tavoro
