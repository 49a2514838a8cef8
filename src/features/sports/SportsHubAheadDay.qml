import QtQuick
import TavoroTV.Shared

// The day a line's match is listed under when that is not today ("Tomorrow", a weekday, a
// short date); the label comes worded from the line.
Text {
    property var line: ({})
    property real size: 12
    property color colour: Theme.textMuted

    visible: text.length > 0
    text: line && line.aheadLabel ? line.aheadLabel : ""
    font.family: Theme.fontFamily
    font.weight: Font.Medium
    font.pixelSize: size
    color: colour
    elide: Text.ElideRight
    maximumLineCount: 1
    wrapMode: Text.NoWrap
}
