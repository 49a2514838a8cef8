import QtQuick
import TavoroTV.Framework
import TavoroTV.L10n
import TavoroTV.Settings
import TavoroTV.Shared

// The settings page ("/settings"): the seven categories beside the panel of the chosen one from
// 760 px up, a strip of chips above it below that. The panel area keeps its scroll position when
// the category changes. The back button pops, or goes home when nothing is below.
Rectangle {
    id: page

    property Router router
    property string category
    // the page's own width (the body's, which its anchors give it only once it is complete): read
    // from the body, a page made wide first made and dropped the narrow strip and footer
    readonly property bool wide: width >= 760

    objectName: "settingsScreen"
    color: Theme.background

    SettingsScreenViewModel {
        id: screen
        initialCategory: page.category
    }
    InformationPanelViewModel { id: information }

    function leave() {
        if (!page.router)
            return
        if (page.router.canPop)
            page.router.pop()
        else
            page.router.go(Routes.home)
    }

    // the app bar
    Item {
        id: bar
        width: parent.width
        height: 56
        Item {
            id: back
            objectName: "settingsBack"
            anchors.left: parent.left
            anchors.leftMargin: 8
            width: 40
            height: 40
            anchors.verticalCenter: parent.verticalCenter
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: L10n.tr("navSettings")
            Keys.onReturnPressed: page.leave()
            Keys.onEnterPressed: page.leave()
            Keys.onSpacePressed: page.leave()
            Rectangle { anchors.fill: parent; radius: Theme.borderRadiusDialog; color: Theme.monoOverlay(backArea.containsMouse || back.activeFocus ? 0.08 : 0) }
            Rectangle {
                anchors.fill: parent
                visible: back.activeFocus
                radius: Theme.borderRadiusDialog
                color: "transparent"
                border.width: 2
                border.color: Theme.accent
            }
            MaterialIcon {
                anchors.centerIn: parent
                name: L10n.mirrored ? "arrow_forward" : "arrow_back"
                size: 24
                color: Theme.textMuted
            }
            MouseArea { id: backArea; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: page.leave() }
        }
        Text {
            anchors { left: back.right; leftMargin: 8; verticalCenter: parent.verticalCenter }
            text: L10n.tr("navSettings")
            color: Theme.text
            font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeTitleSmall; font.weight: Font.Medium
        }
    }

    Item {
        id: body
        anchors { top: bar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }

        // wide: the sidebar, made between frames with the first panel (as the panel, at once on a
        // page a new appearance rebuilds); half made, it is neither drawn nor clicked
        Item {
            id: sidebar
            visible: page.wide
            x: L10n.mirrored ? parent.width - width : 0
            width: 236
            height: parent.height
            Loader {
                id: sidebarBody
                objectName: "settingsSidebar"
                anchors.fill: parent
                asynchronous: !screen.rebuilt
                visible: status === Loader.Ready
                onLoaded: {
                    item.router = Qt.binding(() => page.router)
                    item.bannerLet = Qt.binding(() => page.panelAsked && panel.status !== Loader.Loading)
                }
            }
        }
        Rectangle {
            visible: page.wide
            x: L10n.mirrored ? parent.width - sidebar.width - 1 : sidebar.width
            width: 1
            height: parent.height
            color: Theme.monoOverlay(0.06)
        }

        // narrow: the strip (made only while the page is narrow)
        Loader {
            id: strip
            active: !page.wide
            visible: active
            width: parent.width
            height: 58
            sourceComponent: ListView {
                objectName: "categoryStrip"
                orientation: ListView.Horizontal
                layoutDirection: L10n.mirrored ? Qt.RightToLeft : Qt.LeftToRight
                leftMargin: 10
                rightMargin: 10
                spacing: 6
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: screen.categories
                delegate: SettingsCategoryChip {
                    required property var modelData
                    y: 8
                    objectName: "categoryChip-" + modelData.id
                    categoryId: modelData.id
                    title: modelData.title
                    icon: modelData.icon
                    active: screen.activeCategory === modelData.id
                    onSelected: screen.select(categoryId)
                }
            }
        }

        Flickable {
            id: panelArea
            objectName: "settingsPanelArea"
            x: page.wide && !L10n.mirrored ? sidebar.width + 1 : 0
            y: page.wide ? 0 : strip.height
            width: parent.width - (page.wide ? sidebar.width + 1 : 0)
            height: parent.height - y - (page.wide ? 0 : footerLine.height)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            contentWidth: width
            contentHeight: panelColumn.implicitHeight + (page.wide ? 56 : 48)
            // a shorter panel keeps the offset as far as it still reaches
            onContentHeightChanged: if (contentY > contentHeight - height) contentY = Math.max(0, contentHeight - height)

            function reveal(item) {
                if (!item || !panelColumn.contains(panelColumn.mapFromItem(item, 0, 0)))
                    return
                const p = item.mapToItem(panelColumn, 0, 0)
                const top = p.y + panelColumn.y
                const bottom = top + item.height
                if (top < contentY + 8)
                    contentY = Math.max(0, top - 8)
                else if (bottom > contentY + height - 8)
                    contentY = Math.min(contentHeight - height, bottom - height + 8)
            }
            Connections {
                target: page.Window.window
                function onActiveFocusItemChanged() { panelArea.reveal(page.Window.activeFocusItem) }
            }

            Column {
                id: panelColumn
                x: page.wide ? (L10n.mirrored ? panelArea.width - width - 28 : 28) : 20
                y: page.wide ? 20 : 12
                width: page.wide ? Math.min(760, panelArea.width - 60) : panelArea.width - 40
                Text {
                    objectName: "panelHeader"
                    x: 4
                    width: parent.width - 4
                    height: implicitHeight + 22
                    text: screen.activeTitle
                    horizontalAlignment: Text.AlignLeft
                    color: Theme.text
                    font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeDisplaySmallPlus; font.weight: Font.DemiBold; font.letterSpacing: -0.7
                    elide: Text.ElideRight
                }
                Loader {
                    id: panel
                    // The first panel is made between frames once the page is up (in one piece
                    // with the page it held the UI thread for a few frames); a later category's
                    // is made at once, so the area keeps its height and its scroll offset. The page
                    // a new appearance rebuilds under the user's hand makes it at once as well, so
                    // the next click lands on it. Half made, the panel is neither drawn nor clicked:
                    // its rows would stand unplaced, one over another.
                    property bool shown: false
                    objectName: "settingsPanel"
                    width: parent.width
                    asynchronous: !shown && !screen.rebuilt
                    visible: status !== Loader.Loading
                    onLoaded: {
                        shown = true
                        if (item && "router" in item)
                            item.router = Qt.binding(() => page.router)
                    }
                }
            }
        }
        Loader {
            id: footerLine
            active: !page.wide
            visible: active
            anchors.bottom: parent.bottom
            width: parent.width
            sourceComponent: SettingsVersionLine {
                model: information
                router: page.router
            }
        }
    }

    Component {
        id: accountPanel
        // the account block is one section, captioned like every other panel's
        SettingsSection {
            caption: L10n.tr("settingsCategoryAccount")
            Loader {
                objectName: "accountPanel"
                width: parent.width
                source: screen.accountSectionSource
                onLoaded: item.router = Qt.binding(() => page.router)
            }
        }
    }
    // A panel's types are read when it is first shown, and the sidebar's with the first panel, not
    // with the page: named here, all seven panels' types were read with the page's own, in one
    // stretch of its first open.
    property var panelTypes: ({})
    function panelUrl(category) {
        switch (category) {
        case "subscription": return Qt.resolvedUrl("SubscriptionPanel.qml")
        case "appearance": return Qt.resolvedUrl("AppearancePanel.qml")
        case "playback": return Qt.resolvedUrl("PlaybackPanel.qml")
        case "catalog": return Qt.resolvedUrl("ContentPanel.qml")
        case "information": return Qt.resolvedUrl("InformationPanel.qml")
        case "storage": return Qt.resolvedUrl("StoragePanel.qml")
        }
        return ""
    }
    property string panelCategory
    function showPanel() {
        const category = screen.activeCategory
        // the same category again (a new language retitles it): the panel stays as it is
        if (category === panelCategory && (panel.source.toString() !== "" || panel.sourceComponent))
            return
        panelCategory = category
        const url = panelUrl(category)
        if (url === "") {
            panel.sourceComponent = accountPanel
            return
        }
        // read here at once, so the loader (between frames or not) finds them read
        if (!panelTypes[url])
            panelTypes[url] = Qt.createComponent(url, Component.PreferSynchronous, page)
        if (category === "information")
            panel.setSource(url, { model: information })
        else if (category === "appearance" || category === "playback")
            panel.setSource(url, {})
        else
            panel.setSource(url, { router: page.router })
    }
    Connections {
        target: screen
        function onActiveChanged() { if (page.panelAsked) page.showPanel() }
    }
    // The sidebar's type is read once the page's first frame is out, the first panel's once a
    // frame with the sidebar made is out, and the sidebar's banner is made once a frame with the
    // panel is out, each in a turn of its own (read with the page, or with each other, they and
    // the page's first frame held the UI thread for more than a frame in a first open; made
    // side by side between frames, the sidebar and the panel, the banner with them, were at
    // times first drawn in one frame), unless the page stands in for one a new appearance
    // rebuilt (they are made at once).
    property bool sidebarAsked: false
    property bool panelAsked: false
    FrameGate {
        visible: false
        onOpenChanged: if (open) sidebarTurn.start()
    }
    Timer {
        id: sidebarTurn
        interval: 0
        onTriggered: page.askSidebar()
    }
    FrameGate {
        visible: false
        ready: page.sidebarAsked && sidebarBody.status !== Loader.Loading
        onOpenChanged: if (open) panelTurn.start()
    }
    Timer {
        id: panelTurn
        interval: 0
        onTriggered: page.askPanel()
    }
    function askSidebar() {
        if (sidebarAsked)
            return
        sidebarAsked = true
        const url = Qt.resolvedUrl("SettingsSidebar.qml")
        if (!panelTypes[url])
            panelTypes[url] = Qt.createComponent(url, Component.PreferSynchronous, page)
        sidebarBody.setSource(url, { screen: screen, information: information, router: page.router, bannerLet: screen.rebuilt })
    }
    function askPanel() {
        if (panelAsked)
            return
        panelAsked = true
        showPanel()
    }
    Component.onCompleted: {
        if (screen.rebuilt) {
            askSidebar()
            askPanel()
        }
    }
}
