// A fixture joined with the channels that carry it: its feeds (the broadcasters' channels and,
// on request, event channels naming both teams) and its alternates (channels named after its
// competition). Also the clean-ups of those lists: event channels dated before yesterday, and a
// brand's event channels for other matches.
#pragma once

#include "broadcaster_feed.h"
#include "sports_payloads.h"

#include <QDateTime>
#include <QHash>
#include <QList>

#include <optional>

namespace tavoro {

// unread: no guide applied, or it promoted the match without confirming a channel; read: the guide
// settled the match and confirmed none; announced: it confirmed at least one channel.
enum class SportsMatchGuide { unread, read, announced };

struct SportsMatch {
    SportsFixture fixture;
    QList<BroadcasterFeed> feeds;      // no two with the same first stream
    QList<BroadcasterFeed> alternates; // none of their channels is in feeds
    SportsMatchGuide guide{SportsMatchGuide::unread};

    const QList<BroadcasterFeed> &offered() const { return feeds.isEmpty() ? alternates : feeds; }
    QList<BroadcasterFeed> alsoOffered() const { return feeds.isEmpty() ? QList<BroadcasterFeed>{} : alternates; }
};

// "brand|scope", the scope empty when absent.
QString sportsBrandFeedKey(const QString &brand, const std::optional<QString> &scope);

// The feeds found for one day's fixtures, by brand feed key, competition name and fixture id.
struct SportsFeeds {
    QHash<QString, QList<BroadcasterFeed>> byBrand;
    QHash<QString, QList<BroadcasterFeed>> byCompetition;
    QHash<QString, QList<BroadcasterFeed>> byFixture;
};

// The matches of fixtures with their feeds, by kick-off. keepUnserved keeps fixtures that name a
// broadcaster but have no channel, as long as some fixture has one.
QList<SportsMatch> sportsMatchesFromFeeds(const QList<SportsFixture> &fixtures, const SportsFeeds &feeds, const QDateTime &now,
                                          bool keepUnserved, bool matchEventFeeds);

QList<BroadcasterFeed> narrowEventFeeds(const SportsFixture &fixture, const QList<BroadcasterFeed> &feeds);
QList<BroadcasterFeed> dropStaleEventFeeds(const QList<BroadcasterFeed> &feeds, const QDateTime &now);

// The date a channel title carries ("2025-03-14", "14 Mar", "März 14", "14 janvier"), in the
// given year, midnight UTC. A month must be a real month spelling in one of the app's
// languages, and a number next to a colon is a clock time, never a day.
std::optional<QDateTime> sportsTitleDate(const QString &title, int year);

} // namespace tavoro
