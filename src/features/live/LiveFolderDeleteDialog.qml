import QtQuick
import QtQuick.Controls as C
import TavoroTV.L10n
import TavoroTV.Shared

// Asks before deleting a folder: its channels stay favourites. Cancel answers false, Delete
// folder (in red) true; Escape and the scrim answer nothing, which counts as false.
HostedDialog {
    id: dialog

    property string folderName

    objectName: "liveFolderDeleteDialog"
    padding: 24
    width: parent ? Math.min(420, parent.width - 32) : 420
    C.Overlay.modal: Rectangle { color: Theme.scrim(0.42) }
    background: Rectangle { radius: Theme.borderRadiusDialog; color: Theme.dialogSurface; border.color: Theme.border }
    onOpened: cancel.forceActiveFocus()

    contentItem: Column {
        spacing: 16
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true
        Text {
            width: parent.width
            text: L10n.tr("favoriteFolderDelete")
            horizontalAlignment: Text.AlignLeft
            font: Theme.inter(Theme.fontSizeTitle, Font.Bold)
            color: Theme.text
        }
        Text {
            width: parent.width
            text: L10n.tr("favoriteFolderDeleteConfirm", [dialog.folderName])
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.WordWrap
            font: Theme.inter(Theme.fontSizeBody)
            color: Theme.textMuted
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            OutlinedPillButton {
                id: cancel
                objectName: "folderDeleteCancel"
                text: L10n.tr("favoriteFolderCancel")
                onClicked: dialog.finish(false)
            }
            OutlinedPillButton {
                objectName: "folderDeleteConfirm"
                text: L10n.tr("favoriteFolderDelete")
                foreground: Theme.danger
                onClicked: dialog.finish(true)
            }
        }
    }
}
