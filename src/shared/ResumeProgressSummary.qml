import QtQuick
import TavoroTV.Shared

// The resume line of a detail page: label, "position / duration" and a bar; nothing at all
// without a label and without a position.
Column {
    id: root

    property string label
    property real positionMs: 0
    property real durationMs: 0
    property bool large: false

    readonly property bool hasContent: DisplayText.resumeHasContent(label, positionMs, durationMs)
    readonly property bool hasClock: positionMs >= 1 && durationMs >= 1

    visible: hasContent
    height: hasContent ? implicitHeight : 0
    spacing: large ? 8 : 6

    Row {
        width: root.width
        spacing: 12
        Text {
            width: parent.width - (clock.visible ? clock.implicitWidth + 12 : 0)
            text: root.label.trim()
            font: Theme.inter(root.large ? 15 : 13, Font.DemiBold)
            color: "white"
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            id: clock
            visible: root.hasClock
            text: DisplayText.resumeClock(root.positionMs) + " / " + DisplayText.resumeClock(root.durationMs)
            font.family: Theme.fontFamily
            font.pixelSize: root.large ? 15 : 13
            font.weight: Font.DemiBold
            color: Theme.mediaOverlay(0.7)
        }
    }
    ProgressLine {
        visible: root.hasClock
        width: root.width
        height: root.large ? 4 : 3
        radius: 2
        color: Theme.mediaOverlay(0.2)
        value: root.durationMs > 0 ? root.positionMs / root.durationMs : 0
    }
}
