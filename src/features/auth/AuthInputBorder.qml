import QtQuick
import TavoroTV.Auth
import TavoroTV.Shared

// The border of the account fields: a faint hairline at rest that turns, as `focus` goes from
// 0 to 1, into a 1.6-pixel iridescent ring of pastel colours swept around the field.
Canvas {
    id: ring

    property real focusAmount: 0
    property real focusedWidth: 1.6
    property real radius: Theme.borderRadiusControl
    property color restColor: Theme.monoOverlay(0.05)

    // the first colour again at the end closes the ring
    readonly property var pastels: Theme.accountGlowColors.concat([Theme.accountGlowColors[0]])

    function mix(a, b, t) {
        return Qt.rgba(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t)
    }

    onFocusAmountChanged: requestPaint()
    onRestColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const w = 1 + (focusedWidth - 1) * focusAmount
        const inset = w / 2
        const g = ctx.createConicalGradient(width / 2, height / 2, 0)
        for (let i = 0; i < pastels.length; ++i) {
            const p = pastels[i]
            g.addColorStop(i / (pastels.length - 1), mix(restColor, Qt.rgba(p.r, p.g, p.b, 0.9), focusAmount))
        }
        ctx.lineWidth = w
        ctx.strokeStyle = g
        ctx.beginPath()
        ctx.roundedRect(inset, inset, width - 2 * inset, height - 2 * inset, radius, radius)
        ctx.stroke()
    }
}
