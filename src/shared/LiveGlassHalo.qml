import QtQuick
import TavoroTV.Shared

// The glass's halo in a colour: a round glow about the middle of the upper part, gone by the
// shorter side's length. The caller sets its opacity. Takes no pointer.
ShapeSurface {
    id: halo
    objectName: "liveGlassHalo"
    property color tint
    radius: Theme.borderRadius
    gradientFrom: Qt.point(0.5, 0.35)
    gradientRadius: 0.95
    gradient: [{ position: 0, color: Theme.withAlpha(halo.tint, 0.62) },
               { position: 0.48, color: Theme.withAlpha(halo.tint, 0.24) },
               { position: 1, color: Theme.withAlpha(halo.tint, 0) }]
}
