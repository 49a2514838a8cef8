import QtQuick
import TavoroTV.Shared

// Wrapping text in a box of limited height that, while active, waits 1.5 s, scrolls to its end
// at 14 px/s, rests 2.5 s and returns to the top in 0.6 s, over and over. Inactive, or under
// reduced motion, it returns to the top in 0.3 s. The user cannot scroll it.
Flickable {
    id: root

    property string text
    property font font: Theme.inter(13)
    property color color: Theme.textMuted
    property bool active: false

    property int generation: 0
    property string step: ""

    contentWidth: width
    contentHeight: label.implicitHeight
    clip: true
    interactive: false

    function restart() {
        generation += 1
        pause.stop()
        down.stop()
        back.stop()
        if (active && !VisualEffects.reducedMotion) {
            step = "wait"
            pause.interval = 1500
            pause.restart()
        } else if (contentY > 0) {
            settle.restart()
        }
    }
    function advance(gen) {
        if (gen !== generation)
            return
        if (step === "wait") {
            const m = Math.max(0, contentHeight - height)
            if (m <= 0)
                return
            step = "down"
            down.to = m
            down.duration = Math.round(m / 14 * 1000)
            down.restart()
        } else if (step === "down") {
            step = "rest"
            pause.interval = 2500
            pause.restart()
        } else if (step === "rest") {
            step = "back"
            back.restart()
        } else if (step === "back") {
            step = "wait"
            pause.interval = 1500
            pause.restart()
        }
    }

    onActiveChanged: restart()
    onTextChanged: restart()
    Component.onCompleted: if (active) Qt.callLater(restart)
    Component.onDestruction: generation += 1

    Text {
        id: label
        width: root.width
        text: root.text
        font: root.font
        color: root.color
        wrapMode: Text.Wrap
    }
    Timer { id: pause; onTriggered: root.advance(root.generation) }
    NumberAnimation { id: down; target: root; property: "contentY"; easing.type: Easing.Linear; onFinished: root.advance(root.generation) }
    NumberAnimation {
        id: back; target: root; property: "contentY"; to: 0; duration: 600
        easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeInOutCubic
        onFinished: root.advance(root.generation)
    }
    NumberAnimation {
        id: settle; target: root; property: "contentY"; to: 0; duration: 300
        easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOutCubic
    }
}
