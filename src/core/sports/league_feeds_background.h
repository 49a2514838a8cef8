// The league games' feeds (NBA, NFL, NHL, tennis, UFC) off the interface thread: the whole live
// list goes to a worker of the catalogue gate (job "<league>_feeds"), which narrows it to the
// channels with a clock time or one of the league's words and runs the league's matcher. One
// computation per identical request and live list (at most 16 requests remembered per list, the
// oldest dropped first); a failed one is forgotten, so the next request computes again. The
// memory is touched on the main thread only.
#pragma once

#include "league_game_feeds.h"
#include "sports_interests.h"

#include <QHash>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavoro {

using LeagueFeedsByFixture = QHash<QString, LeagueGameFeeds>;

struct LeagueFeedsRequest {
    LeagueMatcherSpec spec;
    SportsCategoryNames categoryNames;
    // The playlist's live list, shared (not copied) with the worker, which only reads it.
    QList<StreamItem> channels;
    QList<SportsFixture> fixtures;
    std::optional<QString> language;
};

// The worker's whole job: narrowing, then the league's matcher. Pure.
LeagueFeedsByFixture computeLeagueFeeds(const LeagueFeedsRequest &request);

// The key of a request: the league's word, then its fixtures (the nine fields the matcher reads),
// language and category names; the channels are the list the key is kept for.
QString leagueFeedsRequestKey(const LeagueMatcherSpec &spec, const SportsCategoryNames &categoryNames,
                              const QList<SportsFixture> &fixtures, const std::optional<QString> &language);

// Runs computation at most once per key for this live list (the list's identity, not its
// contents); callers asking while it runs share it.
QCoro::Task<LeagueFeedsByFixture> sportsFeedsOncePerCatalog(const QList<StreamItem> &live, const QString &key,
                                                           std::function<QCoro::Task<LeagueFeedsByFixture>()> computation);

// The feeds of a league's fixtures over the live list; no fixtures give an empty map at once.
QCoro::Task<LeagueFeedsByFixture> resolveLeagueFeedsInBackground(LeagueMatcherSpec spec, SportsCategoryNames categoryNames,
                                                                 QList<StreamItem> live, QList<SportsFixture> fixtures,
                                                                 std::optional<QString> language);

namespace leaguefeeds {
// Computations started since the start (tests and diagnostics).
int computationsStarted();
// Forgets every live list.
void forgetCatalogs();
} // namespace leaguefeeds

} // namespace tavoro
