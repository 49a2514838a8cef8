import QtQuick
import QtQuick.Controls
import TavoroTV.Shared

// A media panel docked in the window's top-right corner over a dim barrier, opened through
// Dialogs; a tap on the barrier or the close button dismisses it (no result), finish(value)
// closes it with that result.
HostedDialog {
    id: root

    property real requestedWidth: 380
    property bool tvLayout: false
    default property alias panelContent: holder.data

    readonly property real edge: tvLayout ? 24 : (parent && parent.height >= 500 ? 16 : 10)

    parent: Overlay.overlay
    anchors.centerIn: undefined
    // the keys go to the panel while it is open: Escape closes it and reaches nothing under it
    focus: true
    padding: 0
    width: Math.min(requestedWidth, (parent ? parent.width : requestedWidth) - 2 * edge)
    x: (parent ? parent.width : width) - width - edge
    y: edge
    height: Math.min(holder.implicitHeight, (parent ? parent.height : 800) - 2 * edge)
    background: null
    onOpened: result = undefined

    Overlay.modal: Rectangle { color: Theme.scrim(root.tvLayout ? 0.35 : 0.25) }

    enter: Transition {
        ParallelAnimation {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOutCubic }
            NumberAnimation { property: "x"; from: root.x + root.width * 0.04; to: root.x; duration: 200; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOutCubic }
        }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOutCubic }
    }

    contentItem: Item {
        id: holder
        implicitHeight: childrenRect.height
    }
}
