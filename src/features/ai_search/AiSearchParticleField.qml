import QtQuick
import TavoroTV.Shared
import TavoroTV.AiSearch

// The motes behind the AI search page: they rise, sway and twinkle on a 60 s loop; gathered, each
// streaks to the window's edge (1,800 ms; back out in 900 ms) and the field then stops; when
// results show it fades away (600 ms). Under reduced motion or the lighter performance modes
// the field is a still picture and gathering or fading happens at once.
Item {
    id: particles
    objectName: "aiSearchParticleField"

    property bool shown: true
    property bool gathered: false
    property real cornerRadius: Theme.borderRadiusSm
    readonly property bool still: !VisualEffects.particlesEnabled
    property real gather: 0
    property real presence: 0
    property real drift: 0
    readonly property bool moving: driftLoop.running && !driftLoop.paused
    readonly property alias field: field

    function sync() {
        gatherForward.stop()
        gatherBack.stop()
        presenceAnimation.stop()
        if (particles.still) {
            particles.gather = particles.gathered ? 1 : 0
            particles.presence = particles.shown ? 1 : 0
            return
        }
        if (particles.gathered && particles.gather < 1) {
            gatherForward.duration = Theme.durationAiGather * (1 - particles.gather)
            gatherForward.start()
        } else if (!particles.gathered && particles.gather > 0) {
            gatherBack.duration = Theme.durationAiHaloLeave * particles.gather
            gatherBack.start()
        }
        const target = particles.shown ? 1 : 0
        if (particles.presence !== target) {
            presenceAnimation.to = target
            presenceAnimation.duration = Theme.durationAiPresence * Math.abs(target - particles.presence)
            presenceAnimation.start()
        }
    }
    Component.onCompleted: {
        gather = gathered ? 1 : 0
        presence = shown ? 1 : 0
    }
    onGatheredChanged: sync()
    onShownChanged: sync()
    onStillChanged: sync()

    NumberAnimation { id: gatherForward; target: particles; property: "gather"; to: 1 }
    NumberAnimation { id: gatherBack; target: particles; property: "gather"; to: 0 }
    NumberAnimation { id: presenceAnimation; target: particles; property: "presence" }
    NumberAnimation {
        id: driftLoop
        target: particles; property: "drift"
        from: 0; to: 1
        duration: Theme.durationAiDrift
        loops: Animation.Infinite
        running: true
        paused: particles.still || !particles.visible || !particles.shown || particles.gather >= 1
    }

    AiMoteField {
        id: field
        anchors.fill: parent
        visible: particles.presence > 0 && particles.gather < 1
        drift: particles.drift
        gather: particles.gather
        presence: particles.presence
        cornerRadius: particles.cornerRadius
    }
}
