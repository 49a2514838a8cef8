import QtQuick
import TavoroTV.L10n
import TavoroTV.Sports

// The football screen of the sports hub.
SportsHubPage {
    objectName: "sportsScreen"
    sportIcon: "sports_soccer"
    sport: "football"
    sportTitle: L10n.tr("football")
    vm: FootballHubViewModel {}
}
