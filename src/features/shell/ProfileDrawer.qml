import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// The profile drawer: a scrim (black at 22 %) and a panel sliding in from the right edge,
// min(0.42 x window width, 320) wide, listing the profiles and the way to manage them.
Item {
    id: overlay

    required property var model
    readonly property real drawerWidth: Math.min(0.42 * width, 320)
    visible: model.drawerMounted

    Rectangle {
        objectName: "profileDrawerScrim"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.22)
        opacity: overlay.model.drawerOpen ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
        MouseArea {
            anchors.fill: parent
            enabled: overlay.model.drawerOpen
            onPressed: overlay.model.dismissProfileDrawer()
        }
    }

    Rectangle {
        id: panel
        objectName: "profileDrawer"
        width: overlay.drawerWidth
        height: overlay.height
        x: overlay.model.drawerOpen ? overlay.width - width : overlay.width
        Behavior on x { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
        color: Theme.surface
        border.width: 1
        border.color: Theme.monoOverlay(0.12)

        Column {
            anchors { fill: parent; margins: 20; topMargin: 28 }
            spacing: 10

            Text {
                text: L10n.tr("profilesWhoWatching")
                color: Theme.text
                font.family: "Inter Display"; font.pixelSize: 20; font.weight: Font.DemiBold
                width: parent.width
                elide: Text.ElideRight
            }
            Item { width: 1; height: 6 }
            Repeater {
                model: overlay.model.profiles
                delegate: Rectangle {
                    required property var modelData
                    objectName: "drawerProfile-" + modelData.id
                    width: parent.width
                    height: 56
                    radius: 14
                    color: rowMouse.containsMouse ? Theme.monoOverlay(0.08) : (modelData.active ? Theme.monoOverlay(0.05) : "transparent")
                    Row {
                        anchors { left: parent.left; leftMargin: 10; verticalCenter: parent.verticalCenter }
                        spacing: 12
                        Rectangle {
                            width: 38; height: 38; radius: 19
                            color: Theme.withAlpha(modelData.accent, 0.45)
                            ProfileAvatarContent { anchors.fill: parent; avatar: modelData.emoji; padding: 2; emojiSize: 19; iconSize: 18 }
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.name
                            color: Theme.text
                            font.family: "Inter"; font.pixelSize: 14; font.weight: modelData.active ? Font.DemiBold : Font.Medium
                        }
                    }
                    MaterialIcon {
                        anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                        visible: modelData.active
                        name: "check"; size: 18; color: Theme.text
                    }
                    MouseArea {
                        id: rowMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: overlay.model.chooseProfile(modelData.id)
                    }
                }
            }
            Item { width: 1; height: 6 }
            OutlinedPillButton {
                objectName: "drawerManageProfiles"
                icon: "manage_accounts"
                text: L10n.tr("profilesOpenManage")
                onClicked: overlay.model.manageProfiles()
            }
        }
    }
}
