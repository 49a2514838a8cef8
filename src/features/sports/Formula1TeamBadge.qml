import QtQuick
import TavoroTV.Shared
import TavoroTV.Sports

// A Formula 1 team's square badge: the team's mark on its dark colour; the first letter of the
// name on the neutral overlay for a team we do not know, and in place of a mark that cannot be
// drawn, so a badge is never an empty square.
Rectangle {
    id: badge
    property string team
    property real size: 32
    // the player's dark panel gives its own
    property color neutralColor: Theme.monoOverlay(0.1)
    property color letterColor: Theme.textMuted
    readonly property var look: SportsMarks.teamBadge(team)
    readonly property bool markShown: mark.status === Image.Ready

    objectName: "formula1TeamBadge"
    width: size
    height: size
    radius: size * 0.26
    color: look.known ? look.darkColour : neutralColor
    Accessible.ignored: true

    Image {
        id: mark
        anchors.fill: parent
        anchors.margins: badge.size * 0.12
        visible: badge.markShown
        source: badge.look.logo
        fillMode: Image.PreserveAspectFit
        sourceSize.width: Math.ceil(badge.size * 2)
        sourceSize.height: Math.ceil(badge.size * 2)
        asynchronous: true
        smooth: true
        mipmap: true
    }
    Text {
        anchors.centerIn: parent
        visible: !badge.markShown
        text: badge.look.letter
        color: badge.look.known ? Theme.mediaTitle : badge.letterColor
        font.family: Theme.fontFamily
        font.pixelSize: badge.size * 0.45
        font.weight: Font.Bold
    }
}
