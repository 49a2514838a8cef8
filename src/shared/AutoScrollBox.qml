import QtQuick
import TavoroTV.Shared

// A box that slowly scrolls content that does not fit, top to bottom at 14 px/s, rests 1.5 s,
// jumps back, rests 1.2 s and starts again, while active and until the user scrolls by hand.
// One wheel step moves the content by at most 40 % of the visible height.
Flickable {
    id: root

    property bool active: false
    property bool userScrollable: false
    default property alias content: inner.data

    // incremented whenever a running loop must end
    property int run: 0
    property int loopRun: -1
    property string loopStep: ""

    contentWidth: width
    contentHeight: inner.childrenRect.height
    clip: true
    interactive: userScrollable
    boundsBehavior: Flickable.StopAtBounds
    flickableDirection: Flickable.VerticalFlick

    function start() {
        run += 1
        loopRun = run
        wait("top", 1200)
    }
    function stop() {
        run += 1
        timer.stop()
        glide.stop()
        contentY = 0
    }
    function wait(step, ms) {
        loopStep = step
        timer.interval = ms
        timer.restart()
    }
    function advance() {
        if (loopRun !== run || !visible)
            return
        if (loopStep === "top") {
            const m = Math.max(0, contentHeight - height)
            if (m <= 0) {
                wait("top", 1200)
                return
            }
            loopStep = "glide"
            glide.to = m
            glide.duration = Math.round(m / 14 * 1000)
            glide.restart()
        } else if (loopStep === "glide") {
            wait("end", 1500)
        } else if (loopStep === "end") {
            contentY = 0
            wait("top", 1200)
        }
    }

    onActiveChanged: active ? start() : stop()
    Component.onCompleted: if (active) start()
    Component.onDestruction: run += 1
    // a scroll by hand ends the loop until the owner switches active off and on
    onMovingChanged: if (moving && !glide.running) run += 1

    Item {
        id: inner
        width: root.width
        height: childrenRect.height
    }
    Timer {
        id: timer
        onTriggered: root.advance()
    }
    NumberAnimation {
        id: glide
        target: root
        property: "contentY"
        easing.type: Easing.Linear
        onFinished: root.advance()
    }
    WheelHandler {
        enabled: root.userScrollable
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        onWheel: function(event) {
            const raw = event.pixelDelta.y !== 0 ? -event.pixelDelta.y : -event.angleDelta.y / 120 * 100
            const step = Math.max(-0.4 * root.height, Math.min(0.4 * root.height, raw))
            root.run += 1
            root.contentY = Math.max(0, Math.min(Math.max(0, root.contentHeight - root.height), root.contentY + step))
            event.accepted = true
        }
    }
}
