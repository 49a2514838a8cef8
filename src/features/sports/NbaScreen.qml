import QtQuick
import TavoroTV.L10n
import TavoroTV.Sports

// The NBA hub: the league's games by day, its replays and its table.
SportsHubPage {
    objectName: "nbaScreen"
    sportIcon: "sports_basketball"
    sport: "nba"
    sportTitle: L10n.tr("nba")
    vm: LeagueHubViewModel { sport: "nba" }
}
