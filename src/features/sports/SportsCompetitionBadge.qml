import QtQuick
import TavoroTV.Shared
import TavoroTV.Sports

// A competition as a square mark: the app's emblem in the page's ink when it has one, else a
// monogram of one to three letters ("Premier League" PL).
Item {
    id: badge
    property string name
    property real size: 32
    readonly property string asset: SportsMarks.emblemAsset(name)
    readonly property color ink: Theme.isLight ? Theme.sportsBadgeInkLight : Theme.sportsBadgeInkDark

    width: size
    height: size
    Accessible.name: name

    SportsInkImage {
        anchors.centerIn: parent
        visible: badge.asset.length > 0
        width: 0.88 * badge.size
        height: width
        source: badge.asset
        ink: badge.ink
    }
    Text {
        objectName: "competitionMonogram"
        anchors.centerIn: parent
        visible: badge.asset.length === 0
        text: SportsMarks.monogram(badge.name)
        color: badge.ink
        font.family: Theme.fontFamily
        font.pixelSize: 0.38 * badge.size
        font.weight: Font.Bold
        font.letterSpacing: 0.2
    }
}
