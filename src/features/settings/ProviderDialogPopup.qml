import QtQuick
import QtQuick.Controls as C
import TavoroTV.L10n
import TavoroTV.Settings
import TavoroTV.Shared

// The provider dialog as the dialog host shows it: modal over a 42 % black veil, kept 16 px from
// the sides and 24 px from the top and bottom. A click outside or Escape closes it in every state;
// it also closes once its view model has (after a save, or the close control).
HostedDialog {
    id: popup

    property ProviderDialogViewModel vm: null

    objectName: "providerDialog"
    anchors.centerIn: undefined
    padding: 0
    width: parent ? Math.min(460, parent.width - 32) : 460
    height: frame.implicitHeight
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? Math.max(24, (parent.height - height) / 2) : 24
    C.Overlay.modal: Rectangle { color: Theme.scrim(0.42) }
    background: Item {}
    onClosed: if (popup.vm && popup.vm.shown) popup.vm.dismiss()

    Connections {
        target: popup.vm
        function onClosed() { popup.close() }
    }

    contentItem: ProviderDialog {
        id: frame
        vm: popup.vm
        availableHeight: popup.parent ? popup.parent.height - 48 : 600
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true
    }
}
