import QtQuick
import TavoroTV.Shared

// Put over a dialog's action button: while the button holds keyboard focus, a light overlay
// and a 2-pixel outline make it visible. Hover and press get nothing from it.
ShapeSurface {
    property Item control: parent

    property real ringRadius: height / 2

    objectName: "focusRing"

    anchors.fill: parent
    squircle: false
    radius: ringRadius
    visible: control && control.activeFocus
    color: Theme.mediaOverlay(0.14)
    borderWidth: 2
    borderColor: Theme.accent
}
