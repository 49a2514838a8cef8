import QtQuick
import TavoroTV.Shared

// A read-only row: a title and its value at the end, optionally in an accent colour.
Item {
    id: row

    property string title
    property string value
    property color valueColor: Theme.textMuted
    property bool strongValue: false

    width: parent ? parent.width : 0
    height: Math.max(50, Math.max(titleText.implicitHeight, valueText.implicitHeight) + 24)

    Text {
        id: titleText
        anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
        width: (row.width - 44) * 0.6
        text: row.title
        horizontalAlignment: Text.AlignLeft
        color: Theme.text
        font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeBodyLarge; font.weight: Font.Medium
        wrapMode: Text.WordWrap; maximumLineCount: 2; elide: Text.ElideRight
    }
    Text {
        id: valueText
        anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
        width: (row.width - 44) * 0.4
        text: row.value
        horizontalAlignment: Text.AlignRight
        color: row.valueColor
        font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeBody; font.weight: row.strongValue ? Font.DemiBold : Font.Normal
        wrapMode: Text.WrapAnywhere; maximumLineCount: 2; elide: Text.ElideRight
    }
}
