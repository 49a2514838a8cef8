import QtQuick
import TavoroTV.Framework
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Shell

// The shell's floating top bar: the home logo, the four tabs, search and AI search, settings and
// the profile avatar. A file of its own, so that the shell reads and makes it in turns after the
// branch's first frame.
Item {
    id: bar

    // the shell (TopNavShell); typed as an item, as the shell names this file only by its address
    required property Item shell
    readonly property Item avatarButton: actionsPart.item ? actionsPart.item.avatarButton : null
    // every part is in: the bar takes its name (which tests wait for) and the shell goes on
    readonly property bool whole: homePart.status === Loader.Ready && actionsPart.status === Loader.Ready
                                  && primaryPart.status === Loader.Ready && primaryPart.item.whole
    readonly property Router router: shell.router
    readonly property TopNavShellModel model: shell.model

    // the AI button's tip goes with the press that opens the page, until the pointer leaves it
    property bool aiTipDismissed: false
    function openAiSearch(button) {
        bar.aiTipDismissed = true
        const origin = button.mapToItem(null, 0, 0, button.width, button.height)
        bar.router.push(bar.model.aiSearchLocation, origin)
    }

    objectName: whole ? "topBar" : ""

    // The bar comes in four parts a frame apart: the logo with the bar, then the actions (made
    // between frames, shown whole), then the tabs' capsule at once (placed in what the other two
    // leave; made between frames, its tabs' Repeater would bring them after it), then the search
    // and the AI button in the room the capsule held for them. Made in one turn, its objects and
    // then its glyphs', glass's and orb's first draw held the home page's filling for two frames;
    // the capsule with them was a turn of 9-13 ms. The parts stay in the tree's order, which is
    // the Tab order: logo, tabs, search, AI search, settings, avatar.
    FrameGate {
        visible: false
        apart: true
        ready: homePart.status === Loader.Ready
        onOpenChanged: actionsPart.active = true
    }
    FrameGate {
        visible: false
        apart: true
        ready: actionsPart.status === Loader.Ready
        onOpenChanged: primaryPart.active = true
    }

    Loader {
        id: homePart
        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
        sourceComponent: Component {
            Row {
                id: home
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
                            bar.router.switchBranch(0)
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
                        onClicked: bar.router.switchBranch(0)
                    }
                }
                BetaBadge {
                    anchors.verticalCenter: parent.verticalCenter
                    fontSize: 9
                }
            }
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

    Loader {
        id: primaryPart
        readonly property real roomStart: homePart.width + 14
        readonly property real room: bar.width - actionsPart.width - 14 - roomStart
        // centred in what the logo and the actions leave, never under either; a set x is not
        // mirrored by the layout, so right-to-left counts it from the right
        readonly property real startOffset: roomStart + Math.max(0, (room - width) / 2)
        x: LayoutMirroring.enabled ? bar.width - startOffset - width : startOffset
        anchors.verticalCenter: parent.verticalCenter
        active: false
        sourceComponent: Component {
            NavGlassCapsule {
                id: primary
                objectName: "navPrimaryCapsule"
                readonly property bool whole: searchPart.status === Loader.Ready
                readonly property real room: primaryPart.room
                // the capsule around the tabs: inset, spacings, the gap, the AI button
                readonly property real chrome: 10 + 6 * 2 + 4 + 36
                readonly property real labelledTabs: {
                    let w = 0
                    for (let i = 0; i < labelWidths.count; ++i)
                        w += (labelWidths.itemAt(i) ? labelWidths.itemAt(i).implicitWidth : 0) + 53
                    return w
                }
                // labels only while they leave the search a usable width
                readonly property bool searchOpen: searchPart.item !== null && searchPart.item.searchOpen
                readonly property bool labels: shell.wide && labelledTabs + (searchOpen ? 160 : 36) + chrome <= room
                readonly property real tabsWidth: labels ? labelledTabs : 4 * 40

                FrameGate {
                    visible: false
                    apart: true
                    onOpenChanged: searchPart.active = true
                }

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
                            selected: bar.router.currentBranch === modelData.index
                            onClicked: bar.router.switchBranch(modelData.index)
                        }
                    }
                    // a frame after the capsule, in the closed width it holds meanwhile (the gap,
                    // the search's icon, the AI button), so the tabs stay where they are
                    Loader {
                        id: searchPart
                        anchors.verticalCenter: parent.verticalCenter
                        width: item ? item.implicitWidth : 4 + 36 + 36 + 2 * 2
                        height: 36
                        active: false
                        sourceComponent: Row {
                            readonly property bool searchOpen: search.open
                            spacing: 2
                            Item { width: 4; height: 1 }
                            NavSearchControl {
                                id: search
                                objectName: "navSearch"
                                anchors.verticalCenter: parent.verticalCenter
                                openWidth: Math.max(120, Math.min(252, primary.room - primary.tabsWidth - primary.chrome))
                                model: bar.model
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
                                        bar.openAiSearch(aiSearch)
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
                                    onClicked: bar.openAiSearch(aiSearch)
                                    onContainsMouseChanged: if (!containsMouse) bar.aiTipDismissed = false
                                }
                                ToolTipArea { text: L10n.tr("aiSearchTitle"); hovered: aiMouse.containsMouse && !bar.aiTipDismissed }
                            }
                        }
                    }
                }
            }
        }
    }

    Loader {
        id: actionsPart
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        active: false
        asynchronous: true
        // a bar dropped while this is made loses its context first
        Component.onDestruction: if (status === Loader.Loading) active = false
        sourceComponent: Component {
            NavGlassCapsule {
                id: actions
                readonly property alias avatarButton: avatarButton

                Row {
                    spacing: 4
                    Rectangle {
                        objectName: "navSettings"
                        width: 44; height: 44; radius: width / 2
                        color: settingsMouse.containsMouse ? Theme.monoOverlay(0.14) : "transparent"
                        activeFocusOnTab: true
                        Keys.onPressed: function(event) {
                            if (shell.activationKey(event)) {
                                bar.router.push(bar.model.settingsLocation)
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
                            onClicked: bar.router.push(bar.model.settingsLocation)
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
                                bar.model.openProfileDrawer()
                                event.accepted = true
                            }
                        }
                        color: Theme.withAlpha(bar.model.activeProfileAccent, avatarMouse.containsMouse ? 0.52 : 0.38)
                        border.width: 1.4
                        border.color: Theme.monoOverlay(avatarMouse.containsMouse ? 0.45 : 0.18)
                        Behavior on color { ColorAnimation { duration: Theme.durationQuick } }
                        ProfileAvatarContent {
                            anchors.fill: parent
                            avatar: bar.model.activeProfileEmoji
                            padding: 2
                            emojiSize: 22
                            iconSize: 21
                        }
                        MouseArea {
                            id: avatarMouse
                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onClicked: bar.model.openProfileDrawer()
                        }
                        ToolTipArea { text: L10n.tr("profilesOpenManage"); hovered: avatarMouse.containsMouse }
                        DialogActionFocusRing { color: "transparent" }
                    }
                }
            }
        }
    }
}
