import QtQuick
import TavoroTV.Shared
import TavoroTV.Sports

// One group of the full table page: its title when the table has several, the column titles
// and every row, at the page's fitted row height.
Rectangle {
    id: card
    property var spec: SportsHubSpecs.table(1)
    property var group: ({})
    property bool several: false

    readonly property bool titled: several && (group.title || "").length > 0

    implicitHeight: column.implicitHeight + (titled ? 0 : 0.6 * spec.fontSize) + spec.rowMargin
    radius: spec.cornerRadius || Theme.borderRadiusMdPlus
    color: Theme.monoOverlay(0.045)
    border.width: 1
    border.color: Theme.monoOverlay(0.07)

    Column {
        id: column
        y: card.titled ? 0 : 0.6 * card.spec.fontSize
        width: parent.width
        Item {
            visible: card.titled
            width: parent.width
            height: visible ? card.spec.headerHeight : 0
            Text {
                objectName: "sportsTablePageGroupTitle"
                anchors.left: parent.left
                anchors.leftMargin: card.spec.inset
                anchors.right: parent.right
                anchors.rightMargin: card.spec.inset
                anchors.verticalCenter: parent.verticalCenter
                text: card.group.title || ""
                color: Theme.text
                font.family: Theme.fontFamily
                font.weight: Font.Bold
                font.pixelSize: card.spec.titleSize
                font.letterSpacing: card.spec.titleSpacing
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
            }
        }
        SportsHubColumnTitles {
            visible: !!card.group.showTitles
            width: parent.width
            height: visible ? implicitHeight : 0
            spec: card.spec
            columns: card.group.columns || []
            showPositions: !!card.group.showPositions
        }
        Repeater {
            model: card.group.rows || []
            delegate: SportsHubTableLine {
                required property var modelData
                width: column.width
                spec: card.spec
                row: modelData
                columns: card.group.columns || []
                showPositions: !!card.group.showPositions
                showMarks: !!card.group.showMarks
            }
        }
    }
}
