import QtQuick
import QtQuick.Controls
import TavoroTV.Shared

// Opens a media panel docked in the window's top-right corner over a dim barrier; a tap on the
// barrier or the close button dismisses it. finish(value) closes it with a result.
Popup {
    id: root

    property real requestedWidth: 380
    property bool tvLayout: false
    property var result: undefined
    default property alias panelContent: holder.data

    signal finished(var result)

    function finish(value) {
        result = value
        close()
    }

    readonly property real edge: tvLayout ? 24 : (parent && parent.height >= 500 ? 16 : 10)

    parent: Overlay.overlay
    modal: true
    dim: true
    // the keys go to the panel while it is open: Escape closes it and reaches nothing under it
    focus: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    padding: 0
    width: Math.min(requestedWidth, (parent ? parent.width : requestedWidth) - 2 * edge)
    x: (parent ? parent.width : width) - width - edge
    y: edge
    height: Math.min(holder.implicitHeight, (parent ? parent.height : 800) - 2 * edge)
    background: null
    onOpened: result = undefined
    onClosed: finished(result)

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
