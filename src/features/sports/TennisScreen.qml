import QtQuick
import TavoroTV.L10n
import TavoroTV.Sports

// The ATP tour hub: the league's games by day, its replays and its table.
SportsHubPage {
    objectName: "tennisScreen"
    sportIcon: "sports_tennis"
    sport: "tennis"
    sportTitle: L10n.tr("tennis")
    vm: LeagueHubViewModel { sport: "tennis" }
}
