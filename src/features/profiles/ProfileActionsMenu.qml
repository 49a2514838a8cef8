import QtQuick
import QtQuick.Controls as C
import TavoroTV.L10n
import TavoroTV.Profiles
import TavoroTV.Shared

// The actions of one profile row: switch (not for the active profile), playlist, edit, then
// reset and delete in red. A modal dialog at most 380 wide over a barrier at 60 %; the chosen
// action starts after the dialog has closed.
C.Popup {
    id: menu

    property ProfilesManagementViewModel vm
    property string profileId
    property string name
    property string emoji
    property color accent
    property bool active: false
    property string status
    property string chosen
    readonly property color red: Theme.danger

    function openFor(id, profileName, profileEmoji, profileAccent, isActive, statusText) {
        profileId = id
        name = profileName
        emoji = profileEmoji
        accent = profileAccent
        active = isActive
        status = statusText
        chosen = ""
        open()
    }
    function pick(action) {
        chosen = action
        close()
    }

    objectName: "profileActionsMenu"
    parent: C.Overlay.overlay
    modal: true
    anchors.centerIn: parent
    width: Math.min(380, (parent ? parent.width : 400) - 48)
    topPadding: 20
    leftPadding: 16
    rightPadding: 16
    bottomPadding: 16
    C.Overlay.modal: Rectangle { color: Theme.scrim(0.6) }
    background: ShapeSurface {
        radius: Theme.borderRadius
        color: Theme.surface
        borderColor: Theme.monoOverlay(0.1)
        borderWidth: 1
    }
    onOpened: firstEntry.forceActiveFocus()
    onClosed: {
        switch (chosen) {
        case "switch": vm.switchTo(profileId); break
        case "playlist": vm.openPlaylist(profileId); break
        case "edit": vm.edit(profileId); break
        case "reset": vm.reset(profileId); break
        case "delete": vm.remove(profileId); break
        }
        chosen = ""
    }

    component Entry: Item {
        id: entry
        property string label
        property bool chevron: false
        property bool destructive: false
        signal activated()
        width: parent.width
        height: 50
        activeFocusOnTab: true
        Keys.onReturnPressed: activated()
        Keys.onEnterPressed: activated()
        Keys.onSpacePressed: activated()
        Accessible.role: Accessible.Button
        Accessible.name: label
        Rectangle {
            anchors.fill: parent
            radius: Theme.borderRadiusSm
            color: entry.activeFocus || entryMouse.containsMouse ? Theme.monoOverlay(0.05) : "transparent"
        }
        DialogActionFocusRing { ringRadius: Theme.borderRadiusSm; color: "transparent" }
        Text {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: parent.right
            anchors.rightMargin: entry.chevron ? 40 : 16
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            text: entry.label
            color: entry.destructive ? menu.red : Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSizeBodyLarge
            font.weight: Font.Medium
        }
        MaterialIcon {
            visible: entry.chevron
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            name: L10n.mirrored ? "chevron_left" : "chevron_right"
            size: 20
            color: Theme.textMuted
        }
        MouseArea {
            id: entryMouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: entry.activated()
        }
    }
    component EntryCard: ShapeSurface {
        default property alias entries: entryColumn.data
        width: parent.width
        height: entryColumn.implicitHeight
        radius: Theme.borderRadiusSm
        color: Theme.monoOverlay(0.04)
        Column { id: entryColumn; width: parent.width }
    }
    component EntryDivider: Rectangle { anchors.horizontalCenter: parent.horizontalCenter; width: parent.width - 32; height: 1; color: Theme.monoOverlay(0.07) }

    contentItem: Column {
        objectName: "profileActionsMenuContent"
        spacing: 0
        // the popup stands in the window's overlay, outside the mirrored views
        LayoutMirroring.enabled: L10n.mirrored
        LayoutMirroring.childrenInherit: true
        Row {
            spacing: 14
            width: parent.width
            ProfileRowAvatar {
                objectName: "profileActionsAvatar"
                size: 52
                emoji: menu.emoji
                accent: menu.accent
                active: menu.active
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 52 - 14
                spacing: 3
                Text {
                    width: parent.width
                    text: menu.name
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSizeTitle
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                Text {
                    width: parent.width
                    text: menu.status
                    color: Theme.textMuted
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSizeBodySmall
                    elide: Text.ElideRight
                }
            }
        }
        Item { width: 1; height: 18 }
        EntryCard {
            Entry {
                id: switchEntry
                objectName: "profileActionSwitch"
                visible: !menu.active
                label: L10n.tr("profilesSwitchTo")
                onActivated: menu.pick("switch")
            }
            EntryDivider { visible: !menu.active }
            Entry {
                id: playlistEntry
                objectName: "profileActionPlaylist"
                label: L10n.tr("playlist")
                chevron: true
                onActivated: menu.pick("playlist")
            }
            EntryDivider {}
            Entry {
                objectName: "profileActionEdit"
                label: L10n.tr("profilesEditTitle")
                chevron: true
                onActivated: menu.pick("edit")
            }
        }
        Item { width: 1; height: 16 }
        EntryCard {
            Entry {
                objectName: "profileActionReset"
                label: L10n.tr("profilesClearData")
                destructive: true
                onActivated: menu.pick("reset")
            }
            EntryDivider {}
            Entry {
                objectName: "profileActionDelete"
                label: L10n.tr("profilesDelete")
                destructive: true
                onActivated: menu.pick("delete")
            }
        }
    }
    readonly property Item firstEntry: menu.active ? playlistEntry : switchEntry
}
