import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Sports

// The football table in the player's standings panel: every group with its rows, the clubs whose
// match is on air marked by a pulsing dot. Won, drawn and lost show from 320 wide; below 460 every
// size is 0.85 of its own. Nothing while the standings load, failed or are empty.
Column {
    id: column
    // PlayerStandingsViewModel.football
    property var standings: ({})
    property color textColor: Theme.text
    property color dimColor: Theme.textDim

    readonly property bool wide: width >= 320
    readonly property real s: width >= 460 ? 1 : 0.85
    readonly property var groups: standings.groups || []

    objectName: "sportsStandingsColumn"
    visible: groups.length > 0
    bottomPadding: 10

    component Cell: Text {
        property bool strong: false
        width: (strong ? 40 : 32) * column.s
        horizontalAlignment: Text.AlignRight
        color: strong ? column.textColor : column.dimColor
        font.family: Theme.fontFamily
        font.weight: strong ? Font.Bold : Font.Medium
        font.pixelSize: (strong ? Theme.fontSizeTitleSmall : Theme.fontSizeBodyLarge) * column.s
        maximumLineCount: 1
        clip: true
    }
    component HeaderCell: Text {
        property bool last: false
        width: (last ? 40 : 32) * column.s
        horizontalAlignment: Text.AlignRight
        color: column.dimColor
        font.family: Theme.fontFamily
        font.weight: Font.DemiBold
        font.pixelSize: Theme.fontSizeBodySmall * column.s
        maximumLineCount: 1
        clip: true
    }

    SportsTableTitle {
        width: column.width
        text: L10n.tr("sportsStandings")
        subtitle: column.standings.subtitle || ""
        sizeScale: column.s
        textColor: column.textColor
        dimColor: column.dimColor
    }
    Repeater {
        model: column.groups
        delegate: Column {
            id: group
            required property var modelData
            width: column.width
            Text {
                visible: group.modelData.title.length > 0
                topPadding: 12
                bottomPadding: 2
                text: group.modelData.title
                color: column.dimColor
                font.family: Theme.fontFamily
                font.weight: Font.DemiBold
                font.pixelSize: Theme.fontSizeBodyLarge
            }
            // the column titles
            Row {
                width: parent.width
                leftPadding: 6
                rightPadding: 6
                bottomPadding: 4
                Item { width: 28 * column.s; height: 1 }
                Item { width: parent.width - 12 - 28 * column.s - (column.wide ? 5 : 2) * 32 * column.s - 40 * column.s; height: 1 }
                HeaderCell { text: L10n.tr("sportsStandingsPlayed") }
                HeaderCell { visible: column.wide; text: L10n.tr("sportsStandingsWon") }
                HeaderCell { visible: column.wide; text: L10n.tr("sportsStandingsDrawn") }
                HeaderCell { visible: column.wide; text: L10n.tr("sportsStandingsLost") }
                HeaderCell { text: L10n.tr("sportsStandingsGoalDifference") }
                HeaderCell { last: true; text: L10n.tr("sportsStandingsPoints") }
            }
            Repeater {
                model: group.modelData.rows
                delegate: Row {
                    id: line
                    required property var modelData
                    objectName: "sportsStandingsLine-" + modelData.key
                    width: group.width
                    leftPadding: 6
                    rightPadding: 6
                    topPadding: 9
                    bottomPadding: 9
                    readonly property real nameWidth: width - 12 - 28 * column.s - (modelData.crest.length > 0 ? 34 * column.s : 0)
                                                      - (column.wide ? 5 : 2) * 32 * column.s - 40 * column.s
                    Text {
                        width: 28 * column.s
                        anchors.verticalCenter: parent.verticalCenter
                        text: line.modelData.position
                        color: column.dimColor
                        font.family: Theme.fontFamily
                        font.weight: Font.DemiBold
                        font.pixelSize: Theme.fontSizeBodyLarge * column.s
                        maximumLineCount: 1
                        clip: true
                        horizontalAlignment: Text.AlignLeft
                    }
                    SportsCrestImage {
                        visible: line.modelData.crest.length > 0
                        anchors.verticalCenter: parent.verticalCenter
                        url: line.modelData.crest
                        size: 26 * column.s
                    }
                    Item { visible: line.modelData.crest.length > 0; width: 8 * column.s; height: 1 }
                    Row {
                        width: line.nameWidth
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6
                        Text {
                            width: Math.min(implicitWidth, line.nameWidth - (dot.visible ? dot.width + 6 : 0))
                            anchors.verticalCenter: parent.verticalCenter
                            text: line.modelData.label
                            color: column.textColor
                            font.family: Theme.fontFamily
                            font.weight: Font.Medium
                            font.pixelSize: Theme.fontSizeTitleSmall * column.s
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            horizontalAlignment: Text.AlignLeft
                        }
                        SportsOnAirDot {
                            id: dot
                            objectName: "sportsStandingsOnAir"
                            visible: line.modelData.onAir
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                    Cell { anchors.verticalCenter: parent.verticalCenter; text: line.modelData.played }
                    Cell { visible: column.wide; anchors.verticalCenter: parent.verticalCenter; text: line.modelData.won }
                    Cell { visible: column.wide; anchors.verticalCenter: parent.verticalCenter; text: line.modelData.drawn }
                    Cell { visible: column.wide; anchors.verticalCenter: parent.verticalCenter; text: line.modelData.lost }
                    Cell { anchors.verticalCenter: parent.verticalCenter; text: line.modelData.goalDifference }
                    Cell { strong: true; anchors.verticalCenter: parent.verticalCenter; text: line.modelData.points }
                }
            }
        }
    }
}
