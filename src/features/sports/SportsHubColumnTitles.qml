import QtQuick
import TavoroTV.Shared
import TavoroTV.Sports

// The column titles over a standings group: "#" over the places, then each shown column's title
// over its cells, edges lined up with the lines' contents.
Item {
    id: titles
    property var spec: SportsHubSpecs.table(1)
    property var columns: []
    property bool showPositions: false

    readonly property real fontSize: spec.fontSize
    implicitHeight: spec.titlesHeight

    Row {
        anchors.fill: parent
        anchors.leftMargin: titles.spec.rowMargin + 0.7 * titles.fontSize
        anchors.rightMargin: titles.spec.rowMargin + 0.7 * titles.fontSize
        layoutDirection: Qt.RightToLeft
        // from the far end: the columns in reverse, the free space, then "#"
        Repeater {
            model: titles.columns.slice().reverse()
            delegate: Text {
                required property var modelData
                visible: modelData.visible
                width: modelData.width
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.title
                horizontalAlignment: modelData.last ? Text.AlignRight : Text.AlignHCenter
                color: Theme.textDim
                font.family: Theme.fontFamily
                font.weight: Font.DemiBold
                font.pixelSize: titles.spec.titlesFontSize
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
    Text {
        visible: titles.showPositions
        anchors.left: parent.left
        anchors.leftMargin: titles.spec.rowMargin + 0.7 * titles.fontSize
        anchors.verticalCenter: parent.verticalCenter
        width: titles.spec.positionWidth
        text: "#"
        color: Theme.textDim
        font.family: Theme.fontFamily
        font.weight: Font.DemiBold
        font.pixelSize: titles.spec.titlesFontSize
        horizontalAlignment: Text.AlignLeft
    }
}
