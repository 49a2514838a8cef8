// The league screens' tables (conference standings, the ATP ranking, UFC fight cards) and the
// short note under each side of a featured match: a record, a ranking or a fighter's record. Pure.
#pragma once

#include "sports_hub.h"
#include "sports_standings.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace tavoro {

class AppLocalizations;

// localeName sets the percentage format ("en" 0.654 -> "65%").
SportsHubTable nbaHubTable(const QSet<QString> &followedTeams, const AppLocalizations &messages, const QString &localeName,
                           const NbaStandings &standings);
SportsHubTable nflHubTable(const QSet<QString> &followedTeams, const AppLocalizations &messages, const QString &localeName,
                           const NflStandings &standings);
SportsHubTable nhlHubTable(const QSet<QString> &followedTeams, const AppLocalizations &messages, const NhlStandings &standings);
SportsHubTable tennisHubTable(const QSet<QString> &followedTeams, const AppLocalizations &messages,
                              const QList<TennisRankingRow> &rankings);
SportsHubTable ufcHubTable(const QList<UfcEvent> &cards, const QSet<QString> &followedTeams, const AppLocalizations &messages);

// "52-30"
std::optional<QString> nbaHubNote(const std::optional<NbaStandings> &standings, const QString &name);
// "10-6", or "10-6-1" with ties
std::optional<QString> nflHubNote(const std::optional<NflStandings> &standings, const QString &name);
// "40-30-12": wins, losses, overtime losses
std::optional<QString> nhlHubNote(const std::optional<NhlStandings> &standings, const QString &name);
std::optional<QString> tennisHubNote(const AppLocalizations &messages, const QList<TennisRankingRow> &rankings, const QString &name);
std::optional<QString> ufcHubNote(const QList<UfcEvent> &cards, const QString &name);

// "-" at 0 or below, "3" without a fraction, else one decimal ("2.5").
QString leagueGamesBehind(double gamesBehind);
// A fraction as the locale writes a percentage.
QString leaguePercent(double fraction, const QString &localeName);
bool ufcIsFighter(const UfcFighter &fighter, const QString &name);

} // namespace tavoro
