import QtQuick
import TavoroTV.Shared

// The glass's outline, from the top left corner to the bottom right: light, then the tint (a
// neutral line without one), then the tint faint. Takes no pointer.
ShapeSurface {
    id: edge
    objectName: "liveGlassEdge"
    property color tint: "transparent"
    readonly property bool tinted: tint.a > 0
    readonly property color accent: tinted ? Theme.withAlpha(tint, 0.4) : Theme.monoOverlay(0.1)
    readonly property color faint: tinted ? Theme.withAlpha(tint, 0.14) : Theme.monoOverlay(0.14)
    radius: Theme.borderRadius
    color: "transparent"
    borderWidth: 1.2
    gradientFrom: Qt.point(0, 0)
    gradientTo: Qt.point(1, 1)
    borderGradient: [{ position: 0, color: Theme.monoOverlay(0.3) },
                     { position: 0.45, color: edge.accent },
                     { position: 1, color: edge.faint }]
}
