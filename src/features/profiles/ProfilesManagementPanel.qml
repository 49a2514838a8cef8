import QtQuick
import QtQuick.Window
import TavoroTV.L10n
import TavoroTV.Profiles
import TavoroTV.Shared

// The profiles with their actions (switch, playlist, edit, reset, delete) and "Add profile", and
// the footnote under them: the body of the profiles page, and the profiles section of the
// playlist settings (embedded: there the editor and the confirmations open over the window).
Column {
    id: panel

    property ProfilesManagementViewModel vm: ProfilesManagementViewModel {}
    property bool embedded: false
    // what the editor page and the confirmations cover on the page (the page itself)
    property Item flowsParent: null

    objectName: embedded ? "profilesPanelEmbedded" : "profilesPanel"
    spacing: 0

    component Card: ShapeSurface {
        default property alias rows: cardColumn.data
        width: parent.width
        height: cardColumn.implicitHeight
        radius: Theme.borderRadius
        color: Theme.monoOverlay(0.04)
        borderColor: Theme.monoOverlay(0.07)
        borderWidth: 1
        Column { id: cardColumn; width: parent.width }
    }
    component Divider: Rectangle {
        property real indent: 16
        x: L10n.mirrored ? 16 : indent
        width: parent.width - indent - 16
        height: 1
        color: Theme.monoOverlay(0.07)
    }
    component RowFrame: Item {
        id: frame
        property alias hovered: rowMouse.containsMouse
        signal activated()
        width: parent.width
        height: 64
        activeFocusOnTab: true
        Keys.onReturnPressed: activated()
        Keys.onEnterPressed: activated()
        Keys.onSpacePressed: activated()
        Accessible.role: Accessible.Button
        Rectangle {
            anchors.fill: parent
            color: frame.activeFocus || rowMouse.containsMouse ? Theme.monoOverlay(0.04) : "transparent"
            radius: Theme.borderRadius
        }
        DialogActionFocusRing { z: 1; ringRadius: Theme.borderRadius; color: "transparent" }
        MouseArea {
            id: rowMouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: frame.activated()
        }
    }
    Card {
        objectName: "profilesCard"
        Repeater {
            model: panel.vm.profiles
            delegate: Column {
                id: profileItem
                required property string profileId
                required property string name
                required property string emoji
                required property color accent
                required property bool active
                required property string status
                width: parent.width
                RowFrame {
                    id: row
                    objectName: "profileRow-" + profileId
                    onActivated: actions.openFor(profileId, name, emoji, accent, active, status)
                    Rectangle {
                        anchors.fill: parent
                        radius: Theme.borderRadius
                        // the tint starts at the avatar's side
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: L10n.mirrored ? 1 : 0; color: Theme.withAlpha(accent, active ? 0.20 : 0.13) }
                            GradientStop { position: L10n.mirrored ? 0.55 : 0.45; color: Theme.withAlpha(accent, 0.04) }
                            GradientStop { position: L10n.mirrored ? 0.15 : 0.85; color: Theme.withAlpha(accent, 0) }
                        }
                    }
                    ProfileRowAvatar {
                        id: rowAvatar
                        objectName: "profileRowAvatar"
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        size: 40
                        emoji: profileItem.emoji
                        accent: profileItem.accent
                        active: profileItem.active
                    }
                    Column {
                        objectName: "profileRowTexts"
                        anchors.left: rowAvatar.right
                        anchors.leftMargin: 14
                        anchors.right: rowMore.left
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            width: parent.width
                            text: name
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontSizeBodyLarge
                            font.weight: Font.Medium
                            elide: Text.ElideRight
                        }
                        Text {
                            objectName: "profileStatus-" + profileId
                            width: parent.width
                            text: status
                            color: Theme.textMuted
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontSizeBodySmall
                            elide: Text.ElideRight
                        }
                    }
                    MaterialIcon {
                        id: rowMore
                        objectName: "profileRowMore"
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        name: "more_horiz"
                        size: 20
                        color: Theme.textMuted
                    }
                }
                Divider { indent: 70 }
            }
        }
        RowFrame {
            objectName: "profilesAddRow"
            onActivated: panel.vm.add()
            Rectangle {
                id: addDisc
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                radius: Theme.borderRadiusDialog
                color: Theme.withAlpha(Theme.text, 0.08)
                MaterialIcon { anchors.centerIn: parent; name: "add"; size: 20; color: Theme.text }
            }
            Text {
                anchors.left: addDisc.right
                anchors.leftMargin: 14
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                elide: Text.ElideRight
                text: L10n.tr("profilesAdd")
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSizeBodyLarge
                font.weight: Font.Medium
            }
        }
    }
    Item { width: 1; height: 10 }
    Text {
        width: parent.width
        leftPadding: 16
        rightPadding: 16
        text: L10n.tr("profilesManageSubtitle")
        color: Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSizeBodySmall
        wrapMode: Text.Wrap
    }

    ProfileActionsMenu {
        id: actions
        vm: panel.vm
    }

    // the editor page and the confirmations: over the page, or over the whole window when the
    // list sits inside the settings
    ProfileFlowsOverlay {
        parent: panel.embedded || !panel.flowsParent ? panel.Window.contentItem : panel.flowsParent
        anchors.fill: parent
        z: panel.embedded ? 1000 : 0
        flows: panel.vm.flows
    }
}
