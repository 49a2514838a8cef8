import QtQuick
import TavoroTV.Shared

// A thin rounded bar: the fill at value (0..1), or a running segment when indeterminate; both
// run from the reading side (from the right when mirrored).
Rectangle {
    id: root

    property real value: 0
    property bool indeterminate: false
    property color fillColor: Theme.mediaAccent
    property real runner: 0

    implicitHeight: 3
    radius: height
    clip: true

    Rectangle {
        objectName: "progressFill"
        readonly property real start: root.indeterminate ? (root.width * 1.4) * root.runner - root.width * 0.4 : 0
        x: root.LayoutMirroring.enabled ? root.width - start - width : start
        width: root.indeterminate ? root.width * 0.4 : root.width * Math.max(0, Math.min(1, root.value))
        height: parent.height
        radius: parent.radius
        color: root.fillColor
    }
    NumberAnimation on runner {
        running: root.indeterminate && root.visible
        from: 0; to: 1; duration: 1400; loops: Animation.Infinite
    }
}
