import QtQuick
import QtQuick.Controls as C
import TavoroTV.L10n
import TavoroTV.Shared

// The profile switcher: a dimming layer (black at 22 %) and a panel sliding in from the edge of
// the avatar that opens it (the right, the left in right-to-left languages), min(0.42 x window width, 320) wide, tinted by the active profile's accent: the header
// with the active profile, one tile per profile and "Manage profiles". Every choice goes back to
// the shell, which closes the drawer first and then acts. Opening puts the keyboard in the panel;
// Escape closes it.
Item {
    id: overlay

    required property var model
    readonly property real drawerWidth: Math.min(0.42 * width, 320)
    readonly property color accent: model.activeProfileAccent
    readonly property bool fromLeft: L10n.mirrored
    // the rounded corners face the window
    readonly property real leftRadius: fromLeft ? 0 : 26
    readonly property real rightRadius: fromLeft ? 26 : 0
    // whether the keyboard is on the panel, for the shell to take it back on closing
    readonly property bool holdsFocus: panel.activeFocus
    visible: model.drawerMounted

    Connections {
        target: overlay.model
        function onDrawerChanged() {
            if (overlay.model.drawerOpen)
                closeButton.forceActiveFocus()
        }
    }

    Rectangle {
        objectName: "profileDrawerScrim"
        anchors.fill: parent
        color: Theme.scrim(0.22)
        opacity: overlay.model.drawerOpen ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Theme.durationMedium; easing.type: Easing.OutCubic } }
        MouseArea {
            anchors.fill: parent
            enabled: overlay.model.drawerOpen
            onPressed: overlay.model.dismissProfileDrawer()
        }
    }

    FocusScope {
        id: panel
        objectName: "profileDrawer"
        width: overlay.drawerWidth
        height: overlay.height
        x: overlay.fromLeft ? (overlay.model.drawerOpen ? 0 : -width - 44)
                            : (overlay.model.drawerOpen ? overlay.width - width : overlay.width + 44)
        Keys.onEscapePressed: overlay.model.dismissProfileDrawer()
        Behavior on x { NumberAnimation { duration: Theme.durationMedium; easing.type: Easing.OutCubic } }
        // the drawer's colours are light tones on a dark tinted glass in both appearances
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: false

        ShapeShadow {
            anchors.fill: parent
            topLeftRadius: overlay.leftRadius; bottomLeftRadius: overlay.leftRadius
            topRightRadius: overlay.rightRadius; bottomRightRadius: overlay.rightRadius
            color: Theme.scrim(0.42)
            offsetX: overlay.fromLeft ? 10 : -10
            blur: 34
        }
        TvAwareBackdropBlur {
            anchors.fill: parent
            sigma: 30
            topLeftRadius: overlay.leftRadius; bottomLeftRadius: overlay.leftRadius
            topRightRadius: overlay.rightRadius; bottomRightRadius: overlay.rightRadius
        }
        ShapeSurface {
            anchors.fill: parent
            topLeftRadius: overlay.leftRadius; bottomLeftRadius: overlay.leftRadius
            topRightRadius: overlay.rightRadius; bottomRightRadius: overlay.rightRadius
            // dark glass tinted by the active profile's accent
            color: Qt.tint(Theme.scrim(0.6), Theme.withAlpha(overlay.accent, 0.08))
            borderColor: Theme.mediaOverlay(0.13)
            borderWidth: 1
        }

        Column {
            id: content
            anchors { fill: parent; leftMargin: 18; rightMargin: 16; topMargin: 22; bottomMargin: 18 }
            spacing: 0
            // right-to-left languages mirror the content, not the panel's side
            LayoutMirroring.enabled: L10n.mirrored
            LayoutMirroring.childrenInherit: true

            // header: avatar, title and name, close
            Item {
                width: parent.width
                height: 48
                Rectangle {
                    id: headerAvatar
                    objectName: "drawerHeaderAvatar"
                    width: 42; height: 42; radius: width / 2
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    color: Theme.withAlpha(overlay.accent, 0.38)
                    border.width: 1
                    border.color: Theme.mediaOverlay(0.18)
                    ShapeShadow {
                        anchors.fill: parent; z: -1
                        radius: width / 2; squircle: false
                        color: Theme.withAlpha(overlay.accent, 0.22); blur: 14
                    }
                    ProfileAvatarContent {
                        anchors.fill: parent
                        avatar: overlay.model.activeProfileEmoji
                        padding: 2
                        emojiSize: 22
                        iconSize: 20
                    }
                }
                Column {
                    anchors.left: headerAvatar.right
                    anchors.leftMargin: 12
                    anchors.right: closeButton.left
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        width: parent.width
                        text: L10n.tr("profilesDrawerTitle")
                        color: Theme.mediaOverlay(0.5)
                        font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeCaption; font.weight: Font.Bold
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "drawerActiveName"
                        width: parent.width
                        visible: text.length > 0
                        text: overlay.model.activeProfileName
                        color: Theme.mediaOverlay(0.94)
                        font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeSubtitle; font.weight: Font.DemiBold
                        elide: Text.ElideRight
                    }
                }
                ShapeSurface {
                    id: closeButton
                    objectName: "drawerClose"
                    width: 36; height: 36
                    radius: Theme.borderRadiusXs
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    color: Theme.mediaOverlay(closeMouse.containsMouse || activeFocus ? 0.11 : 0.045)
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: L10n.tr("closeAction")
                    Keys.onPressed: function(event) {
                        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                            overlay.model.dismissProfileDrawer()
                            event.accepted = true
                        }
                    }
                    DialogActionFocusRing { ringRadius: 12; color: "transparent" }
                    Behavior on color { ColorAnimation { duration: Theme.durationBrief } }
                    MaterialIcon {
                        anchors.centerIn: parent
                        name: "close"; size: 20
                        color: Theme.mediaOverlay(closeMouse.containsMouse ? 0.88 : 0.58)
                        Behavior on color { ColorAnimation { duration: Theme.durationBrief } }
                    }
                    MouseArea {
                        id: closeMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: overlay.model.dismissProfileDrawer()
                    }
                    ToolTipArea { text: L10n.tr("closeAction"); hovered: closeMouse.containsMouse }
                }
            }
            Item { width: 1; height: 16 }
            Rectangle { width: parent.width; height: 1; color: Theme.mediaOverlay(0.09) }
            Item { width: 1; height: 14 }

            ListView {
                id: list
                objectName: "drawerProfileList"
                width: parent.width
                height: content.height - 48 - 16 - 1 - 14 - 14 - 46
                clip: true
                spacing: 8
                boundsBehavior: Flickable.StopAtBounds
                model: overlay.model.profiles
                delegate: Item {
                    id: tile
                    required property string profileId
                    required property string name
                    required property string emoji
                    required property color accent
                    required property bool active
                    required property bool inUseElsewhere
                    readonly property bool inUse: inUseElsewhere
                    readonly property bool hovered: tileMouse.containsMouse || activeFocus
                    readonly property bool emphasised: active || hovered
                    readonly property color tileAccent: accent
                    objectName: "drawerProfile-" + profileId
                    width: list.width
                    height: 64
                    activeFocusOnTab: true
                    Keys.onReturnPressed: activate()
                    Keys.onEnterPressed: activate()
                    Keys.onSpacePressed: activate()
                    Accessible.role: Accessible.Button
                    Accessible.name: name
                    function activate() {
                        if (active)
                            overlay.model.dismissProfileDrawer()
                        else
                            overlay.model.chooseProfile(profileId)
                    }

                    // the active tile's glow, under it
                    Rectangle {
                        anchors.fill: parent
                        anchors.topMargin: 6
                        anchors.bottomMargin: -6
                        radius: Theme.borderRadiusSmPlus
                        color: Theme.withAlpha(tile.tileAccent, 0.18)
                        visible: tile.active
                    }
                    ShapeSurface {
                        anchors.fill: parent
                        radius: Theme.borderRadiusSmPlus
                        color: tile.active ? Qt.tint(Theme.mediaOverlay(0.105), Theme.withAlpha(tile.tileAccent, 0.24))
                                           : Theme.mediaOverlay(tile.hovered ? 0.075 : 0.032)
                        borderColor: tile.active ? Theme.withAlpha(tile.tileAccent, 0.36) : Theme.mediaOverlay(tile.hovered ? 0.14 : 0.07)
                        borderWidth: 1
                        Behavior on color { ColorAnimation { duration: Theme.durationQuickPlus; easing.type: Easing.OutCubic } }
                    }
                    Rectangle {
                        id: badge
                        width: 44; height: 44; radius: width / 2
                        anchors.left: parent.left
                        anchors.leftMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        color: Theme.withAlpha(tile.tileAccent, tile.emphasised ? 0.42 : 0.28)
                        border.width: tile.emphasised ? 1.4 : 1
                        border.color: Theme.mediaOverlay(tile.emphasised ? 0.32 : 0.13)
                        Behavior on color { ColorAnimation { duration: Theme.durationQuick } }
                        ShapeShadow {
                            anchors.fill: parent; z: -1
                            radius: width / 2; squircle: false
                            color: Theme.withAlpha(tile.tileAccent, 0.22); blur: 12
                            opacity: tile.emphasised ? 1 : 0
                        }
                        ProfileAvatarContent {
                            anchors.fill: parent
                            avatar: tile.emoji
                            padding: 2
                            emojiSize: 23
                            iconSize: 21
                        }
                    }
                    Column {
                        anchors.left: badge.right
                        anchors.leftMargin: 12
                        anchors.right: trailing.left
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        Text {
                            width: parent.width
                            text: tile.name
                            color: Theme.mediaOverlay(0.94)
                            font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeBodyLarge; font.weight: Font.Bold
                            elide: Text.ElideRight
                        }
                        Rectangle {
                            objectName: "drawerWatchingPill"
                            visible: tile.active || tile.inUse
                            width: pillText.implicitWidth + 14
                            height: pillText.implicitHeight + 4
                            radius: height / 2
                            color: Theme.withAlpha(tile.tileAccent, 0.18)
                            border.width: 1
                            border.color: Theme.mediaOverlay(0.08)
                            Text {
                                id: pillText
                                anchors.centerIn: parent
                                text: L10n.tr("profilesActiveLabel")
                                color: Theme.mediaOverlay(0.66)
                                font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeCaption
                            }
                        }
                    }
                    Rectangle {
                        id: trailing
                        width: 28; height: 28; radius: width / 2
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        color: tile.active ? Theme.withAlpha(tile.tileAccent, 0.22) : Theme.mediaOverlay(0.08)
                        border.width: 1
                        border.color: tile.active ? Theme.withAlpha(tile.tileAccent, 0.36) : Theme.mediaOverlay(0.12)
                        opacity: tile.active ? 1 : (tile.hovered ? 0.68 : 0)
                        Behavior on opacity { NumberAnimation { duration: Theme.durationBrief } }
                        MaterialIcon {
                            anchors.centerIn: parent
                            name: tile.active ? "check" : (L10n.mirrored ? "chevron_left" : "chevron_right")
                            size: 18
                            color: Theme.mediaOverlay(0.78)
                        }
                    }
                    DialogActionFocusRing { ringRadius: 18; color: "transparent" }
                    MouseArea {
                        id: tileMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: tile.activate()
                    }
                }
            }
            Item { width: 1; height: 14 }

            ShapeSurface {
                id: manage
                objectName: "drawerManageProfiles"
                width: parent.width
                height: 46
                radius: Theme.borderRadiusSmPlus
                color: Theme.mediaOverlay(manageMouse.containsMouse || activeFocus ? 0.1 : 0.05)
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: L10n.tr("profilesOpenManage")
                Keys.onPressed: function(event) {
                    if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                        overlay.model.manageProfiles()
                        event.accepted = true
                    }
                }
                DialogActionFocusRing { ringRadius: 18; color: "transparent" }
                borderColor: Theme.mediaOverlay(0.1)
                borderWidth: 1
                Behavior on color { ColorAnimation { duration: Theme.durationQuick } }
                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    MaterialIcon { anchors.verticalCenter: parent.verticalCenter; name: "tune"; size: 19; color: Theme.mediaOverlay(0.8) }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: manage.width - 14 - 19 - 10 - 40
                        text: L10n.tr("profilesOpenManage")
                        color: Theme.mediaOverlay(0.9)
                        font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeBody; font.weight: Font.DemiBold
                        elide: Text.ElideRight
                    }
                }
                MaterialIcon {
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    name: L10n.mirrored ? "chevron_left" : "chevron_right"
                    size: 19
                    color: Theme.mediaOverlay(0.6)
                }
                MouseArea {
                    id: manageMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: overlay.model.manageProfiles()
                }
            }
        }
    }
}
