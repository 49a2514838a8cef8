import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Sports

// The standings laid over a live sports match in the player: the competition's table on a dark
// panel at the right edge, sliding in from 24 px over 200 ms. In the compact chrome it carries a
// close row, and a tap beside it closes it. The player sets the competition and the placement.
Item {
    id: root
    // "nba", "tennis", "formula1", "cricket:<league>" or a football competition code
    property string competition
    property bool compact: false
    // the card's width and the free area's margins, from the player's chrome
    property real cardWidth: 548
    property real topInset: 64
    property real sideInset: 32
    property real bottomReserve: 162
    signal closeRequested()

    objectName: "playerStandings"
    LayoutMirroring.enabled: L10n.mirrored
    LayoutMirroring.childrenInherit: true

    PlayerStandingsViewModel {
        id: standings
        competition: root.competition
    }

    // compact chrome: a tap beside the card closes it
    MouseArea {
        anchors.fill: parent
        visible: root.compact
        onClicked: root.closeRequested()
    }

    Rectangle {
        id: card
        objectName: "playerStandingsCard"
        readonly property real area: root.height - root.topInset - root.bottomReserve
        width: root.cardWidth
        height: Math.min(area, content.implicitHeight + 28 + (closeRow.visible ? closeRow.height + 10 : 0))
        // the right edge, the left one when mirrored (anchors follow the mirroring)
        anchors.right: parent.right
        anchors.rightMargin: root.sideInset
        y: root.topInset + Math.max(0, (area - height) / 2)
        radius: Theme.borderRadiusLg
        color: Theme.scrim(0.84)
        border.color: Theme.mediaOverlay(0.08)
        clip: true
        opacity: 0
        transform: Translate { id: slide; x: L10n.mirrored ? -24 : 24 }
        Component.onCompleted: entrance.start()
        ParallelAnimation {
            id: entrance
            NumberAnimation { target: card; property: "opacity"; to: 1; duration: Theme.durationBase; easing.type: Easing.OutCubic }
            NumberAnimation { target: slide; property: "x"; to: 0; duration: Theme.durationBase; easing.type: Easing.OutCubic }
        }

        // the card takes its own taps
        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; onWheel: function(wheel) { wheel.accepted = false } }

        Item {
            id: closeRow
            visible: root.compact
            x: 0
            y: 10
            width: parent.width
            height: visible ? 32 : 0
            Rectangle {
                objectName: "playerStandingsClose"
                anchors.right: parent.right
                anchors.rightMargin: 10
                width: 32
                height: 32
                radius: Theme.borderRadiusSm
                color: closeMouse.containsMouse ? Theme.mediaOverlay(0.16) : Theme.mediaOverlay(0.08)
                Accessible.role: Accessible.Button
                Accessible.name: L10n.tr("closeAction")
                MaterialIcon { anchors.centerIn: parent; name: "close"; size: 18; color: Theme.mediaTitle }
                MouseArea { id: closeMouse; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: root.closeRequested() }
            }
        }

        Flickable {
            id: flick
            objectName: "playerStandingsList"
            x: 14
            y: closeRow.visible ? closeRow.y + closeRow.height + 4 : 14
            width: parent.width - 28
            height: parent.height - y - 14
            contentHeight: content.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Column {
                id: content
                width: flick.width
                // a football competition: the column with the clubs on air
                SportsStandingsColumn {
                    id: football
                    visible: standings.football.groups !== undefined
                    width: parent.width
                    standings: visible ? standings.football : ({})
                    textColor: Theme.mediaTitle
                    dimColor: Theme.mediaOverlay(0.6)
                }
                SportsTable {
                    visible: !formula1.visible && !football.visible
                    width: parent.width
                    table: visible ? standings.table : ({})
                    // the dark panel keeps light text in either appearance
                    textColor: Theme.mediaTitle
                    mutedColor: Theme.mediaOverlay(0.7)
                    dimColor: Theme.mediaOverlay(0.5)
                }
                Formula1StandingsView {
                    id: formula1
                    visible: standings.formula1.drivers !== undefined
                    width: parent.width
                    standings: visible ? standings.formula1 : ({})
                    textColor: Theme.mediaTitle
                    secondaryColor: Theme.mediaOverlay(0.7)
                    mutedColor: Theme.mediaOverlay(0.6)
                    badgeNeutral: Theme.mediaOverlay(0.1)
                }
            }
        }
    }
}
