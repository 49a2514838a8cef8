import QtQuick
import QtQuick.Controls as C
import TavoroTV.L10n
import TavoroTV.Shared

// Which installed player opens the stream: one row per player with its own icon (a play symbol
// on a faint square when it has none), its name on one line and a chevron; a click, or Enter on
// the row the arrows reached, answers its index. Escape and a click outside answer nothing.
HostedDialog {
    id: dialog

    // [{label, icon}]: icon is an image address, or empty
    property var players: []

    objectName: "externalPlayerPicker"
    padding: 20
    width: parent ? Math.min(460, parent.width - 32) : 460
    C.Overlay.modal: Rectangle { color: Theme.scrim(0.66) }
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
            spacing: 8
            currentIndex: 0
            model: dialog.players
            keyNavigationEnabled: true
            Keys.onReturnPressed: dialog.finish(currentIndex)
            Keys.onEnterPressed: dialog.finish(currentIndex)
            delegate: Rectangle {
                id: row
                required property var modelData
                required property int index
                readonly property bool highlighted: area.containsMouse || (ListView.isCurrentItem && list.activeFocus)
                objectName: "externalPlayer_" + index
                width: list.width
                height: 52
                radius: Theme.borderRadiusSm
                color: highlighted ? Theme.surface2 : "transparent"
                DialogActionFocusRing {
                    ringRadius: Theme.borderRadiusSm
                    visible: row.ListView.isCurrentItem && list.activeFocus
                }
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 8
                    width: parent.width - 16
                    spacing: 12
                    Item {
                        objectName: "externalPlayerIcon"
                        width: 36
                        height: 36
                        anchors.verticalCenter: parent.verticalCenter
                        readonly property bool hasIcon: iconImage.status === Image.Ready
                        Image {
                            id: iconImage
                            visible: false
                            source: row.modelData.icon || ""
                            sourceSize.width: 72
                            sourceSize.height: 72
                            asynchronous: true
                        }
                        ShapeImage {
                            anchors.fill: parent
                            visible: parent.hasIcon
                            source: iconImage
                            radius: 10
                            squircle: false
                            fillMode: ShapeImage.Contain
                        }
                        // no icon of its own: the play symbol on a faint square
                        Rectangle {
                            objectName: "externalPlayerIconFallback"
                            anchors.fill: parent
                            visible: !parent.hasIcon
                            radius: 10
                            color: Theme.monoOverlay(0.08)
                            MaterialIcon { anchors.centerIn: parent; name: "play_arrow"; size: 22; color: Theme.textMuted }
                        }
                    }
                    Text {
                        objectName: "externalPlayerLabel"
                        width: parent.width - 36 - 20 - 2 * parent.spacing
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.label
                        color: Theme.text
                        font: Theme.inter(14, Font.Normal)
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                    }
                    MaterialIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: L10n.mirrored ? "chevron_left" : "chevron_right"
                        size: 20
                        color: Theme.textMuted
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
    onOpened: list.forceActiveFocus()
}
