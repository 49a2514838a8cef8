import QtQuick
import TavoroTV.Shared

// The soft dark haze under one of the hero's or the credits' texts, where the backdrop shows
// through the scrims: a blurred box around its painted lines, drawn by the scene graph with the
// text. A blurred copy of the glyphs took a layer, an offscreen pass and a shader of its own,
// several frames of the UI thread at its first draw.
ShapeShadow {
    id: root

    // a Text, or an item whose implicit width is what it paints (from its start)
    property Item target
    readonly property real paintedWidth: Math.min(target.width, target.contentWidth !== undefined ? target.contentWidth : target.implicitWidth)
    readonly property real paintedHeight: target.contentHeight !== undefined ? Math.min(target.height, target.contentHeight) : target.height

    // placed where the target stands among its siblings, its lines starting at the right when
    // mirrored
    x: target.x + (target.LayoutMirroring.enabled ? target.width - paintedWidth : 0)
    y: target.y
    width: paintedWidth
    height: paintedHeight
    visible: target.visible && paintedWidth > 0
    squircle: false
    radius: Math.min(height / 2, Theme.textShadowRadius)
    // soft enough that a box wider than a line above or below it shows no edge
    blur: Theme.textShadowRadius * 2
    color: Theme.scrim(0.1)
}
