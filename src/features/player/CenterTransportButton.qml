import QtQuick
import Qt5Compat.GraphicalEffects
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

    // dark in the middle, clear at the rim (0.5 is the edge of the circle): no hard edge on the video
    RadialGradient {
        objectName: root.objectName + "Shade"
        anchors.fill: parent
        cached: true
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.scrim(0.42) }
            GradientStop { position: 0.3; color: Theme.scrim(0.3) }
            GradientStop { position: 0.5; color: Theme.scrim(0) }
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
