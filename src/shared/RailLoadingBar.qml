import QtQuick
import TavoroTV.Shared

// Where a rail is still being computed: a bar whose brightness swings between 0.04 and 0.12
// every 1.8 s; still at 0.08 while visual effects are off.
Item {
    id: root

    property real t: 0.5

    implicitWidth: 168 + 2 * 28
    implicitHeight: 18

    Rectangle {
        x: 28
        width: 168
        height: 18
        radius: 6
        color: Theme.mediaOverlay(0.04 + 0.08 * root.t)
    }

    SequentialAnimation on t {
        running: VisualEffects.visualEffectsEnabled && root.visible
        loops: Animation.Infinite
        onRunningChanged: if (!running) root.t = 0.5
        NumberAnimation { from: 0; to: 1; duration: 900; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 1; to: 0; duration: 900; easing.type: Easing.InOutQuad }
    }
}
