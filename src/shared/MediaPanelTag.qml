import QtQuick
import TavoroTV.Shared

Rectangle {
    id: root
    property string label
    property color contentColor: "white"
    implicitWidth: text.implicitWidth + 12
    implicitHeight: text.implicitHeight + 4
    radius: 5
    color: Qt.rgba(contentColor.r, contentColor.g, contentColor.b, contentColor.a * 0.12)
    Text {
        id: text
        anchors.centerIn: parent
        text: root.label.toUpperCase()
        font: Theme.inter(10.5, Font.DemiBold, 0.3)
        color: Qt.rgba(root.contentColor.r, root.contentColor.g, root.contentColor.b, root.contentColor.a * 0.75)
    }
}
