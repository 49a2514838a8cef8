// The drivers' and constructors' championships as the player's standings card draws them:
// each line with its team's badge and the team colour its background fades from.
#pragma once

#include "core/sports/sports_standings.h"

#include <QVariantMap>

namespace tavoro {

class AppLocalizations;

// {title, subtitle, drivers: {title, wins, points, lines}, constructors: {...}}; a line is
// {key, position, top (1 to 3), given, family, name, team, wins, points, colour}; colour is
// transparent for a team without identity.
QVariantMap formula1StandingsMap(const AppLocalizations &messages, const Formula1Standings &standings);

} // namespace tavoro
