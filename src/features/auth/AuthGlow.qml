import QtQuick
import TavoroTV.Auth
import TavoroTV.Shared

// The drifting colour glow behind the sign-in page: a band of the halo palette that cycles
// once every 80 s, two white light spots, a veil of the page colour towards the bottom (and at
// the edges when framed), fading in with the page's entrance. Takes no input.
Canvas {
    id: glow

    property bool framed: false
    property real clock: 0
    property real entrance: 1
    property color pageColor: "black"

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

    renderStrategy: Canvas.Cooperative
    onClockChanged: requestPaint()
    onEntranceChanged: requestPaint()
    onPageColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        const W = width, H = height
        ctx.reset()
        if (W <= 0 || H <= 0)
            return
        const x0 = framed ? 1 : 0, y0 = framed ? 1 : 0
        const x1 = framed ? W - 1 : W, y1 = 0.9 * H
        ctx.save()
        ctx.beginPath()
        ctx.rect(x0, y0, x1 - x0, y1 - y0)
        ctx.clip()
        const band = ctx.createLinearGradient(x0, 0, x1, 0)
        for (let i = 0; i < 7; ++i)
            band.addColorStop(i / 6, haloColorAt(i * 0.1 + clock / 80))
        ctx.fillStyle = band
        ctx.fillRect(x0, y0, x1 - x0, y1 - y0)
        const spots = [[0.14 * W, 0.40], [0.86 * W, 0.32]]
        for (const s of spots) {
            const g = ctx.createRadialGradient(s[0], 0, 0, s[0], 0, 0.5 * W)
            g.addColorStop(0, Theme.mediaOverlay(s[1]))
            g.addColorStop(1, Theme.mediaOverlay(0))
            ctx.fillStyle = g
            ctx.fillRect(x0, y0, x1 - x0, y1 - y0)
        }
        ctx.restore()

        const down = ctx.createLinearGradient(0, 0, 0, H)
        down.addColorStop(0, veil(0))
        down.addColorStop(0.28, veil(0.15))
        down.addColorStop(0.55, veil(0.56))
        down.addColorStop(0.9, veil(1))
        down.addColorStop(1, veil(1))
        ctx.fillStyle = down
        ctx.fillRect(0, 0, W, H)

        if (framed) {
            const edges = [[0, 0, 0, H], [0, 0, W, 0], [W, 0, 0, 0]]
            for (const e of edges) {
                const g = ctx.createLinearGradient(e[0], e[1], e[2], e[3])
                g.addColorStop(0, veil(1))
                g.addColorStop(0.04, veil(0.6))
                g.addColorStop(0.09, veil(0.25))
                g.addColorStop(0.16, veil(0))
                g.addColorStop(1, veil(0))
                ctx.fillStyle = g
                ctx.fillRect(0, 0, W, H)
            }
        }

        const e = easeOutCubic(entrance / 0.8)
        if (e < 1) {
            ctx.fillStyle = veil(1 - e)
            ctx.fillRect(0, 0, W, H)
        }
    }
}
