import QtQuick
import TavoroTV.Shared
import TavoroTV.Detail

// The backdrop with its scrims in the page colour: dark on the reading side, melting into the
// page over the lower two thirds. The scrim colour follows the page colour over 320 ms.
Item {
    id: root

    property alias imageUrl: backdrop.imageUrl
    property alias fallbackUrl: backdrop.fallbackUrl
    property alias posterFallback: backdrop.posterFallback
    property color color: Theme.mediaBackground
    property color shown: color
    Behavior on shown { ColorAnimation { duration: Theme.durationLong; easing.type: Easing.BezierSpline; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] } }

    function tone(alpha) { return Qt.rgba(shown.r, shown.g, shown.b, alpha) }
    // ease-in-out cubic
    function ease(t) { return t < 0.5 ? 4 * t * t * t : 1 - Math.pow(-2 * t + 2, 3) / 2 }

    TvDetailBackdrop {
        id: backdrop
        objectName: "tvDetailBackdrop"
        width: parent.width
        height: Math.max(0, parent.height - 2)
    }
    Rectangle {
        anchors.fill: parent
        // dark on the reading side, which is the right one when mirrored
        transform: Scale { xScale: root.LayoutMirroring.enabled ? -1 : 1; origin.x: root.width / 2 }
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: root.tone(0.78) }
            GradientStop { position: 0.38; color: root.tone(0.4) }
            GradientStop { position: 0.72; color: root.tone(0) }
        }
    }
    Rectangle {
        objectName: "bottomFade"
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.34; color: root.tone(root.ease(0)) }
            GradientStop { position: 0.34 + 0.66 * 1 / 12; color: root.tone(root.ease(1 / 12)) }
            GradientStop { position: 0.34 + 0.66 * 2 / 12; color: root.tone(root.ease(2 / 12)) }
            GradientStop { position: 0.34 + 0.66 * 3 / 12; color: root.tone(root.ease(3 / 12)) }
            GradientStop { position: 0.34 + 0.66 * 4 / 12; color: root.tone(root.ease(4 / 12)) }
            GradientStop { position: 0.34 + 0.66 * 5 / 12; color: root.tone(root.ease(5 / 12)) }
            GradientStop { position: 0.34 + 0.66 * 6 / 12; color: root.tone(root.ease(6 / 12)) }
            GradientStop { position: 0.34 + 0.66 * 7 / 12; color: root.tone(root.ease(7 / 12)) }
            GradientStop { position: 0.34 + 0.66 * 8 / 12; color: root.tone(root.ease(8 / 12)) }
            GradientStop { position: 0.34 + 0.66 * 9 / 12; color: root.tone(root.ease(9 / 12)) }
            GradientStop { position: 0.34 + 0.66 * 10 / 12; color: root.tone(root.ease(10 / 12)) }
            GradientStop { position: 0.34 + 0.66 * 11 / 12; color: root.tone(root.ease(11 / 12)) }
            GradientStop { position: 1; color: root.tone(1) }
        }
    }
}
