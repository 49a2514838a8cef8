import QtQuick
import TavoroTV.Shared

// The background behind the shell's pages: a diagonal gradient from the colour of the artwork
// the user points at (or the home hero's) at the top left into the plain page background at the
// bottom right; every change fades over 520 ms.
Item {
    id: layer

    objectName: "shellAmbientLayer"
    readonly property var curve: [0.645, 0.045, 0.355, 1.0, 1, 1]
    readonly property real diagonal: Math.sqrt(width * width + height * height)
    // the gradient's three colours as drawn (at 0, middlePosition and 1 along the diagonal), fading
    // with it: what lies under a page that draws its own fade into the background
    property color shownStart: ShellAmbient.start
    property color shownMiddle: ShellAmbient.middle
    property color shownEnd: ShellAmbient.end
    readonly property real middlePosition: 0.48
    Behavior on shownStart { ColorAnimation { duration: 520; easing.type: Easing.BezierSpline; easing.bezierCurve: layer.curve } }
    Behavior on shownMiddle { ColorAnimation { duration: 520; easing.type: Easing.BezierSpline; easing.bezierCurve: layer.curve } }
    Behavior on shownEnd { ColorAnimation { duration: 520; easing.type: Easing.BezierSpline; easing.bezierCurve: layer.curve } }

    clip: true
    // one colour all over, and the window's own: the window's clearing draws the same picture, so
    // the layer is left out of the frame (a blended pass over the whole window on a software
    // rasteriser); the glass that blurs it still renders it
    readonly property bool plain: Window.window !== null && Qt.colorEqual(shownStart, shownMiddle)
                                  && Qt.colorEqual(shownMiddle, shownEnd) && Qt.colorEqual(shownEnd, Window.window.color)
    visible: !plain

    Rectangle {
        // a vertical gradient turned so that it runs from the top-left corner to the bottom-right one
        width: layer.diagonal
        height: layer.diagonal
        anchors.centerIn: parent
        rotation: -Math.atan2(layer.width, layer.height) * 180 / Math.PI
        gradient: Gradient {
            GradientStop { position: 0.0; color: layer.shownStart }
            GradientStop { position: layer.middlePosition; color: layer.shownMiddle }
            GradientStop { position: 1.0; color: layer.shownEnd }
        }
    }
}
