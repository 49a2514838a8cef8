import QtQuick
import TavoroTV.Shared
import TavoroTV.AiSearch

// The thinking halo: a coloured wash and halftone dots hugging the window's rounded edge. It
// arrives from the bottom centre up both sides (1,400 ms), flows on a 40 s loop while active, and
// withdraws the same way (900 ms), then stops. Under reduced motion or the lighter performance
// modes it appears and goes at once and stands still.
Item {
    id: halo

    property bool active: false
    property real cornerRadius: Theme.borderRadiusSm
    readonly property bool still: !VisualEffects.particlesEnabled
    property real presence: 0
    property real motion: 0
    readonly property bool leaving: withdraw.running
    readonly property bool moving: motionLoop.running && !motionLoop.paused
    readonly property alias field: field

    function sync() {
        if (halo.still) {
            arrive.stop()
            withdraw.stop()
            halo.presence = halo.active ? 1 : 0
        } else if (halo.active) {
            withdraw.stop()
            if (halo.presence < 1 && !arrive.running) {
                arrive.duration = Theme.durationAiHaloArrive * (1 - halo.presence)
                arrive.start()
            }
        } else {
            arrive.stop()
            if (halo.presence > 0 && !withdraw.running) {
                withdraw.duration = Theme.durationAiHaloLeave * halo.presence
                withdraw.start()
            }
        }
    }
    onActiveChanged: sync()
    onStillChanged: sync()
    Component.onCompleted: sync()

    NumberAnimation { id: arrive; target: halo; property: "presence"; to: 1 }
    NumberAnimation { id: withdraw; target: halo; property: "presence"; to: 0 }
    NumberAnimation {
        id: motionLoop
        target: halo; property: "motion"
        from: 0; to: 1
        duration: Theme.durationAiHaloLoop
        loops: Animation.Infinite
        running: true
        // nor while the page is covered: nothing would be drawn
        paused: halo.still || !halo.visible || (!halo.active && halo.presence <= 0)
    }

    AiHaloField {
        id: field
        anchors.fill: parent
        visible: halo.presence > 0
        motion: halo.motion
        presence: halo.presence
        leaving: halo.leaving
        cornerRadius: halo.cornerRadius
    }
}
