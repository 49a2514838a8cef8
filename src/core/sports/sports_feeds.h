// Finding the feeds of a day's fixtures on a background worker of the catalogue gate (job
// "sports_feeds"): the live channels go out once per catalogue as four flat lists, the worker
// computes every broadcaster's, competition's and matchup's feeds with each channel's keys read
// once per job, and returns stream ids only; the main thread rebuilds the feeds from the
// catalogue's own channels. Results are remembered per catalogue (16 requests) and shared by
// callers that ask while a job runs. Caches are touched on the main thread only.
#pragma once

#include "sports_match.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavoro {

struct SportsBroadcasterKey {
    QString brand;
    std::optional<QString> scope;
};

struct SportsMatchup {
    QString id;
    QString home;
    QString away;
};

// What the worker knows of each channel, index by index, with the channels' normalised texts
// (computed once per catalogue on a worker; a job without them computes its own).
struct SportsChannelsPayload {
    QList<qint64> ids;
    QStringList names;
    QList<std::optional<QString>> categories;
    QList<std::optional<qint64>> archives;
    SportsChannelTexts texts;
};

struct SportsFeedsJob {
    QList<SportsBroadcasterKey> brands;
    bool strictBrands{false};
    SportsCategoryNames categoryNames;
    QStringList competitions;
    QList<SportsMatchup> matchups;
    SportsChannelsPayload channels;
};

struct SportsFeedRecord {
    QString brand;
    QString label;
    std::optional<int> number;
    QList<qint64> streamIds;
    bool operator==(const SportsFeedRecord &) const = default;
};

using SportsFeedRecords = QHash<QString, QList<SportsFeedRecord>>;

struct SportsFeedsResult {
    SportsFeedRecords brandFeeds;       // by brand feed key
    SportsFeedRecords competitionFeeds; // by competition name as sent
    SportsFeedRecords fixtureFeeds;     // by fixture id
};

// The worker's whole job; pure.
SportsFeedsResult computeSportsFeeds(const SportsFeedsJob &job);

SportsFeedRecord sportsFeedToRecord(const BroadcasterFeed &feed);
// Ids that are not in the catalogue are left out; feeds left empty are dropped.
QHash<QString, QList<BroadcasterFeed>> rebuildSportsFeeds(const SportsFeedRecords &records, const QHash<qint64, StreamItem> &byId);

// The feeds of the broadcasters, competitions and matchups over a catalogue's live channels.
QCoro::Task<SportsFeeds> resolveSportsFeedsInBackground(QList<SportsBroadcasterKey> brands, SportsCategoryNames categoryNames,
                                                        QList<StreamItem> channels, QStringList competitions,
                                                        QList<SportsMatchup> matchups, bool strict);

// Fixtures joined with the channels that carry them, ordered by kick-off.
QCoro::Task<QList<SportsMatch>> resolveSportsMatches(bool strict, SportsCategoryNames categoryNames, QList<StreamItem> channels,
                                                     QList<SportsFixture> fixtures, bool keepUnserved = false,
                                                     bool matchEventFeeds = false);

// The per-catalogue memory (tests and diagnostics).
namespace sportsfeeds {
// Jobs sent to the worker since the start.
int jobsStarted();
// Forgets every catalogue.
void forgetCatalogs();
} // namespace sportsfeeds

} // namespace tavoro
