import QtQuick
import TavoroTV.Shared

// A feed on one line: its brand, or its label when it has none.
Text {
    property var feed: ({})
    property real size: 13
    property color colour: Theme.textMuted

    text: feed && feed.brand ? feed.brand : (feed && feed.label ? feed.label : "")
    font.family: Theme.fontFamily
    font.weight: Font.DemiBold
    font.pixelSize: size
    color: colour
    elide: Text.ElideRight
    maximumLineCount: 1
    wrapMode: Text.NoWrap
}
