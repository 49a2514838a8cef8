import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// The title row of a standings view in the player: the title and, after it, its subtitle.
Item {
    id: title
    property string text
    property string subtitle
    property real sizeScale: 1
    property color textColor: Theme.text
    property color dimColor: Theme.textDim

    implicitHeight: row.implicitHeight + 22

    Row {
        id: row
        y: 14
        width: parent.width
        spacing: 8
        Text {
            width: Math.min(implicitWidth, row.width - (sub.visible ? sub.implicitWidth + 8 : 0))
            anchors.baseline: sub.visible ? sub.baseline : undefined
            text: title.text
            color: title.textColor
            font.family: Theme.fontFamily
            font.weight: Font.DemiBold
            font.pixelSize: Theme.fontSizeTitlePlus * (21 / 19) * title.sizeScale
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
        Text {
            id: sub
            visible: title.subtitle.length > 0
            text: title.subtitle
            color: title.dimColor
            font.family: Theme.fontFamily
            font.weight: Font.Medium
            font.pixelSize: Theme.fontSizeBody * title.sizeScale
        }
    }
}
