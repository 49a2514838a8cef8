import QtQuick
import TavoroTV.Shared

// A short explanation under a card.
Item {
    property alias text: label.text

    width: parent ? parent.width : 0
    height: label.implicitHeight + 8
    Text {
        id: label
        x: 16
        y: 8
        width: parent.width - 32
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.WordWrap
        lineHeight: 1.4
        color: Theme.textDim
        font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeLabel
    }
}
