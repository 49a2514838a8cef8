import QtQuick
import TavoroTV.Auth
import QtQuick.Controls
import TavoroTV.Shared
import TavoroTV.L10n

// After a sign-up: asks to confirm the address, resends the e-mail, and closes by itself once
// the backend reports the address confirmed (checked every 5 s while open). Opened through Dialogs.
HostedDialog {
    id: dialog

    property EmailVerificationViewModel vm: EmailVerificationViewModel {}
    readonly property color amber: Theme.warning

    objectName: "emailVerificationDialog"
    parent: Overlay.overlay
    anchors.centerIn: undefined
    width: parent ? Math.min(450, parent.width - 40) : 450
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? Math.max(24, (parent.height - height) / 2) : 0
    padding: 22

    onOpened: { vm.dialogOpened(); primary.forceActiveFocus() }
    onClosed: vm.dialogClosed()

    Connections {
        target: dialog.vm
        function onCloseRequested() { dialog.close() }
    }

    background: Rectangle {
        radius: Theme.borderRadiusDialog
        color: Theme.dialogSurface
        border.width: 1
        border.color: Theme.monoOverlay(0.08)
    }

    contentItem: Column {
        objectName: "emailVerificationContent"
        spacing: 0
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true

        MaterialIcon { name: "mark_email_unread"; size: 32; color: dialog.amber }
        Item { width: 1; height: 16 }
        Text {
            width: parent.width
            text: L10n.tr("emailVerifyTitle")
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSizeTitlePlus
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 12; visible: status.visible }
        Text {
            id: status
            objectName: "verificationStatus"
            visible: dialog.vm.statusKey.length > 0
            width: parent.width
            text: visible ? L10n.tr(dialog.vm.statusKey) : ""
            color: dialog.vm.sent ? dialog.amber : Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSizeBodySmall
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 20 }
        AuthPrimaryButton {
            id: primary
            objectName: "verificationPrimary"
            width: parent.width
            text: L10n.tr(dialog.vm.sent ? "emailVerifyLater" : "emailVerifyResend")
            busy: dialog.vm.sending
            onActivated: dialog.vm.sent ? dialog.close() : dialog.vm.resend()
        }
        Item { width: 1; height: 6; visible: !dialog.vm.sent }
        Item {
            visible: !dialog.vm.sent
            width: parent.width
            height: later.implicitHeight + 8
            AuthTextButton {
                id: later
                objectName: "verificationLater"
                anchors.centerIn: parent
                text: L10n.tr("emailVerifyLater")
                onClicked: dialog.close()
            }
        }
    }
}
