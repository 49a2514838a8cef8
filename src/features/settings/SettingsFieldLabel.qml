import QtQuick
import TavoroTV.Shared

// A field's caption above it: Inter 13 px medium, muted, 4 px in from the start and 7 px above
// the field; caption and field take the full width.
Column {
    id: labelled

    property string label
    default property alias field: fieldHolder.data

    Text {
        objectName: "settingsFieldCaption"
        width: parent.width
        leftPadding: 4
        rightPadding: 4
        text: labelled.label
        color: Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSizeBodySmall
        font.weight: Font.Medium
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignLeft
    }
    Item { width: 1; height: 7 }
    Item {
        id: fieldHolder
        width: parent.width
        height: childrenRect.height
    }
}
