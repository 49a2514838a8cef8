import QtQuick
import TavoroTV.Shared

// Fades the last 18 % of vertically scrolling content while more lies below; the fade lifts
// over 160 ms once the end is reached (less than half a pixel left).
FadeMask {
    id: root

    property Flickable flickable: null
    property real strength: 1

    readonly property bool atEnd: flickable
                                  ? Math.max(flickable.contentHeight + flickable.originY + flickable.bottomMargin
                                             - flickable.height - flickable.contentY, 0) < 0.5
                                  : false

    vertical: true
    rampEnd: 0.82
    endAlpha: 1 - strength
    states: State { when: root.atEnd; PropertyChanges { target: root; strength: 0 } }
    transitions: Transition { NumberAnimation { property: "strength"; duration: 160 } }
}
