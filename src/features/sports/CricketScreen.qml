import QtQuick
import TavoroTV.L10n
import TavoroTV.Sports

// The cricket hub: matches by league and day, the league's table with net run rate.
SportsHubPage {
    objectName: "cricketScreen"
    sportIcon: "sports_cricket"
    sport: "cricket"
    sportTitle: L10n.tr("cricket")
    vm: CricketHubViewModel {}
}
