import QtQuick
import TavoroTV.L10n
import TavoroTV.Sports

// The Formula 1 hub: the sessions of the grand prix weekend, the championship's table.
SportsHubPage {
    objectName: "formula1Screen"
    sportIcon: "sports_motorsports"
    sport: "formula1"
    sportTitle: L10n.tr("formula1")
    vm: Formula1HubViewModel {}
}
