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

    clip: true

    Rectangle {
        // a vertical gradient turned so that it runs from the top-left corner to the bottom-right one
        width: layer.diagonal
        height: layer.diagonal
        anchors.centerIn: parent
        rotation: -Math.atan2(layer.width, layer.height) * 180 / Math.PI
        gradient: Gradient {
            GradientStop {
                position: 0.0
                color: ShellAmbient.start
                Behavior on color { ColorAnimation { duration: 520; easing.type: Easing.BezierSpline; easing.bezierCurve: layer.curve } }
            }
            GradientStop {
                position: 0.48
                color: ShellAmbient.middle
                Behavior on color { ColorAnimation { duration: 520; easing.type: Easing.BezierSpline; easing.bezierCurve: layer.curve } }
            }
            GradientStop {
                position: 1.0
                color: ShellAmbient.end
                Behavior on color { ColorAnimation { duration: 520; easing.type: Easing.BezierSpline; easing.bezierCurve: layer.curve } }
            }
        }
    }
}
