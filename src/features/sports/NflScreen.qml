import QtQuick
import TavoroTV.L10n
import TavoroTV.Sports

// The NFL hub: the league's games by day, its replays and its table.
SportsHubPage {
    objectName: "nflScreen"
    sportIcon: "sports_football"
    sport: "nfl"
    sportTitle: L10n.tr("nfl")
    vm: LeagueHubViewModel { sport: "nfl" }
}
