// Which of the playlist's live channels carry each game of a league with an endpoint of its own
// (NBA, NFL, NHL, tennis, UFC): event channels naming both sides within a day of the game, the
// per-match broadcasters' channels, team channels ("US| Springfield Comets"), then as
// alternates the other broadcasters' channels and the league's own channels that name no game.
// A channel is used once per game, in the first list it falls into. Pure; runs on a worker.
#pragma once

#include "broadcaster_feed.h"
#include "sports_interests.h"
#include "sports_payloads.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavoro {

struct LeagueGameFeeds {
    QList<BroadcasterFeed> alternates;
    QList<BroadcasterFeed> feeds;
};

// What sets one league's matcher apart.
struct LeagueMatcherSpec {
    QString code;            // asked of the competition index: "NBA"
    QString word;            // "nba": carried channels, league labels, league feeds
    QString labelWord;       // a second word for league labels only (tennis), or empty
    QStringList rejecting;   // padded words that refuse an event or league channel
    bool folded{false};      // accents folded into the side words and channel names (tennis, UFC)
    bool teamChannels{true}; // NBA, NFL, NHL
};
// The spec of NBA, NFL, NHL, tennis or UFC; none for another sport.
std::optional<LeagueMatcherSpec> leagueMatcherSpec(SportKind sport);

// By fixture id; a fixture gets an entry only when one of its lists has a feed.
QHash<QString, LeagueGameFeeds> resolveLeagueGameFeeds(const LeagueMatcherSpec &spec, const SportsCategoryNames &categoryNames,
                                                       const QList<StreamItem> &channels, const QList<SportsFixture> &fixtures,
                                                       const std::optional<QString> &language);
// The league's words and its broadcasters' brand words: the channels worth sending to the worker
// are those with a clock time or whose lower-cased name holds one.
QStringList leagueSearchWords(const LeagueMatcherSpec &spec, const QList<SportsFixture> &fixtures);
QList<StreamItem> leagueSearchChannels(const LeagueMatcherSpec &spec, const QList<StreamItem> &channels,
                                       const QList<SportsFixture> &fixtures);
// "Arena+ Sport" -> "arena"
QString leagueBrandWord(const QString &brand);
// "Arena 3 | Comets v Hawks 19:30" -> "Arena 3"
QString leagueEventLabel(const QString &name);

} // namespace tavoro
