import QtQuick
import TavoroTV.Auth
import TavoroTV.Shared
import TavoroTV.L10n

// The settings' sign-in dialog: e-mail and password only, in sign-in or create-account mode.
// A new account is asked to confirm its address before the dialog closes.
AccountDialogFrame {
    id: dialog

    property AccountAuthDialogViewModel vm: null

    objectName: "accountAuthDialog"
    title: L10n.tr(vm && vm.createMode ? "createTavoroAccountTitle" : "connectTavoroAccount")

    onAboutToShow: {
        vm = vmComponent.createObject(dialog)
        email.text = ""
        password.text = ""
        email.input.forceActiveFocus()
    }
    onClosed: {
        password.text = ""
        if (vm)
            vm.destroy()
        vm = null
    }
    Component { id: vmComponent; AccountAuthDialogViewModel {} }
    Connections {
        target: dialog.vm
        function onSucceeded(verify) {
            password.text = ""
            if (!verify) {
                dialog.finish(true)
                return
            }
            const self = dialog
            Dialogs.open("Auth/EmailVerificationDialog.qml", {}, function() {
                if (self && typeof self.finish === "function")
                    self.finish(true)
            })
        }
    }

    AuthTextField {
        id: email
        width: parent.width
        inputEnabled: !(dialog.vm && dialog.vm.busy)
        inputHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
        placeholder: L10n.tr("email")
        accessibleName: L10n.tr("email")
        errorText: dialog.vm && dialog.vm.emailErrorKey.length > 0 ? L10n.tr(dialog.vm.emailErrorKey) : ""
        onAccepted: password.input.forceActiveFocus()
    }
    AuthTextField {
        id: password
        width: parent.width
        password: true
        revealed: shown
        property bool shown: false
        inputEnabled: !(dialog.vm && dialog.vm.busy)
        placeholder: L10n.tr("password")
        accessibleName: L10n.tr("password")
        errorText: dialog.vm && dialog.vm.passwordErrorKey.length > 0 ? L10n.tr(dialog.vm.passwordErrorKey) : ""
        onRevealToggled: shown = !shown
        onAccepted: dialog.vm.submit(email.text, password.text)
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
    AuthTextButton {
        enabled: !(dialog.vm && dialog.vm.busy)
        text: L10n.tr(dialog.vm && dialog.vm.createMode ? "alreadyHaveTavoroAccount" : "createTavoroAccount")
        onClicked: dialog.vm.createMode = !dialog.vm.createMode
    }
    Row {
        anchors.right: parent.right
        spacing: 12
        AuthTextButton {
            anchors.verticalCenter: parent.verticalCenter
            enabled: !(dialog.vm && dialog.vm.busy)
            text: L10n.tr("dialogCancel")
            onClicked: dialog.finish(false)
        }
        AuthPrimaryButton {
            objectName: "authDialogSubmit"
            width: Math.max(120, submitLabel.implicitWidth + 40)
            height: 40
            text: L10n.tr(dialog.vm && dialog.vm.createMode ? "createAccount" : "connect")
            busy: dialog.vm !== null && dialog.vm.busy
            onActivated: dialog.vm.submit(email.text, password.text)
            Text { id: submitLabel; visible: false; text: parent.text; font.pixelSize: Theme.fontSizeBodyLarge; font.weight: Font.DemiBold }
        }
    }
}
