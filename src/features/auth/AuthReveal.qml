import QtQuick
import TavoroTV.Auth
import TavoroTV.Shared

// Opens its content vertically (space first, then the fade) and closes it the other way round
// over 380 ms; jumps when the desktop asks for less motion. Shown at once when created open; a
// closed reveal builds nothing.
Item {
    id: root

    property bool shown: false
    property bool animated: !VisualEffects.reducedMotion
    default property alias content: box.data

    property real progress: shown ? 1 : 0
    property bool ready: false

    readonly property real sizeFactor: shown ? 1 - Math.pow(1 - progress, 3) : Math.pow(progress, 3)
    readonly property real fade: {
        const from = shown ? 0.35 : 0.4
        const x = Math.min(1, Math.max(0, (progress - from) / (1 - from)))
        return shown ? 1 - (1 - x) * (1 - x) : x * x
    }

    implicitHeight: box.implicitHeight * sizeFactor
    height: implicitHeight
    clip: progress < 1
    Component.onCompleted: ready = true

    Behavior on progress {
        enabled: root.ready && root.animated
        NumberAnimation { duration: Theme.durationSwitch }
    }

    Column {
        id: box
        width: root.width
        opacity: root.fade
        visible: root.progress > 0
    }
}
