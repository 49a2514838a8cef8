import QtQuick
import Qt5Compat.GraphicalEffects
import TavoroTV.Shared
import TavoroTV.Detail

// The cast and director lines beside the hero; nothing without either.
Column {
    id: root

    property string castLabel
    property var cast: []
    property string directorLabel
    property string director

    function line(label, value) {
        const esc = function(t) { return t.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;") }
        return "<font color=\"" + Theme.mediaOverlay(0.5) + "\">" + esc(label) + " </font><font color=\"" + Theme.mediaOverlay(0.9) + "\">" + esc(value) + "</font>"
    }

    // the shadow is made once the page has drawn a frame (see TvDetailHero)
    readonly property bool shadowed: drawn.open
    // a frame reached the screen: told in C++, as a script handler of the render thread's swap
    // is handed across threads at every frame the page lives
    FrameGate { id: drawn; visible: false }

    visible: cast.length > 0 || director.length > 0
    layer.enabled: visible && shadowed
    layer.effect: DropShadow { radius: Theme.textShadowRadius; samples: 25; cached: true; color: Theme.scrim(0.4); horizontalOffset: 0; verticalOffset: 0 }

    Text {
        objectName: "castLine"
        visible: root.cast.length > 0
        width: root.width
        // set, so that mirroring turns it to the right
        horizontalAlignment: Text.AlignLeft
        text: root.line(root.castLabel, root.cast.join(", "))
        textFormat: Text.StyledText
        font: Theme.inter(Theme.fontSizeCaptionPlus, 500)
        lineHeightMode: Text.ProportionalHeight
        lineHeight: 1.45
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    Text {
        objectName: "directorLine"
        visible: root.director.length > 0
        width: root.width
        horizontalAlignment: Text.AlignLeft
        text: root.line(root.directorLabel, root.director)
        textFormat: Text.StyledText
        font: Theme.inter(Theme.fontSizeCaptionPlus, 500)
        lineHeightMode: Text.ProportionalHeight
        lineHeight: 1.45
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
