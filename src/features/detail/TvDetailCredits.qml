import QtQuick
import TavoroTV.Shared
import TavoroTV.Detail

// The cast and director lines beside the hero, over a soft haze; nothing without either.
Item {
    id: root

    property string castLabel
    property var cast: []
    property string directorLabel
    property string director

    function line(label, value) {
        const esc = function(t) { return t.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;") }
        return "<font color=\"" + Theme.mediaOverlay(0.5) + "\">" + esc(label) + " </font><font color=\"" + Theme.mediaOverlay(0.9) + "\">" + esc(value) + "</font>"
    }

    visible: cast.length > 0 || director.length > 0
    implicitHeight: lines.height

    TvDetailTextHaze { target: castLine }
    TvDetailTextHaze { target: directorLine }
    Column {
        id: lines
        width: root.width
        Text {
            id: castLine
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
            id: directorLine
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
}
