import QtQuick
import QtQuick.Controls as C
import TavoroTV.L10n
import TavoroTV.Shared

// Which installed player opens the stream: one row per player; a click, or Enter on the row the
// arrows reached, answers its index. Escape and a click outside answer nothing.
HostedDialog {
    id: dialog

    // [{label}]
    property var players: []

    objectName: "externalPlayerPicker"
    padding: 20
    width: parent ? Math.min(380, parent.width - 32) : 380
    C.Overlay.modal: Rectangle { color: Theme.scrim(0.42) }
    background: Rectangle { radius: Theme.borderRadiusDialog; color: Theme.dialogSurface; border.color: Theme.border }

    contentItem: Column {
        spacing: 14
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true
        Text {
            width: parent.width
            text: L10n.tr("actionOpenExternalPlayer")
            color: Theme.text
            font: Theme.inter(17, Font.Medium)
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
        }
        ListView {
            id: list
            objectName: "externalPlayerList"
            width: parent.width
            height: Math.min(contentHeight, 300)
            clip: true
            focus: true
            model: dialog.players
            keyNavigationEnabled: true
            Keys.onReturnPressed: dialog.finish(currentIndex)
            Keys.onEnterPressed: dialog.finish(currentIndex)
            delegate: Rectangle {
                required property var modelData
                required property int index
                objectName: "externalPlayer_" + index
                width: list.width
                height: 44
                radius: Theme.borderRadiusSm
                color: area.containsMouse ? Theme.surface2 : "transparent"
                DialogActionFocusRing {
                    ringRadius: Theme.borderRadiusSm
                    visible: parent.ListView.isCurrentItem && list.activeFocus
                }
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 12
                    spacing: 10
                    MaterialIcon { name: "open_in_new"; size: 18; color: Theme.textMuted; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        text: modelData.label
                        color: Theme.text
                        font: Theme.inter(14, Font.Normal)
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: dialog.finish(index)
                }
            }
        }
    }
}
