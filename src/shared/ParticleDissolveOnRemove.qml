import QtQuick
import TavoroTV.Shared

// Wraps one item of a horizontal list: remove() dissolves it into particles, closes its slot and
// only then runs `removal` (the owner's action that really drops the item). Without effects it
// removes at once. If the view goes away mid-dissolve the removal still runs.
Item {
    id: root

    property real trailingGap: 0
    // function(): the owner's removal; may return a promise
    property var removal: null
    default property alias content: holder.data
    property bool busy: false
    property bool removalStarted: false
    readonly property bool dissolving: particles.hasField
    readonly property real closing: dissolving ? closeCurve(Math.min(1, Math.max(0, (particles.progress - 0.5) / 0.45))) : 0

    function closeCurve(t) { return t < 0.5 ? 4 * t * t * t : 1 - Math.pow(-2 * t + 2, 3) / 2 }
    function runRemoval() {
        if (removalStarted)
            return undefined
        removalStarted = true
        return typeof removal === "function" ? removal() : undefined
    }
    function finish() {
        const done = function() {
            particles.clear()
            particles.progress = 0
            busy = false
            removalStarted = false
        }
        const result = runRemoval()
        if (result && typeof result.then === "function")
            result.then(done, done)
        else
            done()
    }
    function remove() {
        if (busy)
            return
        busy = true
        if (!VisualEffects.particlesEnabled || !holder.visible) {
            finish()
            return
        }
        particles.capture(holder)
    }

    implicitWidth: (holder.childrenRect.width + trailingGap) * (1 - closing)
    implicitHeight: holder.childrenRect.height
    clip: false

    // the owner's removal is not lost when the view is torn down mid-dissolve
    Component.onDestruction: if (busy && !removalStarted) runRemoval()

    Item {
        id: holder
        width: childrenRect.width
        height: childrenRect.height
        opacity: root.dissolving ? 0 : 1
        enabled: !root.dissolving
    }
    ParticleDissolve {
        id: particles
        objectName: "particles"
        // particles drift up to about 120 right and 170 up: room so none is cut off
        bleed: 180
        x: -bleed
        y: -bleed
        width: holder.width + 2 * bleed
        height: holder.height + 2 * bleed
        visible: hasField
        cell: 3
        onCaptured: function(ok) {
            if (!ok) {
                root.finish()
                return
            }
            anim.restart()
        }
    }
    NumberAnimation {
        id: anim
        target: particles
        property: "progress"
        from: 0
        to: 1
        duration: 1400
        onFinished: root.finish()
    }
}
