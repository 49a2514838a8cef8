import QtQuick
import TavoroTV.Auth
import QtQuick.Controls
import TavoroTV.Shared
import TavoroTV.L10n

// Asks the backend to e-mail a password-reset link. Slides up from the bottom; after the
// request is accepted it only confirms, without telling whether the account exists. Opened
// through Dialogs.
HostedDialog {
    id: sheet

    property ForgotPasswordViewModel vm: null

    objectName: "forgotPasswordSheet"
    parent: Overlay.overlay
    anchors.centerIn: undefined
    width: Math.min(parent ? parent.width : 480, 520)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 0
    topPadding: 28
    leftPadding: 24
    rightPadding: 24
    bottomPadding: 28
    Overlay.modal: Rectangle { color: Theme.scrim(0.42) }

    onAboutToShow: {
        vm = vmComponent.createObject(sheet)
        email.text = ""
        email.input.forceActiveFocus()
    }
    onClosed: {
        if (vm)
            vm.destroy()
        vm = null
        email.text = ""
    }

    Component { id: vmComponent; ForgotPasswordViewModel {} }

    // with less motion asked for the sheet just appears and goes
    enter: Transition { NumberAnimation { property: "y"; from: sheet.parent.height; to: sheet.parent.height - sheet.height; duration: VisualEffects.reducedMotion ? 0 : Theme.durationSettle; easing.type: Easing.OutCubic } }
    exit: Transition { NumberAnimation { property: "y"; to: sheet.parent.height; duration: VisualEffects.reducedMotion ? 0 : Theme.durationBase; easing.type: Easing.InCubic } }

    background: Rectangle {
        color: Theme.dialogSurface
        radius: Theme.borderRadiusDialog
        Rectangle { anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom; height: 20; color: parent.color }
    }

    contentItem: Item {
        implicitHeight: sheet.vm && sheet.vm.state === "success" ? success.implicitHeight : formView.implicitHeight
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true

        Column {
            id: formView
            objectName: "forgotPasswordForm"
            width: parent.width
            visible: !(sheet.vm && sheet.vm.state === "success")
            spacing: 0
            Text {
                width: parent.width
                text: L10n.tr("forgotPasswordTitle")
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSizeTitle
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 20 }
            AuthTextField {
                id: email
                width: parent.width
                inputEnabled: !(sheet.vm && sheet.vm.state === "loading")
                inputHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                placeholder: L10n.tr("email")
                accessibleName: L10n.tr("email")
                errorText: sheet.vm && sheet.vm.emailErrorKey.length > 0 ? L10n.tr(sheet.vm.emailErrorKey) : ""
                onAccepted: sheet.vm.send(email.text)
            }
            Item { width: 1; height: 12; visible: errorBox.visible }
            Rectangle {
                id: errorBox
                objectName: "forgotError"
                visible: sheet.vm !== null && sheet.vm.errorKey.length > 0
                width: parent.width
                height: errorLabel.implicitHeight + 24
                radius: Theme.borderRadius
                color: Theme.withAlpha(Theme.danger, 0.10)
                Text {
                    id: errorLabel
                    anchors.fill: parent
                    anchors.margins: 12
                    text: sheet.vm && sheet.vm.errorKey.length > 0 ? L10n.tr(sheet.vm.errorKey) : ""
                    color: Theme.withAlpha(Theme.danger, 0.9)
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSizeLabel
                    wrapMode: Text.Wrap
                }
            }
            Item { width: 1; height: 20 }
            AuthPrimaryButton {
                objectName: "sendResetLink"
                width: parent.width
                height: 48
                text: L10n.tr("forgotPasswordSendLink")
                busy: sheet.vm !== null && sheet.vm.state === "loading"
                onActivated: sheet.vm.send(email.text)
            }
        }

        Column {
            id: success
            objectName: "forgotSuccess"
            width: parent.width
            visible: sheet.vm !== null && sheet.vm.state === "success"
            spacing: 0
            MaterialIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "mark_email_read"
                size: 48
                color: Theme.text
            }
            Item { width: 1; height: 16 }
            Text {
                width: parent.width
                text: L10n.tr("forgotPasswordConfirmation")
                color: Theme.textMuted
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSizeBody
                lineHeight: 1.5
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 24 }
            AuthPrimaryButton {
                id: closeButton
                width: parent.width
                height: 44
                text: L10n.tr("closeAction")
                onActivated: sheet.close()
                onVisibleChanged: if (visible) forceActiveFocus()
            }
        }
    }
}
