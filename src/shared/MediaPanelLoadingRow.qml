import QtQuick
import TavoroTV.Shared

Item {
    id: root
    property string label
    width: parent ? parent.width : 380
    implicitHeight: Math.max(36, text.implicitHeight) + 24

    Item {
        objectName: "loadingSpinner"
        anchors { left: parent.left; leftMargin: 20; top: parent.top; topMargin: 12 }
        width: 36; height: 36
        SpinnerArc {
            anchors.centerIn: parent
            width: 18; height: 18
            strokeWidth: 2.4
            trackColor: Theme.mediaOverlay(0.18)
            color: "white"
        }
    }
    Text {
        id: text
        anchors { left: parent.left; leftMargin: 20 + 36 + 14 }
        width: root.width - (20 + 36 + 14) - 20
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        font: Theme.inter(14)
        color: Theme.mediaOverlay(0.55)
        wrapMode: Text.Wrap
    }
}
