import QtQuick
import TavoroTV.Shared

// An information mark and a short muted text, under a settings page's tabs.
Row {
    property alias text: label.text

    spacing: 8
    MaterialIcon { name: "info_outline"; size: 16; color: Theme.textMuted; anchors.verticalCenter: parent.verticalCenter }
    Text {
        id: label
        width: parent.width - 24
        color: Theme.textMuted
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeLabel
    }
}
