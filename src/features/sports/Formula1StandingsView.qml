import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Sports

// The drivers' and constructors' championships in the player's standings card: a title, then
// per championship its title, the column heads and one line per driver or team, each with the
// team's badge over a wash of the team's colour fading out by 60 % of the line.
Column {
    id: root
    // formula1StandingsMap
    property var standings: ({})
    // the player's dark panel gives its own colours
    property color textColor: Theme.text
    property color secondaryColor: Theme.textMuted
    property color mutedColor: Theme.textMuted
    property color badgeNeutral: Theme.monoOverlay(0.1)

    objectName: "formula1Standings"
    bottomPadding: 10
    spacing: 0

    Row {
        spacing: 8
        bottomPadding: 6
        Text {
            id: title
            text: root.standings.title || ""
            color: root.textColor
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSizeTitle
            font.weight: Font.Bold
        }
        Text {
            anchors.baseline: title.baseline
            text: root.standings.subtitle || ""
            color: root.mutedColor
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSizeLabelPlus
        }
    }

    Repeater {
        model: [root.standings.drivers, root.standings.constructors]
        delegate: Column {
            id: board
            required property var modelData
            required property int index
            width: root.width
            topPadding: index > 0 ? 12 : 0

            Text {
                text: board.modelData ? board.modelData.title : ""
                color: root.textColor
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSizeBodyLarge
                font.weight: Font.DemiBold
                bottomPadding: 6
            }
            // the column heads
            Item {
                width: parent.width
                height: heads.height + 4
                Row {
                    id: heads
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    Text {
                        width: 48
                        horizontalAlignment: Text.AlignRight
                        text: board.modelData ? board.modelData.wins : ""
                        color: root.mutedColor
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontSizeBodySmall
                        font.weight: Font.DemiBold
                    }
                    Text {
                        width: 52
                        horizontalAlignment: Text.AlignRight
                        text: board.modelData ? board.modelData.points : ""
                        color: root.mutedColor
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontSizeBodySmall
                        font.weight: Font.DemiBold
                    }
                }
            }
            Repeater {
                model: board.modelData ? board.modelData.lines : []
                delegate: Item {
                    id: line
                    required property var modelData
                    objectName: "formula1Line-" + modelData.key
                    width: board.width
                    height: box.height + 4

                    Rectangle {
                        id: box
                        y: 2
                        width: parent.width
                        height: content.height + 14
                        radius: Theme.borderRadiusSm
                        readonly property color wash: line.modelData.colour
                        // from the start edge, which is the right one when mirrored
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: L10n.mirrored ? "transparent" : Theme.withAlpha(box.wash, 0.16) }
                            GradientStop { position: L10n.mirrored ? 0.4 : 0.6; color: "transparent" }
                            GradientStop { position: 1; color: L10n.mirrored ? Theme.withAlpha(box.wash, 0.16) : "transparent" }
                        }
                        Row {
                            id: content
                            x: 8
                            y: 7
                            width: parent.width - 16
                            Text {
                                width: 30
                                anchors.verticalCenter: parent.verticalCenter
                                text: line.modelData.position
                                color: line.modelData.top ? root.textColor : root.mutedColor
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.fontSizeSubtitle
                                font.weight: Font.Bold
                            }
                            Formula1TeamBadge {
                                anchors.verticalCenter: parent.verticalCenter
                                team: line.modelData.team
                                size: 32
                                neutralColor: root.badgeNeutral
                                letterColor: root.secondaryColor
                            }
                            Item { width: 12; height: 1 }
                            Column {
                                id: names
                                width: content.width - 30 - 32 - 12 - 48 - 52
                                anchors.verticalCenter: parent.verticalCenter
                                Row {
                                    width: parent.width
                                    visible: line.modelData.name.length === 0
                                    // the blank between the names, on the right side in either direction
                                    spacing: given.visible ? spaceWidth.advanceWidth : 0
                                    TextMetrics { id: spaceWidth; text: " "; font: given.font }
                                    Text {
                                        id: given
                                        visible: text.length > 0
                                        text: line.modelData.given
                                        color: root.secondaryColor
                                        font.family: Theme.fontFamily
                                        font.pixelSize: Theme.fontSizeSubtitle
                                    }
                                    Text {
                                        // beside the given name, also right to left
                                        width: Math.min(implicitWidth, parent.width - (given.visible ? given.width + parent.spacing : 0))
                                        text: line.modelData.family
                                        elide: Text.ElideRight
                                        color: root.textColor
                                        font.family: Theme.fontFamily
                                        font.pixelSize: Theme.fontSizeSubtitle
                                        font.weight: Font.Bold
                                        font.letterSpacing: 0.2
                                    }
                                }
                                Text {
                                    width: parent.width
                                    visible: line.modelData.name.length === 0 && line.modelData.team.length > 0
                                    text: line.modelData.team
                                    horizontalAlignment: Text.AlignLeft
                                    elide: Text.ElideRight
                                    color: root.mutedColor
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.fontSizeLabelPlus
                                }
                                Text {
                                    width: parent.width
                                    visible: line.modelData.name.length > 0
                                    text: line.modelData.name
                                    horizontalAlignment: Text.AlignLeft
                                    elide: Text.ElideRight
                                    color: root.textColor
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.fontSizeSubtitle
                                    font.weight: Font.DemiBold
                                }
                            }
                            Text {
                                width: 48
                                anchors.verticalCenter: parent.verticalCenter
                                horizontalAlignment: Text.AlignRight
                                text: line.modelData.wins
                                color: root.mutedColor
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.fontSizeBodyLarge
                            }
                            Text {
                                width: 52
                                anchors.verticalCenter: parent.verticalCenter
                                horizontalAlignment: Text.AlignRight
                                text: line.modelData.points
                                color: root.textColor
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.fontSizeTitleSmall
                                font.weight: Font.Bold
                            }
                        }
                    }
                }
            }
        }
    }
}
