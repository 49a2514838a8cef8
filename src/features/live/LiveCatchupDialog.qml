import QtQuick
import QtQuick.Controls as C
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Live

// A channel's catch-up programmes by day on dark glass: the header with the channel's name, the
// day tabs (newest first) and the day's programmes, the one on air first. Choosing a programme
// closes the dialog and opens the player on it from its start. Keyboard: Left and Right change
// the day, Up and Down move through the programmes, Enter plays, Escape closes.
HostedDialog {
    id: dialog

    property var streamId: 0
    property string channelName
    property string logo

    objectName: "liveCatchupDialog"
    padding: 0
    width: parent ? Math.min(460, parent.width - 32) : 460
    height: parent ? Math.min(560, parent.height * 0.74) : 560
    C.Overlay.modal: Rectangle { color: Theme.scrim(0.66) }
    background: Rectangle {
        radius: Theme.borderRadiusDialog
        color: Theme.withAlpha(Theme.mediaPanelSurface, 0.94)
        border.color: Theme.mediaOverlay(0.12)
    }

    function playRow(row) {
        if (catchupVm.play(row))
            dialog.finish(true)
    }

    LiveCatchupViewModel {
        id: catchupVm
        streamId: dialog.streamId
        channelName: dialog.channelName
        logo: dialog.logo
    }

    contentItem: FocusScope {
        id: body
        focus: true
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true

        // header: badge, label and channel name, close button
        Item {
            id: header
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: 72
            Rectangle {
                id: badge
                anchors { left: parent.left; leftMargin: 18; verticalCenter: parent.verticalCenter }
                width: 38
                height: 38
                radius: Theme.borderRadiusPillPlus
                color: Theme.mediaOverlay(0.12)
                MaterialIcon { anchors.centerIn: parent; name: "history"; size: 20; color: Theme.mediaText }
            }
            Column {
                anchors { left: badge.right; leftMargin: 12; right: close.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
                spacing: 2
                Text {
                    width: parent.width
                    text: L10n.tr("playerCatchup")
                    font: Theme.inter(Theme.fontSizeLabel, Font.Medium)
                    color: Theme.mediaTextMuted
                    horizontalAlignment: Text.AlignLeft
                }
                Text {
                    objectName: "catchupChannelName"
                    width: parent.width
                    text: dialog.channelName
                    font: Theme.inter(Theme.fontSizeTitleSmall, Font.DemiBold)
                    color: Theme.mediaText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                }
            }
            GlassIconButton {
                id: close
                objectName: "catchupClose"
                anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                icon: "close"
                diameter: 34
                iconSize: 18
                blur: false
                onTapped: dialog.finish(undefined)
                ToolTipArea { anchors.fill: parent; text: L10n.tr("closeAction"); hovered: close.hovered }
            }
        }

        LiveCatchupDayView {
            id: content
            anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }
            focus: true
            catchup: catchupVm
            onRowChosen: function(row) { dialog.playRow(row) }
        }
    }
}
