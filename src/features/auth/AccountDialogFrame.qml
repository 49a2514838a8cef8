import QtQuick
import TavoroTV.Auth
import QtQuick.Controls
import TavoroTV.Shared
import TavoroTV.L10n

// A centred modal dialog of the account section over a black veil, opened through Dialogs; it
// answers true once it has done its work, false (or nothing, dismissed) otherwise.
HostedDialog {
    id: frame

    property string title
    property color titleColor: Theme.text
    property real veil: 0.42
    default property alias content: body.data

    parent: Overlay.overlay
    anchors.centerIn: undefined
    width: parent ? Math.min(implicitWidth, parent.width - 40) : implicitWidth
    implicitWidth: 380
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? Math.max(24, (parent.height - height) / 2) : 0
    padding: 22
    Overlay.modal: Rectangle { color: Theme.scrim(frame.veil) }
    onAboutToShow: result = false

    background: Rectangle {
        radius: Theme.borderRadiusDialog
        color: Theme.dialogSurface
        border.width: 1
        border.color: Theme.monoOverlay(0.08)
    }

    contentItem: Column {
        spacing: 16
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true
        Text {
            width: parent.width
            text: frame.title
            color: frame.titleColor
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSizeTitle
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
        Column {
            id: body
            width: parent.width
            spacing: 14
        }
    }
}
