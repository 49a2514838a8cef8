import QtQuick
import Qt5Compat.GraphicalEffects
import TavoroTV.Auth
import TavoroTV.Shared

// The drifting colour glow behind the sign-in page: a band of the halo palette that cycles
// once every 80 s, two white light spots, a veil of the page colour towards the bottom (and at
// the edges when framed), fading in with the page's entrance. Takes no input.
// Only the band moves, so it is a gradient the scene graph redraws from its stops; the spots and
// veils are gradients too, drawn by the scene graph (painting everything each tick kept a
// processor core busy for as long as the page was open). Not a canvas: one painted off the
// interface thread hands each painting to the render thread, and Qt drops one still on its way
// when the window goes, with its commands never freed.
Item {
    id: glow

    property bool framed: false
    property real clock: 0
    property real entrance: 1
    property color pageColor: Theme.scrim(1)

    readonly property var palette: Theme.accountGlowColors

    function haloColorAt(position) {
        const n = palette.length
        let p = position - Math.floor(position)
        const x = p * n
        const i = Math.floor(x) % n
        const f = x - Math.floor(x)
        const a = palette[i], b = palette[(i + 1) % n]
        return Qt.rgba(a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, 1)
    }
    function veil(opacity) {
        return Qt.rgba(pageColor.r, pageColor.g, pageColor.b, opacity)
    }
    function easeOutCubic(x) { return 1 - Math.pow(1 - Math.min(1, Math.max(0, x)), 3) }

    readonly property real bandX: framed ? 1 : 0
    readonly property real bandY: framed ? 1 : 0
    // framed, the band stops a pixel short of the right edge: the veil's last column is half
    // a texel of the painted image and lets the band through as a bright line
    readonly property real bandWidth: Math.max(0, (framed ? Math.floor(width) - 2 : width) - bandX)
    readonly property real bandHeight: Math.max(0, 0.9 * height - bandY)
    readonly property real drift: clock / 80

    Rectangle {
        x: glow.bandX
        y: glow.bandY
        width: glow.bandWidth
        height: glow.bandHeight
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0 / 6; color: glow.haloColorAt(0.0 + glow.drift) }
            GradientStop { position: 1 / 6; color: glow.haloColorAt(0.1 + glow.drift) }
            GradientStop { position: 2 / 6; color: glow.haloColorAt(0.2 + glow.drift) }
            GradientStop { position: 3 / 6; color: glow.haloColorAt(0.3 + glow.drift) }
            GradientStop { position: 4 / 6; color: glow.haloColorAt(0.4 + glow.drift) }
            GradientStop { position: 5 / 6; color: glow.haloColorAt(0.5 + glow.drift) }
            GradientStop { position: 6 / 6; color: glow.haloColorAt(0.6 + glow.drift) }
        }
    }

    // the two white light spots, centred on the top edge, within the band
    component Spot: RadialGradient {
        id: spot
        required property real centreX
        required property real strength
        x: glow.bandX
        y: glow.bandY
        width: glow.bandWidth
        height: glow.bandHeight
        visible: width > 0 && height > 0
        cached: true
        horizontalOffset: spot.centreX - (x + width / 2)
        verticalOffset: -(y + height / 2)
        horizontalRadius: 0.5 * glow.width
        verticalRadius: 0.5 * glow.width
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.mediaOverlay(spot.strength) }
            GradientStop { position: 1; color: Theme.mediaOverlay(0) }
        }
    }
    Spot { centreX: 0.14 * glow.width; strength: 0.40 }
    Spot { centreX: 0.86 * glow.width; strength: 0.32 }
    // the page colour rising towards the bottom
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: glow.veil(0) }
            GradientStop { position: 0.28; color: glow.veil(0.15) }
            GradientStop { position: 0.55; color: glow.veil(0.56) }
            GradientStop { position: 0.9; color: glow.veil(1) }
            GradientStop { position: 1; color: glow.veil(1) }
        }
    }
    // framed: the page colour at the top, left and right edges
    component EdgeVeil: Rectangle {
        id: edge
        property bool horizontal: false
        property bool fromEnd: false
        anchors.fill: parent
        visible: glow.framed
        gradient: Gradient {
            orientation: edge.horizontal ? Gradient.Horizontal : Gradient.Vertical
            GradientStop { position: edge.fromEnd ? 1 : 0; color: glow.veil(1) }
            GradientStop { position: edge.fromEnd ? 0.96 : 0.04; color: glow.veil(0.6) }
            GradientStop { position: edge.fromEnd ? 0.91 : 0.09; color: glow.veil(0.25) }
            GradientStop { position: edge.fromEnd ? 0.84 : 0.16; color: glow.veil(0) }
            GradientStop { position: edge.fromEnd ? 0 : 1; color: glow.veil(0) }
        }
    }
    EdgeVeil {}
    EdgeVeil { horizontal: true }
    EdgeVeil { horizontal: true; fromEnd: true }
    // the entrance fades the whole glow in from the page colour
    Rectangle {
        anchors.fill: parent
        color: glow.pageColor
        opacity: 1 - glow.easeOutCubic(glow.entrance / 0.8)
        visible: opacity > 0
    }
}
