import QtQuick
import QtQuick.Controls as C
import TavoroTV.L10n
import TavoroTV.Settings
import TavoroTV.Shared

// Where the window shows the provider dialog: modal over a 42 % black veil, kept 16 px from the
// sides and 24 px from the top and bottom. A click outside or Escape closes it in every state.
Item {
    id: layer

    readonly property ProviderDialogViewModel vm: ProviderDialogHost.dialog

    onVmChanged: {
        if (vm)
            popup.open()
        else
            popup.close()
    }

    C.Popup {
        id: popup
        objectName: "providerDialog"
        parent: C.Overlay.overlay
        modal: true
        focus: true
        padding: 0
        closePolicy: C.Popup.CloseOnEscape | C.Popup.CloseOnPressOutside
        width: parent ? Math.min(460, parent.width - 32) : 460
        height: frame.implicitHeight
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? Math.max(24, (parent.height - height) / 2) : 24
        C.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.42) }
        background: Item {}
        onClosed: if (layer.vm) layer.vm.dismiss()

        contentItem: ProviderDialog {
            id: frame
            vm: layer.vm
            availableHeight: popup.parent ? popup.parent.height - 48 : 600
            LayoutMirroring.enabled: L10n.mirrored
            LayoutMirroring.childrenInherit: true
        }
    }
}
