import QtQuick
import QtQuick.Controls as C
import TavoroTV.L10n
import TavoroTV.Shared

// Asks before removing downloads from the device: Cancel answers false, Delete (in red) true;
// Escape and a click outside answer with nothing, which counts as false.
HostedDialog {
    id: dialog

    property int count: 1

    objectName: "offlineDeleteDialog"
    padding: 24
    width: parent ? Math.min(400, parent.width - 32) : 400
    C.Overlay.modal: Rectangle { color: Theme.scrim(0.42) }
    background: Rectangle { radius: Theme.borderRadiusDialog; color: Theme.dialogSurface; border.color: Theme.border }

    contentItem: Column {
        spacing: 20
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true
        Text {
            width: parent.width
            text: L10n.tr("offlineLibraryDeleteConfirm", [dialog.count])
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSizeSubtitle
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            OutlinedPillButton {
                objectName: "offlineDeleteCancel"
                text: L10n.tr("offlineLibraryCancel")
                onClicked: dialog.finish(false)
            }
            OutlinedPillButton {
                objectName: "offlineDeleteConfirm"
                text: L10n.tr("offlineLibraryDelete")
                foreground: Theme.danger
                onClicked: dialog.finish(true)
            }
        }
    }
}
