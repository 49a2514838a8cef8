import QtQuick
import TavoroTV.Auth
import TavoroTV.Shared

// The drifting colour glow behind the sign-in page: a band of the halo palette that cycles
// once every 80 s, two white light spots, a veil of the page colour towards the bottom (and at
// the edges when framed), fading in with the page's entrance. Takes no input.
// Only the band moves, so it is a gradient the scene graph redraws from its stops; the spots and
// veils are painted once per size or colour. Painting everything each tick kept a processor
// core busy for as long as the page was open.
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

    Canvas {
        id: still
        anchors.fill: parent
        renderStrategy: Canvas.Cooperative

        Connections {
            target: glow
            function onPageColorChanged() { still.requestPaint() }
            function onFramedChanged() { still.requestPaint() }
        }
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()

        onPaint: {
            const ctx = getContext("2d")
            const W = width, H = height
            ctx.reset()
            if (W <= 0 || H <= 0)
                return
            ctx.save()
            ctx.beginPath()
            ctx.rect(glow.bandX, glow.bandY, glow.bandWidth, glow.bandHeight)
            ctx.clip()
            const spots = [[0.14 * W, 0.40], [0.86 * W, 0.32]]
            for (const s of spots) {
                const g = ctx.createRadialGradient(s[0], 0, 0, s[0], 0, 0.5 * W)
                g.addColorStop(0, Theme.mediaOverlay(s[1]))
                g.addColorStop(1, Theme.mediaOverlay(0))
                ctx.fillStyle = g
                ctx.fillRect(glow.bandX, glow.bandY, glow.bandWidth, glow.bandHeight)
            }
            ctx.restore()

            const down = ctx.createLinearGradient(0, 0, 0, H)
            down.addColorStop(0, glow.veil(0))
            down.addColorStop(0.28, glow.veil(0.15))
            down.addColorStop(0.55, glow.veil(0.56))
            down.addColorStop(0.9, glow.veil(1))
            down.addColorStop(1, glow.veil(1))
            ctx.fillStyle = down
            ctx.fillRect(0, 0, W, H)

            if (glow.framed) {
                const edges = [[0, 0, 0, H], [0, 0, W, 0], [W, 0, 0, 0]]
                for (const e of edges) {
                    const g = ctx.createLinearGradient(e[0], e[1], e[2], e[3])
                    g.addColorStop(0, glow.veil(1))
                    g.addColorStop(0.04, glow.veil(0.6))
                    g.addColorStop(0.09, glow.veil(0.25))
                    g.addColorStop(0.16, glow.veil(0))
                    g.addColorStop(1, glow.veil(0))
                    ctx.fillStyle = g
                    ctx.fillRect(0, 0, W, H)
                }
            }
        }
    }

    // the entrance fades the whole glow in from the page colour
    Rectangle {
        anchors.fill: parent
        color: glow.pageColor
        opacity: 1 - glow.easeOutCubic(glow.entrance / 0.8)
        visible: opacity > 0
    }
}
