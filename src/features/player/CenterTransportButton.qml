import QtQuick
import TavoroTV.Shared

// A large round button of the centre transport: a dark radial shade behind a white glyph (so it
// reads on bright video), the skip step inside the seek buttons, a ring while the item buffers;
// it shrinks a little while pressed.
Item {
    id: root

    property string glyph
    property real iconSize: 56
    property string label
    property bool busy: false
    property bool mirrorGlyph: false

    signal tapped()

    width: iconSize + 28
    height: width
    Accessible.role: Accessible.Button
    scale: tap.pressed ? 0.94 : 1
    Behavior on scale { NumberAnimation { duration: Theme.durationPress; easing.type: Easing.OutCubic } }

    // dark in the middle, clear at the rim: no hard edge on the video. Painted once into a picture:
    // a shader gradient drawn through a layer of its own had the software renderer compile its
    // programs in the frame that first showed the player.
    Canvas {
        id: shade
        objectName: root.objectName + "Shade"
        anchors.fill: parent
        readonly property color middle: Theme.scrim(0.42)
        readonly property color ring: Theme.scrim(0.3)
        readonly property color rim: Theme.scrim(0)
        onMiddleChanged: requestPaint()
        onRingChanged: requestPaint()
        onRimChanged: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const r = Math.min(width, height) / 2
            const g = ctx.createRadialGradient(width / 2, height / 2, 0, width / 2, height / 2, r)
            g.addColorStop(0, middle)
            g.addColorStop(0.6, ring)
            g.addColorStop(1, rim)
            ctx.fillStyle = g
            ctx.fillRect(0, 0, width, height)
        }
    }
    SpinnerArc {
        objectName: root.objectName + "Busy"
        anchors.centerIn: parent
        visible: root.busy
        width: root.iconSize + 20
        height: width
        strokeWidth: 2.4
        color: Theme.mediaOverlay(0.8)
    }
    MaterialIcon {
        anchors.centerIn: parent
        name: root.glyph
        size: root.iconSize
        color: Theme.mediaTextBright
        transform: Scale { origin.x: root.iconSize / 2; xScale: root.mirrorGlyph ? -1 : 1 }
    }
    Text {
        visible: root.label.length > 0
        anchors { horizontalCenter: parent.horizontalCenter; verticalCenter: parent.verticalCenter; verticalCenterOffset: root.iconSize * 0.05 }
        text: root.label
        color: Theme.mediaTextBright
        font: Theme.inter(Math.round(root.iconSize * 0.3), Font.Bold)
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    TapHandler {
        id: tap
        onTapped: root.tapped()
    }
}
