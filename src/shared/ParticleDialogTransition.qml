import QtQuick
import TavoroTV.Shared

// Wraps a dialog's body: the body gathers out of particles when the dialog opens and blows
// away into particles before it closes. The dialog calls begin() as it opens and sends every
// close request through requestClose(result); `pop` does the real closing, once. Without
// effects, or when no snapshot can be taken, the dialog opens and closes at once.
Item {
    id: root

    default property alias content: body.data
    // function(result): really closes the dialog
    property var pop: null

    // "capturing" (laid out unseen for the snapshot), "appearing", "shown", "dissolving"
    property string phase: "shown"
    property bool animated: false
    property bool popped: false
    property bool dissolveStarted: false
    property int attempt: 0
    property var pendingResult
    readonly property alias body: body
    readonly property bool hasParticles: particles.hasField

    implicitWidth: body.implicitWidth
    implicitHeight: body.implicitHeight

    function begin() {
        gather.stop()
        dissolve.stop()
        particles.clear()
        popped = false
        dissolveStarted = false
        animated = VisualEffects.visualEffectsEnabled && !VisualEffects.reducedMotion
                   && root.Window.window !== null && root.Window.window.visible
        phase = animated ? "capturing" : "shown"
        if (animated) {
            attempt = 1
            nextFrame.restart()
        }
    }

    // The pop guard: straight through once popped, without the effect, or before the first snapshot.
    function requestClose(result) {
        if (popped || !animated || phase === "capturing") {
            finishPop(result)
            return
        }
        dissolveThenPop(result)
    }

    function finishPop(result) {
        gather.stop()
        dissolve.stop()
        particles.clear()
        popped = true
        if (typeof pop === "function")
            pop(result)
    }

    function dissolveThenPop(result) {
        if (phase === "dissolving" || dissolveStarted)
            return
        dissolveStarted = true
        pendingResult = result
        Qt.callLater(root.startDissolve)
    }

    function startDissolve() {
        // a close request while gathering closes at once
        if (phase !== "shown") {
            finishPop(pendingResult)
            return
        }
        particles.capture(body)
    }

    function appear() {
        if (phase !== "capturing")
            return
        particles.capture(body)
    }

    Item {
        id: clipper
        // unseen but laid out and painted, so it can be snapshotted
        width: root.phase === "shown" ? root.width : 0
        height: root.phase === "shown" ? root.height : 0
        clip: root.phase !== "shown"

        Item {
            id: body
            width: root.width
            height: root.height
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
    }

    // the body takes no pointer input while particles stand in for it
    MouseArea {
        anchors.fill: parent
        visible: root.phase !== "shown"
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
    }

    ParticleDissolve {
        id: particles
        objectName: "dialogParticles"
        cell: 4
        bleed: 180
        x: -bleed
        y: -bleed
        width: root.width + 2 * bleed
        height: root.height + 2 * bleed
        visible: hasField
        onCaptured: function(ok) {
            if (root.phase === "capturing") {
                if (ok) {
                    root.phase = "appearing"
                    progress = 1
                    gather.restart()
                } else if (root.attempt > 11) {
                    root.phase = "shown"
                } else {
                    root.attempt += 1
                    nextFrame.restart()
                }
                return
            }
            if (!ok || root.phase !== "shown") {
                clear()
                root.finishPop(root.pendingResult)
                return
            }
            root.phase = "dissolving"
            progress = 0
            dissolve.restart()
        }
    }

    Timer {
        id: nextFrame
        interval: 16
        onTriggered: root.appear()
    }
    NumberAnimation {
        id: gather
        target: particles
        property: "progress"
        from: 1
        to: 0
        duration: 620
        onFinished: {
            if (root.phase !== "appearing")
                return
            particles.clear()
            root.phase = "shown"
        }
    }
    NumberAnimation {
        id: dissolve
        target: particles
        property: "progress"
        from: 0
        to: 1
        duration: 620
        onFinished: root.finishPop(root.pendingResult)
    }
}
