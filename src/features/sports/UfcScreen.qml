import QtQuick
import TavoroTV.L10n
import TavoroTV.Sports

// The UFC hub: the league's games by day, its replays and its table.
SportsHubPage {
    objectName: "ufcScreen"
    sportIcon: "sports_martial_arts"
    sport: "ufc"
    sportTitle: L10n.tr("ufc")
    vm: LeagueHubViewModel { sport: "ufc" }
}
