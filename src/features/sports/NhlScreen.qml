import QtQuick
import TavoroTV.L10n
import TavoroTV.Sports

// The NHL hub: the league's games by day, its replays and its table.
SportsHubPage {
    objectName: "nhlScreen"
    sportIcon: "sports_hockey"
    sport: "nhl"
    sportTitle: L10n.tr("nhl")
    vm: LeagueHubViewModel { sport: "nhl" }
}
