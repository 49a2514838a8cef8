import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Sports

// The sports sections of the live discovery page: the sports row (a card per sport with
// something to show, opening its hub; its menu, by a secondary click, a long press or the menu
// key, arranges the sports) and the "For you" rail of recommended matches (a card
// plays the match or offers its channels, a running match with a recording offers a replay from
// kick-off, and a secondary click stops the recommendation by team, competition or sport).
// `part` shows one of them ("sports" or "forYou") where the page's section order puts it, and the
// page drives it by keys like its channel rails: move, activate, the menu key.
Column {
    id: root

    property SportsDiscoveryViewModel vm: SportsDiscoveryViewModel {}
    // "sports", "forYou", or both when empty
    property string part: ""
    // the page's keyboard is on this section: its current card shows it
    property bool keyboardActive: false
    property int currentIndex: 0

    signal opened(string location)

    readonly property bool showsSports: part === "" || part === "sports"
    readonly property bool showsForYou: part === "" || part === "forYou"
    readonly property int cardCount: part === "forYou" ? vm.recommendations.length : part === "sports" ? vm.sports.length : 0

    objectName: part === "" ? "sportsDiscovery" : part === "sports" ? "sportsDiscoveryRow" : "sportsDiscoveryForYou"
    spacing: 32
    // what the host shows the sections by (visible follows the host's own)
    readonly property bool hasContent: (showsSports && vm.sports.length > 0)
                                       || (showsForYou && (vm.recommendations.length > 0 || vm.undoOffered))
    visible: hasContent

    onCardCountChanged: if (currentIndex >= cardCount) currentIndex = Math.max(0, cardCount - 1)

    function move(step) {
        if (cardCount === 0)
            return
        root.currentIndex = Math.max(0, Math.min(cardCount - 1, root.currentIndex + step))
        showCurrent()
    }
    function showCurrent() {
        if (root.currentIndex >= cardCount)
            root.currentIndex = Math.max(0, cardCount - 1)
        if (root.part === "forYou") {
            forYou.positionViewAtIndex(root.currentIndex, ListView.Contain)
        } else if (root.part === "sports") {
            const card = sportsRepeater.itemAt(root.currentIndex)
            if (!card)
                return
            const left = sportsRow.x + card.x - 28
            const right = sportsRow.x + card.x + card.width + 28 - sportsStrip.width
            sportsStrip.contentX = Math.max(0, Math.min(sportsStrip.contentWidth - sportsStrip.width,
                                                        Math.max(right, Math.min(sportsStrip.contentX, left))))
        }
    }
    function activate() {
        if (root.part === "forYou" && root.currentIndex < vm.recommendations.length)
            root.vm.open(root.currentIndex)
        else if (root.part === "sports" && root.currentIndex < vm.sports.length)
            root.opened(vm.sports[root.currentIndex].location)
    }
    // the menu of the current card (the menu key): a recommendation's stop menu, a sport's card menu
    function openCurrentMenu() {
        if (root.part === "sports") {
            const sportCard = sportsRepeater.itemAt(root.currentIndex)
            if (sportCard)
                root.openSportsMenu(sportCard, sportCard.width / 2, sportCard.height / 2)
            return
        }
        if (root.part !== "forYou")
            return
        const card = forYou.itemAtIndex(root.currentIndex)
        if (card)
            root.openStopMenu(card, card.width / 2, card.height / 2)
    }
    function openSportsMenu(card, x, y) {
        sportsMenu.card = card
        sportsMenu.entries = root.vm.sportsCardMenu()
        sportsMenu.openAt(card.mapToItem(sportsMenu.parent, x, y))
    }
    // a colour part way to another
    function mix(base, other, t) {
        return Qt.rgba(base.r + (other.r - base.r) * t, base.g + (other.g - base.g) * t, base.b + (other.b - base.b) * t, 1)
    }
    function isMenuKey(event) {
        return event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))
    }
    function openStopMenu(card, x, y) {
        menu.cardIndex = card.index
        menu.entries = root.vm.stopEntries(card.index).map(function(e) { return { label: e.label, icon: "visibility_off" } })
        menu.openAt(card.mapToItem(menu.parent, x, y))
    }

    Connections {
        target: root.vm
        function onNavigate(location) { root.opened(location) }
        function onFeedsRequested(index, title, feeds) {
            Dialogs.open("Sports/SportsFeedPicker.qml", { title: title, message: "", feeds: feeds }, function(choice) {
                if (choice !== undefined && choice !== null && choice >= 0)
                    root.vm.playFeed(index, choice)
            })
        }
    }

    // ---- sports row
    Flickable {
        id: sportsStrip
        objectName: "sportsRow"
        readonly property int count: root.vm.sports.length
        readonly property real cardWidth: count > 0 ? Math.max(250, Math.min(340, (width - 56 - (count - 1) * 14) / count)) : 0
        visible: root.showsSports && count > 0
        width: root.width
        height: visible ? 80 : 0
        contentWidth: sportsRow.width + 56
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // right to left, the strip starts at its right end; a change of language starts it over
        readonly property bool mirrored: L10n.mirrored
        function toStart() { contentX = mirrored ? Math.max(0, contentWidth - width) : 0 }
        onContentWidthChanged: toStart()
        onMirroredChanged: toStart()
        // the wheel moves the strip while it can move that way; at its end the page scrolls
        MouseArea {
            objectName: "sportsRowWheel"
            width: sportsStrip.contentWidth
            height: sportsStrip.height
            acceptedButtons: Qt.NoButton
            onWheel: function(wheel) {
                const step = wheel.angleDelta.x !== 0 ? wheel.angleDelta.x : wheel.angleDelta.y
                const delta = -step / 120 * 60
                const end = Math.max(0, sportsStrip.contentWidth - sportsStrip.width)
                if (delta === 0 || (delta > 0 && sportsStrip.contentX >= end) || (delta < 0 && sportsStrip.contentX <= 0)) {
                    wheel.accepted = false
                    return
                }
                sportsStrip.contentX = Math.max(0, Math.min(end, sportsStrip.contentX + delta))
            }
        }
        Row {
            id: sportsRow
            x: L10n.mirrored ? Math.max(28, sportsStrip.width - width - 28) : 28
            spacing: 14
            LayoutMirroring.enabled: L10n.mirrored
            Repeater {
                id: sportsRepeater
                model: root.vm.sports
                delegate: GlassCard {
                    id: sportCard
                    required property var modelData
                    required property int index
                    objectName: "sportsCard-" + modelData.key
                    readonly property bool current: activeFocus || (root.keyboardActive && root.currentIndex === index)
                    width: sportsStrip.cardWidth
                    height: 80
                    radius: Theme.borderRadiusLg
                    hoverScale: 1.03
                    tappable: true
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.label
                    Keys.onReturnPressed: root.opened(modelData.location)
                    Keys.onPressed: function(event) {
                        if (root.isMenuKey(event)) {
                            event.accepted = true
                            root.openSportsMenu(sportCard, sportCard.width / 2, sportCard.height / 2)
                        }
                    }
                    // the release that ends a long press is no tap
                    property bool held: false
                    onTapped: if (!held) root.opened(modelData.location)
                    // a secondary click or a long press: the card menu at the pointer
                    TapHandler {
                        acceptedButtons: Qt.RightButton
                        onTapped: function(eventPoint) { root.openSportsMenu(sportCard, eventPoint.position.x, eventPoint.position.y) }
                    }
                    TapHandler {
                        acceptedButtons: Qt.LeftButton
                        onPressedChanged: if (pressed) sportCard.held = false
                        onLongPressed: {
                            sportCard.held = true
                            root.openSportsMenu(sportCard, point.position.x, point.position.y)
                        }
                    }
                    // the neutral base mixed with the sport's colour, fading from corner to corner
                    ShapeSurface {
                        anchors.fill: parent
                        radius: sportCard.radius
                        squircle: false
                        gradientFrom: Qt.point(0, 0)
                        gradientTo: Qt.point(1, 1)
                        gradient: [{ position: 0, color: root.mix(Theme.sportCardBase, sportCard.modelData.accent, sportCard.hovered ? 0.42 : 0.32) },
                                   { position: 1, color: Theme.withAlpha(Theme.sportCardBase, 0.82) }]
                    }
                    // a sport without a league mark of its own: its icon, large and faint, cut by the
                    // card's round edges (drawn through its outline)
                    Item {
                        id: faintIcon
                        anchors.fill: parent
                        visible: false
                        layer.enabled: sportCard.modelData.ownLeague.length === 0
                        MaterialIcon {
                            x: parent.width - 128 + 18
                            y: parent.height - 128 + 26
                            name: sportCard.modelData.icon
                            size: 128
                            color: Theme.withAlpha(Theme.mediaTextBright, Theme.isLight ? 0.16 : 0.06)
                        }
                    }
                    ShapeImage {
                        objectName: "sportsCardFaintIcon"
                        anchors.fill: parent
                        visible: sportCard.modelData.ownLeague.length === 0
                        source: visible ? faintIcon : null
                        radius: sportCard.radius
                        squircle: false
                    }
                    LiveGlassSheen {
                        anchors.fill: parent
                        radius: sportCard.radius
                        squircle: false
                    }
                    Row {
                        id: content
                        anchors.verticalCenter: parent.verticalCenter
                        x: 16
                        width: sportCard.width - 32
                        spacing: 0
                        LayoutMirroring.enabled: L10n.mirrored
                        readonly property bool showsLabel: root.vm.showsLabel(sportCard.index, sportCard.width)
                        readonly property bool showsEmblems: sportCard.width >= 250 && sportCard.modelData.emblems.length > 0
                        // the league's own mark, or the sport's icon in a glowing disc
                        Item {
                            objectName: "sportsCardMark"
                            width: 44
                            height: 44
                            anchors.verticalCenter: parent.verticalCenter
                            Accessible.name: content.showsLabel ? "" : sportCard.modelData.label
                            SportsHubSportMark {
                                visible: sportCard.modelData.ownLeague.length > 0
                                anchors.centerIn: parent
                                sport: sportCard.modelData.key
                                size: 0.82 * 44
                                colour: Theme.text
                            }
                            // the disc's soft glow in its own colour
                            ShapeShadow {
                                visible: sportCard.modelData.ownLeague.length === 0
                                anchors.fill: parent
                                squircle: false
                                radius: width / 2
                                color: Theme.withAlpha(sportCard.modelData.accent, 0.45)
                                blur: 18
                            }
                            Rectangle {
                                objectName: "sportsCardDisc"
                                visible: sportCard.modelData.ownLeague.length === 0
                                anchors.fill: parent
                                radius: width / 2
                                color: sportCard.modelData.accent
                                MaterialIcon { anchors.centerIn: parent; name: sportCard.modelData.icon; size: 0.56 * 44; color: Theme.mediaTextBright }
                            }
                        }
                        Item { width: 14; height: 1; visible: content.showsLabel }
                        Text {
                            objectName: "sportsCardLabel"
                            visible: content.showsLabel
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.max(0, content.width - 44 - 14 - (content.showsEmblems ? emblems.width + 10 : 0))
                            text: sportCard.modelData.label
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontSizeTitleSmall
                            font.weight: Font.Bold
                            horizontalAlignment: Text.AlignLeft
                        }
                        Item {
                            visible: !content.showsLabel
                            width: Math.max(0, content.width - 44 - (content.showsEmblems ? emblems.width : 0))
                            height: 1
                        }
                        Item { width: 10; height: 1; visible: content.showsLabel && content.showsEmblems }
                        Row {
                            id: emblems
                            objectName: "sportsCardEmblems"
                            visible: content.showsEmblems
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 6
                            Repeater {
                                model: content.showsEmblems ? sportCard.modelData.emblems : []
                                delegate: Item {
                                    required property var modelData
                                    width: modelData.kind === "league" ? leagueMark.width : 28
                                    height: modelData.kind === "league" ? 24 : 28
                                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                                    SportsHubLeagueMark {
                                        id: leagueMark
                                        visible: modelData.kind !== "team"
                                        anchors.centerIn: parent
                                        competition: modelData.name
                                        size: modelData.kind === "league" ? 24 : 28
                                        colour: Theme.text
                                    }
                                    Image {
                                        visible: modelData.kind === "team"
                                        anchors.fill: parent
                                        source: modelData.kind === "team" ? modelData.logo : ""
                                        sourceSize.width: 56
                                        sourceSize.height: 56
                                        fillMode: Image.PreserveAspectFit
                                        asynchronous: true
                                    }
                                }
                            }
                        }
                    }
                    LiveGlassEdgePainter {
                        objectName: "sportsCardOutline"
                        anchors.fill: parent
                        radius: sportCard.radius
                        squircle: false
                        tint: sportCard.modelData.accent
                    }
                    // where the keyboard is
                    ShapeSurface {
                        visible: sportCard.current
                        anchors.fill: parent
                        radius: sportCard.radius
                        squircle: false
                        color: "transparent"
                        borderWidth: 2
                        borderColor: Theme.accent
                    }
                }
            }
        }
    }

    // ---- for you
    Column {
        objectName: "sportsForYou"
        // stays while an undo is offered, even when the stop emptied it
        visible: root.showsForYou && (root.vm.recommendations.length > 0 || root.vm.undoOffered)
        width: root.width
        spacing: 10
        Row {
            x: L10n.mirrored ? parent.width - width - 28 : 28
            spacing: 12
            LayoutMirroring.enabled: L10n.mirrored
            Text {
                text: L10n.tr("liveDiscoveryForYou")
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSizeTitleLarge
                font.weight: Font.Bold
            }
            Text {
                objectName: "sportsForYouUndo"
                visible: root.vm.undoOffered
                anchors.baseline: parent.children[0].baseline
                text: L10n.tr("sportsRecommendationUndo")
                color: Theme.accent
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSizeBody
                font.weight: Font.DemiBold
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: root.vm.undoStop() }
            }
        }
        ListView {
            id: forYou
            width: root.width
            height: 132
            orientation: ListView.Horizontal
            leftMargin: 28
            rightMargin: 28
            spacing: 14
            clip: true
            // right to left, the first card sits at the right
            LayoutMirroring.enabled: L10n.mirrored
            model: root.vm.recommendations
            delegate: GlassCard {
                id: card
                required property var modelData
                required property int index
                objectName: "sportsForYouCard" + index
                readonly property bool current: activeFocus || (root.keyboardActive && root.currentIndex === index)
                width: 340
                height: 122
                radius: Theme.borderRadiusLg
                hoverScale: 1.03
                tappable: true
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                // the two teams, or the weekend and its session
                Accessible.name: modelData.lines.length > 1 ? modelData.lines.join(" – ") : [modelData.heading].concat(modelData.lines).join(" – ")
                Keys.onReturnPressed: root.vm.open(index)
                Keys.onPressed: function(event) {
                    if (root.isMenuKey(event)) {
                        event.accepted = true
                        root.openStopMenu(card, card.width / 2, card.height / 2)
                    }
                }
                onTapped: root.vm.open(index)
                // a translucent neutral base under the glass's sheen
                ShapeSurface {
                    anchors.fill: parent
                    radius: card.radius
                    color: Theme.withAlpha(Theme.sportCardBase, 0.5)
                }
                LiveGlassSheen {
                    anchors.fill: parent
                    radius: card.radius
                }
                Row {
                    anchors.fill: parent
                    // right to left, the pane stands at the right
                    LayoutMirroring.enabled: L10n.mirrored
                    LayoutMirroring.childrenInherit: true
                    // the match's picture: the teams' crests (a Formula 1 mark) over the halo
                    Item {
                        id: pane
                        objectName: "sportsForYouPane"
                        width: 1.05 * card.height
                        height: card.height
                        readonly property real s: Math.min(width, height)
                        readonly property bool formula1: card.modelData.sport === "formula1"
                        // rounded at the card's own corners only
                        readonly property real startRadius: card.radius
                        ShapeSurface {
                            anchors.fill: parent
                            radius: pane.startRadius
                            topRightRadius: L10n.mirrored ? pane.startRadius : 0
                            bottomRightRadius: L10n.mirrored ? pane.startRadius : 0
                            topLeftRadius: L10n.mirrored ? 0 : pane.startRadius
                            bottomLeftRadius: L10n.mirrored ? 0 : pane.startRadius
                            color: Theme.monoUnderlay(Theme.isLight ? 0.4 : 0.26)
                        }
                        LiveGlassHalo {
                            anchors.fill: parent
                            radius: pane.startRadius
                            topRightRadius: L10n.mirrored ? pane.startRadius : 0
                            bottomRightRadius: L10n.mirrored ? pane.startRadius : 0
                            topLeftRadius: L10n.mirrored ? 0 : pane.startRadius
                            bottomLeftRadius: L10n.mirrored ? 0 : pane.startRadius
                            tint: card.modelData.tint
                            opacity: card.hovered ? 1 : 0.72
                            Behavior on opacity { NumberAnimation { duration: Theme.durationReveal; easing.type: Easing.OutCubic } }
                        }
                        Item {
                            objectName: "sportsForYouPaneContent"
                            anchors.fill: parent
                            scale: card.hovered ? 1.06 : 1
                            Behavior on scale { NumberAnimation { duration: Theme.durationMedium; easing.type: Easing.OutCubic } }
                            SportsHubLeagueMark {
                                visible: pane.formula1
                                anchors.centerIn: parent
                                competition: "Formula 1"
                                size: 0.3 * pane.s
                                colour: card.modelData.tint
                            }
                            // home at the top of the reading side, away at the bottom of the other
                            SportsCrestImage {
                                visible: !pane.formula1
                                anchors.left: parent.left
                                anchors.top: parent.top
                                anchors.margins: 0.12 * pane.s
                                size: 0.44 * pane.s
                                url: pane.formula1 ? "" : card.modelData.homeCrest
                            }
                            SportsCrestImage {
                                visible: !pane.formula1
                                anchors.right: parent.right
                                anchors.bottom: parent.bottom
                                anchors.margins: 0.12 * pane.s
                                size: 0.44 * pane.s
                                url: pane.formula1 ? "" : card.modelData.awayCrest
                            }
                        }
                    }
                    Item {
                        width: card.width - pane.width
                        height: card.height
                        Column {
                            x: 14
                            y: 12
                            width: parent.width - 28
                            spacing: 0
                            Text {
                                objectName: "sportsForYouHeading"
                                width: parent.width
                                text: card.modelData.heading
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: Theme.textMuted
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.fontSizeLabel
                                horizontalAlignment: Text.AlignLeft
                            }
                            Item { width: 1; height: 6 }
                            Repeater {
                                model: card.modelData.lines
                                delegate: Text {
                                    required property var modelData
                                    width: parent.width
                                    text: modelData
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    color: Theme.text
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.fontSizeBodyLarge
                                    font.weight: Font.DemiBold
                                    horizontalAlignment: Text.AlignLeft
                                }
                            }
                            SportsLiveBadge {
                                visible: card.modelData.live
                            }
                            Text {
                                visible: !card.modelData.live
                                width: parent.width
                                text: card.modelData.kickoff
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: Theme.textMuted
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.fontSizeLabel
                                horizontalAlignment: Text.AlignLeft
                            }
                            Item { visible: card.modelData.timed; width: 1; height: 7 }
                            Item {
                                objectName: "sportsForYouProgress"
                                visible: card.modelData.timed
                                width: parent.width
                                height: 3
                                Rectangle { anchors.fill: parent; radius: Theme.borderRadiusTrack; color: Theme.monoOverlay(0.12) }
                                // from the reading side: the anchor mirrors
                                Rectangle {
                                    anchors.left: parent.left
                                    width: parent.width * card.modelData.progress
                                    height: 3
                                    radius: Theme.borderRadiusTrack
                                    color: card.modelData.tint
                                }
                            }
                        }
                    }
                }
                LiveGlassEdgePainter {
                    objectName: "sportsForYouOutline"
                    anchors.fill: parent
                    radius: card.radius
                    tint: card.modelData.tint
                }
                // where the keyboard is
                ShapeSurface {
                    visible: card.current
                    anchors.fill: parent
                    radius: card.radius
                    color: "transparent"
                    borderWidth: 2
                    borderColor: Theme.accent
                }
                GlassIconButton {
                    visible: card.modelData.replay
                    objectName: "sportsForYouReplay" + card.index
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.margins: 6
                    // at the trailing corner in either direction
                    LayoutMirroring.enabled: L10n.mirrored
                    diameter: 28
                    iconSize: 14
                    blur: false
                    // dark under the white icon in both appearances, as the channels' catch-up buttons
                    backgroundColor: Theme.scrim(0.38)
                    icon: "history"
                    Accessible.name: L10n.tr(card.modelData.replayTooltip)
                    ToolTipArea { anchors.fill: parent; text: L10n.tr(card.modelData.replayTooltip); hovered: parent.hovered }
                    onTapped: root.vm.openReplay(card.index)
                }
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: function(eventPoint) { root.openStopMenu(card, eventPoint.position.x, eventPoint.position.y) }
                }
            }
        }
    }

    CardContextMenu {
        id: sportsMenu
        objectName: "sportsCardMenu"
        // the card it was opened on: gone or hidden (the row rebuilt, the page left), the choice
        // does nothing
        property Item card: null
        parent: root.Window.contentItem
        onChosen: function(index) {
            if (sportsMenu.card && sportsMenu.card.visible)
                root.vm.chooseSportsCardMenu(index)
        }
    }

    CardContextMenu {
        id: menu
        property int cardIndex: -1
        parent: root.Window.contentItem
        onChosen: function(index) { root.vm.stop(menu.cardIndex, index) }
    }
}
