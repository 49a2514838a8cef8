import QtQuick
import TavoroTV.Shared
import TavoroTV.Sports

// A standings table of the sports hub: its heading with the competition's emblem, its groups
// (a conference, a league, drivers and constructors) with their columns, the followed teams
// marked, and the footer. The hub's side card and the player's standings card draw it.
Column {
    id: root
    // {title, note, label, emblem, groups: [{title, columns, rows, showPositions, showMarks}], initialGroup, footer, fullCard}
    property var table: ({})
    // the player's dark panel gives its own colours
    property color textColor: Theme.text
    property color mutedColor: Theme.textMuted
    property color dimColor: Theme.textDim
    spacing: 8

    Row {
        width: parent.width
        spacing: 8
        Image {
            visible: status === Image.Ready
            width: visible ? 22 : 0
            height: 22
            anchors.verticalCenter: parent.verticalCenter
            source: SportsMarks.crestSource(root.table.emblem || "")
            sourceSize.width: 44
            sourceSize.height: 44
            asynchronous: true
        }
        Text {
            id: tableTitle
            text: root.table.title || ""
            color: root.textColor
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSizeSubtitle
            font.weight: Font.Bold
        }
        Text {
            anchors.baseline: tableTitle.baseline
            // the competition or event and the matchday or round; the emblem names the league
            text: root.table.note || ""
            color: root.mutedColor
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSizeLabel
        }
    }
    Repeater {
        model: root.table.groups || []
        delegate: Column {
            id: group
            required property var modelData
            width: root.width
            spacing: 2
            Text {
                visible: group.modelData.title.length > 0
                text: group.modelData.title
                color: root.mutedColor
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSizeLabel
                font.weight: Font.DemiBold
            }
            Row {
                width: parent.width
                height: 24
                Item { width: parent.width - valuesHeader.width; height: 1 }
                Row {
                    id: valuesHeader
                    Repeater {
                        model: group.modelData.columns
                        delegate: Text {
                            required property var modelData
                            width: modelData.width
                            text: modelData.label
                            horizontalAlignment: Text.AlignHCenter
                            color: root.dimColor
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontSizeCaption
                            font.weight: modelData.emphasis ? Font.Bold : Font.Normal
                        }
                    }
                }
            }
            Repeater {
                model: group.modelData.rows
                delegate: Rectangle {
                    id: tableRow
                    required property var modelData
                    width: group.width
                    height: 30
                    radius: Theme.borderRadiusXs
                    color: modelData.followed ? Theme.withAlpha(Theme.accent, 0.14) : "transparent"
                    Row {
                        anchors.fill: parent
                        spacing: 0
                        Text {
                            width: 26
                            anchors.verticalCenter: parent.verticalCenter
                            text: tableRow.modelData.position
                            color: root.mutedColor
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontSizeLabel
                            horizontalAlignment: Text.AlignHCenter
                        }
                        SportsCrestImage {
                            visible: tableRow.modelData.mark.length === 0
                            width: visible ? 18 : 0
                            size: 18
                            anchors.verticalCenter: parent.verticalCenter
                            url: tableRow.modelData.crest
                        }
                        // a Formula 1 team's badge stands in for the crest
                        Formula1TeamBadge {
                            visible: tableRow.modelData.mark.length > 0
                            width: visible ? size : 0
                            size: 22
                            anchors.verticalCenter: parent.verticalCenter
                            team: tableRow.modelData.mark
                        }
                        // the gap after the crest, on its far side also right to left
                        Item { width: 8; height: 1 }
                        Text {
                            width: parent.width - 26 - (tableRow.modelData.mark.length > 0 ? 22 : 18) - rowValues.width - 8
                            anchors.verticalCenter: parent.verticalCenter
                            // a fight row names both corners
                            text: tableRow.modelData.team + (tableRow.modelData.side.length > 0 ? " – " + tableRow.modelData.side : "")
                            elide: Text.ElideRight
                            color: root.textColor
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontSizeBodySmall
                            font.weight: tableRow.modelData.followed ? Font.DemiBold : Font.Normal
                            horizontalAlignment: Text.AlignLeft
                        }
                        Row {
                            id: rowValues
                            anchors.verticalCenter: parent.verticalCenter
                            Repeater {
                                model: tableRow.modelData.values
                                delegate: Text {
                                    required property var modelData
                                    required property int index
                                    width: group.modelData.columns[index].width
                                    text: modelData
                                    horizontalAlignment: Text.AlignHCenter
                                    color: group.modelData.columns[index].emphasis ? root.textColor : root.mutedColor
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.fontSizeLabel
                                    font.weight: group.modelData.columns[index].emphasis ? Font.Bold : Font.Normal
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    Text {
        text: root.table.footer || ""
        color: root.dimColor
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSizeCaption
    }
}
