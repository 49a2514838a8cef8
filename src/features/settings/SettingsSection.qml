import QtQuick
import TavoroTV.Shared

// A caption in small capitals above its card (or cards), stretched to the panel's width.
Column {
    id: section

    property string caption
    default property alias content: body.data

    width: parent ? parent.width : 0
    spacing: 9

    Text {
        x: 16
        width: section.width - 32
        text: section.caption.toUpperCase()
        horizontalAlignment: Text.AlignLeft
        color: Theme.textDim
        font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeCaption; font.weight: Font.DemiBold; font.letterSpacing: 0.825
        elide: Text.ElideRight
    }
    Column {
        id: body
        width: section.width
        spacing: 20
    }
}
