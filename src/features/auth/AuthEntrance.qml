import QtQuick
import TavoroTV.Auth

// One block's share of the page's entrance: `t` runs from 0 to 1 (easeOutCubic) while the
// page's entrance moves from `begin` to `end`. Blocks bind opacity, rise and scale to it.
QtObject {
    property real entrance: 1
    property real begin: 0
    property real end: 1
    property real rise: 16
    property real startScale: 1

    readonly property real t: {
        const span = Math.max(0.0001, end - begin)
        const x = Math.min(1, Math.max(0, (entrance - begin) / span))
        return 1 - Math.pow(1 - x, 3)
    }
    readonly property real offset: rise * (1 - t)
    readonly property real scale: startScale + (1 - startScale) * t
}
