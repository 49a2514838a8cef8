import QtQuick
import TavoroTV.Shared

// The standard pop-over of choices about playback: title, optional subtitle, close button and
// a body of sections and rows. Dark in both appearances.
MediaPanelSurface {
    id: root

    property string title
    property string subtitle
    default property alias body: bodyColumn.data
    property real maximumHeight: 10000

    signal closeRequested()

    radius: Theme.borderRadius
    fillColor: Theme.mediaPanelSurface
    implicitHeight: Math.min(maximumHeight, header.implicitHeight + bodyColumn.implicitHeight + 12)

    Column {
        anchors.fill: parent

        Item {
            id: header
            width: parent.width
            implicitHeight: 14 + Math.max(titles.implicitHeight, 32) + 4

            Column {
                id: titles
                anchors { left: parent.left; leftMargin: 20; top: parent.top; topMargin: 14 }
                width: parent.width - 20 - 12 - 32 - 14
                spacing: 2
                Text {
                    width: parent.width
                    text: root.title
                    font: Theme.inter(17, Font.DemiBold, -0.255)
                    color: "white"
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    visible: root.subtitle.length > 0
                    width: parent.width
                    text: root.subtitle
                    font: Theme.inter(13)
                    color: Theme.mediaOverlay(0.55)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            MediaPanelCloseButton {
                objectName: "mediaPanelClose"
                anchors { right: parent.right; rightMargin: 14; top: parent.top; topMargin: 14 }
                onClicked: root.closeRequested()
            }
        }
        Flickable {
            width: parent.width
            height: Math.min(bodyColumn.implicitHeight, root.height - header.height - 12)
            contentHeight: bodyColumn.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height
            Column {
                id: bodyColumn
                width: parent.width
            }
        }
    }
}
