import QtQuick
import QtQuick.Controls as C
import TavoroTV.L10n
import TavoroTV.Shared

// A two-button question (or a one-button notice without `cancelText`): title, message and text
// buttons; the cancel button holds the focus at the open unless `focusConfirm` is set. Answers
// the confirm value (true unless given) from the confirm button, nothing otherwise.
HostedDialog {
    id: dialog

    property string heading
    property string body
    // what the confirm button answers
    property var confirmValue: true
    property string confirmText
    property string cancelText: L10n.tr("dialogCancel")
    property bool destructive: false
    property bool focusConfirm: false
    property bool selectableMessage: false
    default property alias extra: extraHolder.data

    objectName: "settingsAlertDialog"
    padding: 24
    width: parent ? Math.min(480 + 48, parent.width - 32) : 528
    C.Overlay.modal: Rectangle { color: Theme.scrim(0.42) }
    onOpened: (dialog.focusConfirm || cancelButton.visible === false ? confirmButton : cancelButton).forceActiveFocus()

    background: Rectangle {
        radius: Theme.borderRadius
        color: Theme.surface2
        border.color: Theme.monoOverlay(0.07)
        border.width: 1
    }

    component TextButton: Item {
        id: button
        property string text
        property color textColor: Theme.text
        property bool strong: false
        signal clicked()
        implicitWidth: label.implicitWidth + 28
        implicitHeight: 40
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: text
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        Keys.onSpacePressed: clicked()
        Rectangle { anchors.fill: parent; radius: height / 2; color: Theme.monoOverlay(area.containsMouse ? 0.06 : 0) }
        Rectangle {
            objectName: "focusRing"
            anchors.fill: parent
            visible: button.activeFocus
            radius: height / 2
            color: Theme.monoOverlay(0.08)
            border.width: 2
            border.color: Theme.accent
        }
        Text {
            id: label
            anchors.centerIn: parent
            text: button.text
            color: button.textColor
            font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeBody; font.weight: button.strong ? Font.DemiBold : Font.Medium
        }
        MouseArea { id: area; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: button.clicked() }
    }

    contentItem: Column {
        spacing: 16
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true

        Text {
            width: parent.width
            text: dialog.heading
            horizontalAlignment: Text.AlignLeft
            color: Theme.text
            font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeTitle; font.weight: Font.Bold
            wrapMode: Text.WordWrap
        }
        TextEdit {
            objectName: "alertMessage"
            width: parent.width
            text: dialog.body
            readOnly: true
            selectByMouse: dialog.selectableMessage
            activeFocusOnPress: dialog.selectableMessage
            horizontalAlignment: Text.AlignLeft
            color: Theme.textMuted
            selectionColor: Theme.monoOverlay(0.2)
            selectedTextColor: Theme.text
            font: Theme.inter(Theme.fontSizeBodySmallPlus, 400)
            wrapMode: Text.WordWrap
        }
        Column { id: extraHolder; width: parent.width; spacing: 8 }
        Row {
            anchors.right: parent.right
            spacing: 8
            TextButton {
                id: cancelButton
                objectName: "alertCancel"
                visible: dialog.cancelText.length > 0
                text: dialog.cancelText
                textColor: Theme.textMuted
                onClicked: dialog.finish(undefined)
            }
            TextButton {
                id: confirmButton
                objectName: "alertConfirm"
                text: dialog.confirmText
                strong: true
                textColor: dialog.destructive ? Theme.dangerBright : Theme.text
                onClicked: dialog.finish(dialog.confirmValue)
            }
        }
    }
}
