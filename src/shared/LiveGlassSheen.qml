import QtQuick
import TavoroTV.Shared

// The glass's sheen: white from the top left corner, gone a little past the middle (stronger in
// the light appearance). Takes no pointer.
ShapeSurface {
    objectName: "liveGlassSheen"
    radius: Theme.borderRadius
    gradientFrom: Qt.point(0, 0)
    gradientTo: Qt.point(0.65, 0.55)
    gradient: [{ position: 0, color: Theme.mediaOverlay(Theme.isLight ? 0.4 : 0.09) },
               { position: 1, color: Theme.mediaOverlay(0) }]
}
