import QtQuick
import TavoroTV.Auth
import TavoroTV.Shared

// The sign-in page's shared motion: one entrance (0 to 1 over 1500 ms, played once when the
// page is made) and a slow clock in seconds for the glow, ticking every 33 ms while the page
// is shown. With less motion asked for, the entrance is complete at once and the clock stands;
// it resumes at the real time since the page was made.
QtObject {
    id: scope

    property bool active: true
    readonly property bool reducedMotion: VisualEffects.reducedMotion
    property real entrance: 0
    property real clock: 0

    readonly property double startedAt: VisualEffects.motionClockMs()
    property bool started: false

    function start() {
        if (started)
            return
        started = true
        if (reducedMotion)
            entrance = 1
        else
            entranceAnimation.start()
    }

    property NumberAnimation entranceAnimation: NumberAnimation {
        target: scope
        property: "entrance"
        from: 0
        to: 1
        duration: Theme.durationAmbient
    }
    property Timer ticker: Timer {
        interval: 33
        repeat: true
        running: scope.active && !scope.reducedMotion
        onTriggered: scope.clock = (VisualEffects.motionClockMs() - scope.startedAt) / 1000
    }

    Component.onCompleted: start()
}
