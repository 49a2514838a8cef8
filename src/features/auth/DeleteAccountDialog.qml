import QtQuick
import TavoroTV.Auth
import TavoroTV.Shared
import TavoroTV.L10n

// Asks before the account is deleted; with an account address, that address must be typed again.
// Opened through Dialogs by the account section, whose view model deletes the account.
AccountDialogFrame {
    id: dialog

    property BackendAccountSectionViewModel vm
    property string mismatch: ""
    readonly property color destructive: Theme.danger

    objectName: "deleteAccountDialog"
    title: L10n.tr("deleteAccountTitle")
    titleColor: destructive
    veil: 0.55
    onAboutToShow: { confirmField.text = ""; mismatch = ""; cancelDelete.forceActiveFocus() }

    Text {
        width: parent.width
        text: L10n.tr("deleteAccountMessage")
        color: Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSizeBody
        lineHeight: 1.5
        wrapMode: Text.Wrap
    }
    AuthTextField {
        id: confirmField
        visible: dialog.vm !== null && dialog.vm.accountEmail.length > 0
        width: parent.width
        placeholder: L10n.tr("deleteAccountEmailLabel")
        accessibleName: L10n.tr("deleteAccountEmailLabel")
        inputHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
        errorText: dialog.mismatch
    }
    Row {
        anchors.right: parent.right
        spacing: 12
        AuthTextButton {
            id: cancelDelete
            text: L10n.tr("dialogCancel")
            onClicked: dialog.finish(false)
        }
        AuthTextButton {
            objectName: "confirmDelete"
            text: L10n.tr("deleteAccountConfirmButton")
            color: dialog.destructive
            onClicked: {
                if (!dialog.vm)
                    return
                if (dialog.vm.accountEmail.length > 0 && !dialog.vm.deletionConfirmed(confirmField.text)) {
                    dialog.mismatch = L10n.tr("deleteAccountEmailMismatch")
                    return
                }
                const vm = dialog.vm
                dialog.finish(true)
                vm.deleteAccount()
            }
        }
    }
}
