import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// The small red on-air marker of a sports card: a dot and "LIVE"; smaller in the compact sizes.
Row {
    id: badge
    property bool compact: false

    spacing: compact ? 4 : 5
    Accessible.role: Accessible.StaticText
    Accessible.name: L10n.tr("sportsOnAir")

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: badge.compact ? 5 : 6
        height: width
        radius: width / 2
        color: Theme.sportsOnAir
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: L10n.tr("sportsOnAir").toUpperCase()
        color: Theme.sportsOnAirText
        font.family: Theme.fontFamily
        font.weight: Font.Bold
        font.letterSpacing: 0.5
        font.pixelSize: badge.compact ? Theme.fontSizeMicroPlus * 8.5 / 9.5 : Theme.fontSizeMicroPlus
        Accessible.ignored: true
    }
}
