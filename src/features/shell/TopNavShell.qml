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
        { key: "navLive", icon: "live_tv", index: 1 },
        { key: "navMovies", icon: "movie", index: 2 },
        { key: "navSeries", icon: "video_library", index: 3 }
    ]

    // Enter or Space runs a bar button's action, as a click does
    function activationKey(event) {
        return event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space
    }
    // the AI button's tip goes with the press that opens the page, until the pointer leaves it
    property bool aiTipDismissed: false
    function openAiSearch() {
        shell.aiTipDismissed = true
        const origin = aiSearch.mapToItem(null, 0, 0, aiSearch.width, aiSearch.height)
        shell.router.push(shell.model.aiSearchLocation, origin)
    }

    Connections {
        target: shell.model
        function onNavigate(location) { shell.router.push(location) }
        // a keyboard user who closed the drawer goes on from the avatar that opened it
        function onDrawerChanged() {
            if (!shell.model.drawerOpen && drawer.holdsFocus)
                avatarButton.forceActiveFocus()
        }
    }
    Component.onCompleted: shell.model.shellShown()

    // the ambient layer the glass of the bar and the pills blurs
    AppShellAmbientBackgroundLayer {
        id: ambient
        anchors.fill: parent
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
                id: homeLogo
                anchors.verticalCenter: parent.verticalCenter
                logoHeight: 28
                opacity: homeMouse.containsMouse ? 0.88 : 1
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: L10n.tr("navHome")
                Keys.onPressed: function(event) {
                    if (shell.activationKey(event)) {
                        shell.router.switchBranch(0)
                        event.accepted = true
                    }
                }
                DialogActionFocusRing { ringRadius: Theme.borderRadiusSm; anchors.margins: -4; color: "transparent" }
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

        // the tabs' labels at their font, to know before laying out whether they fit
        Repeater {
            id: labelWidths
            model: shell.tabs
            delegate: Text {
                required property var modelData
                visible: false
                text: L10n.tr(modelData.key)
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSizeBodySmall
                font.weight: Font.Medium
            }
        }

        NavGlassCapsule {
            id: primary
            objectName: "navPrimaryCapsule"
            readonly property real roomStart: home.width + 14
            readonly property real room: bar.width - actions.width - 14 - roomStart
            // the capsule around the tabs: inset, spacings, the gap, the AI button
            readonly property real chrome: 10 + 6 * 2 + 4 + 36
            readonly property real labelledTabs: {
                let w = 0
                for (let i = 0; i < labelWidths.count; ++i)
                    w += (labelWidths.itemAt(i) ? labelWidths.itemAt(i).implicitWidth : 0) + 53
                return w
            }
            // labels only while they leave the search a usable width
            readonly property bool labels: shell.wide && labelledTabs + (search.open ? 160 : 36) + chrome <= room
            readonly property real tabsWidth: labels ? labelledTabs : 4 * 40
            // centred in what the logo and the actions leave, never under either; a set x is not
            // mirrored by the layout, so right-to-left counts it from the right
            readonly property real startOffset: roomStart + Math.max(0, (room - width) / 2)
            x: LayoutMirroring.enabled ? bar.width - startOffset - width : startOffset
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
                        showLabel: primary.labels
                        selected: shell.router.currentBranch === modelData.index
                        onClicked: shell.router.switchBranch(modelData.index)
                    }
                }
                Item { width: 4; height: 1 }
                NavSearchControl {
                    id: search
                    objectName: "navSearch"
                    anchors.verticalCenter: parent.verticalCenter
                    openWidth: Math.max(120, Math.min(252, primary.room - primary.tabsWidth - primary.chrome))
                    model: shell.model
                    hint: L10n.tr("searchGeneric")
                }
                Rectangle {
                    id: aiSearch
                    objectName: "navAiSearch"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 36; height: 36; radius: width / 2
                    color: "transparent"
                    scale: aiMouse.containsMouse || activeFocus ? 1.06 : 1
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: L10n.tr("aiSearchTitle")
                    Keys.onPressed: function(event) {
                        if (shell.activationKey(event)) {
                            shell.openAiSearch()
                            event.accepted = true
                        }
                    }
                    DialogActionFocusRing { anchors.margins: -3; color: "transparent" }
                    Behavior on scale { NumberAnimation { duration: Theme.durationBase } }
                    // the AI search's face, swirling with the orb of the page it opens
                    AiSearchOrb { anchors.fill: parent; size: parent.width; highlighted: aiMouse.containsMouse || aiSearch.activeFocus }
                    MouseArea {
                        id: aiMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: shell.openAiSearch()
                        onContainsMouseChanged: if (!containsMouse) shell.aiTipDismissed = false
                    }
                    ToolTipArea { text: L10n.tr("aiSearchTitle"); hovered: aiMouse.containsMouse && !shell.aiTipDismissed }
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
                    width: 44; height: 44; radius: width / 2
                    color: settingsMouse.containsMouse ? Theme.monoOverlay(0.14) : "transparent"
                    activeFocusOnTab: true
                    Keys.onPressed: function(event) {
                        if (shell.activationKey(event)) {
                            shell.router.push(shell.model.settingsLocation)
                            event.accepted = true
                        }
                    }
                    DialogActionFocusRing {}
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
                    id: avatarButton
                    objectName: "navProfileAvatar"
                    width: 44; height: 44; radius: width / 2
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: L10n.tr("profilesOpenManage")
                    Keys.onPressed: function(event) {
                        if (shell.activationKey(event)) {
                            shell.model.openProfileDrawer()
                            event.accepted = true
                        }
                    }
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
                    DialogActionFocusRing { color: "transparent" }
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

    // made on the first open and then kept: the shell's first frame has no hidden drawer
    Loader {
        id: drawer
        readonly property bool mounted: shell.model.drawerMounted
        readonly property bool holdsFocus: item !== null && item.holdsFocus
        anchors.fill: parent
        active: false
        onMountedChanged: if (mounted) active = true
        Component.onCompleted: if (mounted) active = true
        sourceComponent: ProfileDrawer { model: shell.model }
    }
}
