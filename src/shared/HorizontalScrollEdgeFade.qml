import QtQuick
import TavoroTV.Shared

// Fades the left and right edges of a horizontal list only while there is more to scroll that
// way: each edge over as many pixels as remain, at most fadeWidth.
FadeMask {
    id: root

    property Flickable flickable: null
    property real fadeWidth: 24

    readonly property real lowest: flickable ? flickable.originX - flickable.leftMargin : 0
    readonly property real highest: flickable ? Math.max(lowest, flickable.originX + flickable.contentWidth
                                                          + flickable.rightMargin - flickable.width) : 0
    readonly property real leading: flickable ? Math.min(Math.max(flickable.contentX - lowest, 0), fadeWidth) : 0
    readonly property real trailing: flickable ? Math.min(Math.max(highest - flickable.contentX, 0), fadeWidth) : 0

    vertical: false
    startAlpha: 0
    endAlpha: 0
    rampStart: width > 0 ? Math.min(Math.max(leading / width, 0), 0.5) : 0
    rampEnd: width > 0 ? 1 - Math.min(Math.max(trailing / width, 0), 0.5) : 1
}
