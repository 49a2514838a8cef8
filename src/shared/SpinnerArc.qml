import QtQuick
import TavoroTV.Shared

// A circular progress indicator: determinate at progress (0..1), spinning when indeterminate.
ArcItem {
    id: root

    property bool indeterminate: true
    property real progress: 0

    implicitWidth: 24
    implicitHeight: 24
    value: indeterminate ? 0.28 : progress
    onIndeterminateChanged: if (!indeterminate) rotation = 0

    RotationAnimator on rotation {
        running: root.indeterminate && root.visible
        from: 0
        to: 360
        duration: 1100
        loops: Animation.Infinite
    }
}
