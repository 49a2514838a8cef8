// What the cricket screen shows besides the matches: a league's table with its net run rate, a
// team's rank and points under a featured match, and why the screen is empty. Pure.
#pragma once

#include "sports_hub.h"
#include "sports_standings.h"

#include <QSet>
#include <QString>

#include <optional>

namespace tavoro {

class AppLocalizations;

enum class CricketEmptyReason { loading, unavailable, noMatch, playlistGap };

// Three decimals, "+" above zero: "+0.457", "-0.250", "0.000".
QString cricketNetRunRate(double rate);
SportsHubTable cricketHubTable(const QString &emblem, const QSet<QString> &followedTeams, const AppLocalizations &messages,
                               const std::optional<QString> &competitionLabel, const CricketStandings &standings);
// "#2 · 10 pts"
std::optional<QString> cricketHubNote(const AppLocalizations &messages, const std::optional<CricketStandings> &standings,
                                      const QString &team);
// answered: the backend replied (none while loading); matchesKnown: the channels were matched.
CricketEmptyReason cricketEmptyReason(std::optional<bool> answered, bool hasFixtures, bool matchesKnown);

} // namespace tavoro
