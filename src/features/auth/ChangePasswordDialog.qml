import QtQuick
import TavoroTV.Auth
import TavoroTV.Shared
import TavoroTV.L10n

// Changes the account password, or sets a first one for an account signed in through Google
// or Apple (then no current password is asked for).
AccountDialogFrame {
    id: dialog

    property bool hadPassword: true
    property ChangePasswordDialogViewModel vm: null

    objectName: "changePasswordDialog"
    implicitWidth: 460
    title: L10n.tr(hadPassword ? "changePasswordTitle" : "setPasswordTitle")

    onAboutToShow: {
        vm = vmComponent.createObject(dialog, {hasPassword: hadPassword})
        current.text = ""
        next.text = ""
        confirmation.text = ""
        ;(hadPassword ? current : next).input.forceActiveFocus()
    }
    onClosed: {
        current.text = ""
        next.text = ""
        confirmation.text = ""
        if (vm)
            vm.destroy()
        vm = null
    }
    Component { id: vmComponent; ChangePasswordDialogViewModel {} }
    Connections {
        target: dialog.vm
        function onSucceeded() { dialog.finish(true) }
    }

    component PasswordEntry: AuthTextField {
        property bool shown: false
        width: parent.width
        password: true
        revealed: shown
        inputEnabled: !(dialog.vm && dialog.vm.busy)
        onRevealToggled: shown = !shown
    }

    PasswordEntry {
        id: current
        visible: dialog.hadPassword
        placeholder: L10n.tr("currentPassword")
        accessibleName: L10n.tr("currentPassword")
        errorText: dialog.vm && dialog.vm.currentErrorKey.length > 0 ? L10n.tr(dialog.vm.currentErrorKey) : ""
    }
    PasswordEntry {
        id: next
        placeholder: L10n.tr("newPassword")
        accessibleName: L10n.tr("newPassword")
        errorText: dialog.vm && dialog.vm.newErrorKey.length > 0 ? L10n.tr(dialog.vm.newErrorKey) : ""
    }
    PasswordEntry {
        id: confirmation
        placeholder: L10n.tr("confirmNewPassword")
        accessibleName: L10n.tr("confirmNewPassword")
        errorText: dialog.vm && dialog.vm.confirmErrorKey.length > 0 ? L10n.tr(dialog.vm.confirmErrorKey) : ""
        onAccepted: dialog.vm.submit(current.text, next.text, confirmation.text)
    }
    Text {
        visible: dialog.vm !== null && dialog.vm.errorKey.length > 0
        width: parent.width
        text: visible ? L10n.tr(dialog.vm.errorKey) : ""
        color: Theme.danger
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSizeLabel
        wrapMode: Text.Wrap
    }
    AuthPrimaryButton {
        objectName: "savePassword"
        width: parent.width
        height: 44
        text: L10n.tr("profilesSave")
        busy: dialog.vm !== null && dialog.vm.busy
        onActivated: dialog.vm.submit(current.text, next.text, confirmation.text)
    }
    AuthTextButton {
        anchors.horizontalCenter: parent.horizontalCenter
        text: L10n.tr("dialogCancel")
        onClicked: dialog.finish(false)
    }
}
