import QtQuick
import TavoroTV.Shared

// A stand-in for the shell's ambient layer: soft colour fields that glass panes blur.
Rectangle {
    color: Theme.background

    Repeater {
        model: [
            { x: 0.08, y: 0.10, size: 0.55, color: "#ff6b3d" },
            { x: 0.55, y: 0.05, size: 0.50, color: "#3d7bff" },
            { x: 0.30, y: 0.55, size: 0.60, color: "#1fbf8f" }
        ]
        delegate: Rectangle {
            required property var modelData
            x: parent.width * modelData.x
            y: parent.height * modelData.y
            width: parent.width * modelData.size
            height: width
            radius: width / 2
            color: modelData.color
            opacity: Theme.isLight ? 0.30 : 0.42
        }
    }
    // stripes show what the blur does
    Repeater {
        model: 14
        delegate: Rectangle {
            required property int index
            x: index * 70
            y: 0
            width: 10
            height: parent.height
            color: Theme.monoOverlay(0.10)
        }
    }
}
