import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// Heads a panel: the cloud mark and what it means.
Item {
    width: parent ? parent.width : 0
    height: row.height
    Row {
        id: row
        width: parent.width
        spacing: 7
        MaterialIcon { id: cloud; name: "cloud"; size: 15; color: Theme.textDim; anchors.verticalCenter: parent.verticalCenter }
        Text {
            width: parent.width - cloud.width - 7
            text: L10n.tr("settingsSyncedAcrossDevices")
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.WordWrap
            color: Theme.textDim
            font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeLabel
        }
    }
}
