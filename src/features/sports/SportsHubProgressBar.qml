import QtQuick
import TavoroTV.Shared

// How far a match in play has gone: a thin track with a fill from the start edge.
Rectangle {
    id: root
    property real fraction: 0
    readonly property real shown: Math.max(0, Math.min(1, isNaN(fraction) ? 0 : fraction))

    implicitWidth: 160
    implicitHeight: 3
    height: 3
    radius: Theme.borderRadiusTick
    color: Theme.monoOverlay(0.16)

    Rectangle {
        objectName: "progressFill"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: root.shown * root.width
        radius: Theme.borderRadiusTick
        color: Theme.text
    }
}
