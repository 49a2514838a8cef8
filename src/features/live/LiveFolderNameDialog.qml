import QtQuick
import QtQuick.Controls as C
import TavoroTV.L10n
import TavoroTV.Shared

// The name of a new or renamed folder: one field of at most 24 characters, focused at the open,
// with the caller's error under it. Enter or the confirm button answer the typed name; a blank
// name keeps the dialog open and clears the error. Cancel, Escape or the scrim answer nothing.
HostedDialog {
    id: dialog

    property string titleKey: "favoriteFolderNew"
    property string confirmKey: "favoriteFolderCreate"
    property string initialName
    property string errorKey

    function submit() {
        if (field.text.trim().length === 0) {
            dialog.errorKey = ""
            return
        }
        dialog.finish(field.text)
    }

    objectName: "liveFolderNameDialog"
    padding: 24
    width: parent ? Math.min(420, parent.width - 32) : 420
    C.Overlay.modal: Rectangle { color: Theme.scrim(0.42) }
    background: Rectangle { radius: Theme.borderRadiusDialog; color: Theme.dialogSurface; border.color: Theme.border }
    onOpened: { field.forceActiveFocus(); field.selectAll() }

    contentItem: Column {
        spacing: 16
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true
        Text {
            width: parent.width
            text: L10n.tr(dialog.titleKey)
            horizontalAlignment: Text.AlignLeft
            font: Theme.inter(Theme.fontSizeTitle, Font.Bold)
            color: Theme.text
        }
        Column {
            width: parent.width
            spacing: 6
            Text {
                text: L10n.tr("favoriteFolderNameLabel")
                font: Theme.inter(Theme.fontSizeLabel, Font.Medium)
                color: Theme.textMuted
            }
            C.TextField {
                id: field
                objectName: "folderNameField"
                width: parent.width
                text: dialog.initialName
                maximumLength: 24
                placeholderText: L10n.tr("favoriteFolderNameHint")
                placeholderTextColor: Theme.monoOverlay(0.3)
                color: Theme.text
                font: Theme.inter(Theme.fontSizeBodyLarge)
                horizontalAlignment: TextInput.AlignLeft
                selectByMouse: true
                leftPadding: 14
                rightPadding: 14
                topPadding: 10
                bottomPadding: 10
                background: Rectangle {
                    radius: Theme.borderRadiusXs
                    color: Theme.monoOverlay(0.06)
                    border.width: field.activeFocus ? 2 : 1
                    border.color: field.activeFocus ? Theme.accent : Theme.monoOverlay(0.12)
                }
                Keys.onReturnPressed: dialog.submit()
                Keys.onEnterPressed: dialog.submit()
            }
            Text {
                objectName: "folderNameError"
                visible: dialog.errorKey.length > 0
                width: parent.width
                text: visible ? L10n.tr(dialog.errorKey) : ""
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.WordWrap
                font: Theme.inter(Theme.fontSizeLabel)
                color: Theme.dangerText
            }
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            OutlinedPillButton {
                objectName: "folderNameCancel"
                text: L10n.tr("favoriteFolderCancel")
                onClicked: dialog.finish(undefined)
            }
            OutlinedPillButton {
                objectName: "folderNameConfirm"
                text: L10n.tr(dialog.confirmKey)
                onClicked: dialog.submit()
            }
        }
    }
}
