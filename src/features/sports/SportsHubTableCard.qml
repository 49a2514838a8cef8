import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Sports

// The hub's standings card: the title with the competition's mark and note, tabs for two or three
// groups, at most ten rows around the first followed one, and a footer that opens the full table.
Rectangle {
    id: card
    // the view model's table
    property var table: ({})
    property real contentScale: 1
    property int maxLines: 10
    signal fullRequested()

    readonly property var spec: cardState.spec
    readonly property var shown: cardState.shown
    readonly property real f: spec.fontSize

    objectName: "sportsTable"
    implicitHeight: content.implicitHeight
    radius: spec.cornerRadius || Theme.borderRadiusMdPlus
    color: Theme.monoOverlay(0.045)
    border.width: 1
    border.color: Theme.monoOverlay(0.07)

    SportsHubTableCardState {
        id: cardState
        table: card.table
        scale: card.contentScale
        maxLines: card.maxLines
    }

    component Divider: Rectangle {
        x: card.spec.inset
        width: parent.width - 2 * x
        height: 1
        color: Theme.monoOverlay(0.08)
    }

    Column {
        id: content
        width: parent.width

        // the title, and at the far end the mark, the note and the caption
        Item {
            width: parent.width
            height: card.spec.headerHeight
            Text {
                id: title
                anchors.left: parent.left
                anchors.leftMargin: card.spec.inset
                anchors.verticalCenter: parent.verticalCenter
                text: card.table.title || ""
                color: Theme.text
                font.family: Theme.fontFamily
                font.weight: Font.Bold
                font.pixelSize: card.spec.titleSize
                font.letterSpacing: card.spec.titleSpacing
            }
            Row {
                id: noteRow
                readonly property string competition: card.table.label || ""
                readonly property bool marked: competition.length > 0 && SportsMarks.leagueHas(competition, card.table.emblem || "")
                readonly property string note: marked ? SportsMarks.noteBeside(competition, cardState.note) : cardState.note
                readonly property string caption: card.table.caption || ""
                readonly property real room: parent.width - title.implicitWidth - 12 - 2 * card.spec.inset
                anchors.right: parent.right
                anchors.rightMargin: card.spec.inset
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0
                SportsHubLeagueMark {
                    id: mark
                    visible: noteRow.marked
                    anchors.verticalCenter: parent.verticalCenter
                    competition: noteRow.competition
                    emblem: card.table.emblem || ""
                    size: 1.25 * card.spec.noteSize
                    colour: Theme.textMuted
                    wide: true
                }
                Item { visible: noteRow.marked; width: 0.5 * card.spec.noteSize; height: 1 }
                Text {
                    objectName: "sportsTableNote"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: noteRow.note.length > 0
                    width: Math.min(implicitWidth, Math.max(0, noteRow.room - captionText.implicitWidth - (noteRow.marked ? mark.width * 1.4 : 0)))
                    text: noteRow.note
                    color: Theme.textMuted
                    font.family: Theme.fontFamily
                    font.pixelSize: card.spec.noteSize
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    id: captionText
                    anchors.verticalCenter: parent.verticalCenter
                    visible: noteRow.caption.length > 0
                    text: (noteRow.note.length > 0 ? " · " : "") + noteRow.caption
                    color: Theme.textMuted
                    font.family: Theme.fontFamily
                    font.pixelSize: card.spec.noteSize
                    wrapMode: Text.NoWrap
                }
            }
        }

        // two or three groups: their tabs; otherwise a hairline
        Item {
            visible: cardState.tabs
            width: parent.width
            height: visible ? card.spec.titlesHeight + 6 : 0
            Row {
                objectName: "sportsTableTabs"
                anchors.left: parent.left
                anchors.leftMargin: card.spec.inset
                height: parent.height
                spacing: 1.6 * card.f
                Repeater {
                    model: cardState.tabTitles
                    delegate: SportsHubFocusable {
                        id: tab
                        required property string modelData
                        required property int index
                        readonly property bool selected: index === cardState.group
                        objectName: "sportsTableTab" + index
                        width: tabText.implicitWidth
                        height: parent.height
                        semanticLabel: modelData
                        onActivated: cardState.selectGroup(index)
                        Text {
                            id: tabText
                            anchors.verticalCenter: parent.verticalCenter
                            text: tab.modelData
                            color: tab.selected || tab.focused || tab.hovered ? Theme.text : Theme.textDim
                            font.family: Theme.fontFamily
                            font.weight: tab.selected ? Font.Bold : Font.Medium
                            font.pixelSize: card.f
                        }
                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 2
                            visible: tab.selected
                            color: Theme.text
                        }
                    }
                }
            }
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.monoOverlay(0.08) }
        }
        Divider { visible: !cardState.tabs }

        SportsHubColumnTitles {
            visible: !!card.shown.showTitles
            width: parent.width
            height: visible ? implicitHeight : 0
            spec: card.spec
            columns: card.shown.columns || []
            showPositions: !!card.shown.showPositions
        }
        Repeater {
            model: card.shown.rows || []
            delegate: SportsHubTableLine {
                required property var modelData
                required property int index
                objectName: "sportsTableRow" + index
                width: content.width
                spec: card.spec
                row: modelData
                columns: card.shown.columns || []
                showPositions: !!card.shown.showPositions
                showMarks: !!card.shown.showMarks
            }
        }
        Item { width: 1; height: 4 }
        Divider {}

        // the footer: the whole table on its own page
        Item {
            width: parent.width
            height: card.spec.footerHeight
            SportsHubFocusable {
                id: footer
                objectName: "sportsTableFooter"
                anchors.fill: parent
                anchors.leftMargin: card.spec.rowMargin
                anchors.rightMargin: card.spec.rowMargin
                anchors.topMargin: 4
                anchors.bottomMargin: 4
                semanticLabel: card.table.footer || ""
                onActivated: card.fullRequested()
                Rectangle {
                    anchors.fill: parent
                    radius: Theme.borderRadiusTile
                    color: footer.focused ? Theme.selectedFill : (footer.hovered ? Theme.monoOverlay(0.07) : "transparent")
                    Behavior on color { ColorAnimation { duration: Theme.durationPress } }
                }
                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 0.7 * card.f
                    anchors.right: chevron.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.table.footer || ""
                    color: footer.focused ? Theme.contentOnSelectedFill : Theme.textMuted
                    font.family: Theme.fontFamily
                    font.weight: Font.DemiBold
                    font.pixelSize: card.spec.noteSize
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                }
                MaterialIcon {
                    id: chevron
                    anchors.right: parent.right
                    anchors.rightMargin: 0.7 * card.f
                    anchors.verticalCenter: parent.verticalCenter
                    name: L10n.mirrored ? "chevron_left" : "chevron_right"
                    size: 1.4 * card.spec.noteSize
                    color: footer.focused ? Theme.contentOnSelectedFill : Theme.textMuted
                }
            }
        }
    }
}
