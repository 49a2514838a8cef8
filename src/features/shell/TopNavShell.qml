import QtQuick
import TavoroTV.Framework
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Shell

// The navigation shell: the current branch under a floating top bar (home logo, the four
// tabs, search and AI search, settings and the profile avatar), the status pills below the
// bar at the right, and the profile drawer sliding in from the right edge.
FocusScope {
    id: shell

    required property Router router
    property TopNavShellModel model: TopNavShellModel {}
    readonly property bool wide: width >= 860
    readonly property real sideInset: 20

    readonly property var tabs: [
        { key: "navHome", icon: "home", index: 0 },
        { key: "navLiveTv", icon: "live_tv", index: 1 },
        { key: "navMovies", icon: "movie", index: 2 },
        { key: "navSeries", icon: "video_library", index: 3 }
    ]

    Connections {
        target: shell.model
        function onNavigate(location) { shell.router.push(location) }
    }
    Component.onCompleted: shell.model.shellShown()

    // the ambient layer the glass of the bar and the pills blurs
    Rectangle {
        id: ambient
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.shellGlow }
            GradientStop { position: 0.6; color: Theme.background }
        }
        Component.onCompleted: GlassBackdrop.layer = ambient
    }

    ShellBranchContainer {
        objectName: "shellBranches"
        anchors.fill: parent
        router: shell.router
        focus: true
    }

    Item {
        id: bar
        objectName: "topBar"
        anchors { left: parent.left; right: parent.right; top: parent.top
                  leftMargin: shell.sideInset; rightMargin: shell.sideInset; topMargin: 12 }
        height: 56

        Row {
            id: home
            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
            spacing: 0
            AppLogo {
                anchors.verticalCenter: parent.verticalCenter
                logoHeight: 28
                opacity: homeMouse.containsMouse ? 0.88 : 1
                Behavior on opacity { NumberAnimation { duration: Theme.durationQuick } }
                MouseArea {
                    id: homeMouse
                    objectName: "navHomeLogo"
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: shell.router.switchBranch(0)
                }
            }
            BetaBadge {
                anchors.verticalCenter: parent.verticalCenter
                fontSize: 9
            }
        }

        NavGlassCapsule {
            objectName: "navPrimaryCapsule"
            // centred in what the logo and the actions leave
            x: {
                const left = home.width + 14
                const right = bar.width - actions.width - 14
                return Math.max(left, left + (right - left - width) / 2)
            }
            anchors.verticalCenter: parent.verticalCenter

            Row {
                spacing: 2
                Repeater {
                    model: shell.tabs
                    delegate: NavTabButton {
                        required property var modelData
                        objectName: "navTab-" + modelData.index
                        text: L10n.tr(modelData.key)
                        icon: modelData.icon
                        showLabel: shell.wide
                        selected: shell.router.currentBranch === modelData.index
                        onClicked: shell.router.switchBranch(modelData.index)
                    }
                }
                Item { width: 4; height: 1 }
                NavSearchControl {
                    anchors.verticalCenter: parent.verticalCenter
                    model: shell.model
                    hint: L10n.tr("searchGeneric")
                }
                Rectangle {
                    id: aiSearch
                    objectName: "navAiSearch"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 36; height: 36; radius: 18
                    gradient: Gradient {
                        GradientStop { position: 0; color: Theme.aiGradientStart }
                        GradientStop { position: 1; color: Theme.aiGradientEnd }
                    }
                    scale: aiMouse.containsMouse ? 1.06 : 1
                    Behavior on scale { NumberAnimation { duration: 200 } }
                    MaterialIcon { anchors.centerIn: parent; name: "auto_awesome"; size: 18; color: "white" }
                    MouseArea {
                        id: aiMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: {
                            const origin = aiSearch.mapToItem(null, 0, 0, aiSearch.width, aiSearch.height)
                            shell.router.push(shell.model.aiSearchLocation, origin)
                        }
                    }
                    ToolTipArea { text: L10n.tr("aiSearchTitle"); hovered: aiMouse.containsMouse }
                }
            }
        }

        NavGlassCapsule {
            id: actions
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }

            Row {
                spacing: 4
                Rectangle {
                    objectName: "navSettings"
                    width: 44; height: 44; radius: 22
                    color: settingsMouse.containsMouse ? Theme.monoOverlay(0.14) : "transparent"
                    Behavior on color { ColorAnimation { duration: Theme.durationQuick } }
                    MaterialIcon {
                        anchors.centerIn: parent
                        name: "settings"
                        size: 20
                        color: settingsMouse.containsMouse ? Theme.text : Theme.textMuted
                    }
                    MouseArea {
                        id: settingsMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: shell.router.push(shell.model.settingsLocation)
                    }
                    Accessible.role: Accessible.Button
                    Accessible.name: L10n.tr("navSettings")
                }
                Rectangle {
                    objectName: "navProfileAvatar"
                    width: 44; height: 44; radius: 22
                    color: Theme.withAlpha(shell.model.activeProfileAccent, avatarMouse.containsMouse ? 0.52 : 0.38)
                    border.width: 1.4
                    border.color: Theme.monoOverlay(avatarMouse.containsMouse ? 0.45 : 0.18)
                    Behavior on color { ColorAnimation { duration: Theme.durationQuick } }
                    ProfileAvatarContent {
                        anchors.fill: parent
                        avatar: shell.model.activeProfileEmoji
                        padding: 2
                        emojiSize: 22
                        iconSize: 21
                    }
                    MouseArea {
                        id: avatarMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: shell.model.openProfileDrawer()
                    }
                    ToolTipArea { text: L10n.tr("profilesOpenManage"); hovered: avatarMouse.containsMouse }
                }
            }
        }
    }

    ShellStatusPills {
        objectName: "shellStatusPills"
        anchors { right: parent.right; rightMargin: shell.sideInset; top: parent.top; topMargin: 74 }
        model: shell.model
        onNavigate: location => shell.router.push(location)
    }

    ProfileDrawer {
        anchors.fill: parent
        model: shell.model
    }
}
