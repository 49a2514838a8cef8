import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Live

// One rail of the live discovery view: its title over a strip of channel tiles (or on-now
// cards), the favourites rail ending with its manage card; a loading bar while the popular
// channels are first computed; or, for the sports row and the "For you" rail, that section of
// the sports hub, in the place the page's layout gives it and driven by the same keys.
Item {
    id: root

    required property string railKey
    required property string kind
    required property string titleKey
    required property var cards
    required property bool manageCard
    required property bool moreToShow
    required property bool removable
    property date now
    property bool keyboardActive: false
    property LiveFavoritesViewModel favorites: null
    // the sports hub's sections, as the sports family serves them
    property url sportsSectionsPage

    readonly property bool nowCards: kind === "onNow"
    readonly property bool sportsKind: kind === "sports" || kind === "forYou"
    // the sports sections take the keyboard only while they show something
    readonly property bool navigable: !sportsKind || (sports.item !== null && sports.item.hasContent)
    readonly property real tileWidth: nowCards ? 340 : 196
    readonly property real tileHeight: nowCards ? 122 : 0.56 * 196 + 58
    // the cards, then the manage card when there is one
    readonly property var entries: manageCard ? cards.concat([{ manage: true }]) : cards

    signal cardOpened(var card)
    signal catchupRequested(var card)
    signal manageOpened()
    signal removeRequested(var card)
    signal locationOpened(string location)

    objectName: "liveRail-" + railKey
    height: sportsKind ? (navigable ? sports.item.implicitHeight : 0) : kind === "loading" ? loading.height + 32 + 14 : row.height
    visible: navigable

    function currentCard() {
        if (root.sportsKind)
            return null
        const entry = root.entries[row.list.currentIndex]
        return entry && !entry.manage ? entry : null
    }
    function move(step) {
        if (root.sportsKind) {
            if (sports.item)
                sports.item.move(step)
            return
        }
        const next = Math.max(0, Math.min(root.entries.length - 1, row.list.currentIndex + step))
        row.list.currentIndex = next
        row.list.positionViewAtIndex(next, ListView.Contain)
    }
    function showCurrent() {
        if (root.sportsKind) {
            if (sports.item)
                sports.item.showCurrent()
            return
        }
        if (row.list.currentIndex < 0 || row.list.currentIndex >= root.entries.length)
            row.list.currentIndex = 0
        row.list.positionViewAtIndex(row.list.currentIndex, ListView.Contain)
    }
    // the current tile's channel menu (the menu key)
    function openCurrentMenu() {
        if (root.sportsKind) {
            if (sports.item)
                sports.item.openCurrentMenu()
            return
        }
        const slot = row.list.currentItem
        const card = slot ? slot.card : null
        if (card && card.openMenu !== undefined)
            card.openMenu()
    }
    function activate() {
        if (root.sportsKind) {
            if (sports.item)
                sports.item.activate()
            return
        }
        const entry = root.entries[row.list.currentIndex]
        if (!entry)
            return
        if (entry.manage)
            root.manageOpened()
        else
            root.cardOpened(entry)
    }

    // the sports hub's own sections (the hub is another screen family); the loader's width sizes
    // them (a Qt.binding on their width as well, two writers of one bindable property, leaked
    // the binding with Qt 6.4)
    Loader {
        id: sports
        width: root.width
        onLoaded: item.keyboardActive = Qt.binding(function() { return root.keyboardActive })
    }
    // the section is built knowing its part, so it never shows the other one meanwhile
    Component.onCompleted: if (root.sportsKind && root.sportsSectionsPage.toString().length > 0) sports.setSource(root.sportsSectionsPage, { part: root.kind })
    Connections {
        target: sports.item
        ignoreUnknownSignals: true
        function onOpened(location) { root.locationOpened(location) }
    }

    Column {
        id: loading
        visible: root.kind === "loading"
        spacing: 14
        width: root.width
        Text {
            leftPadding: 28
            text: root.titleKey.length > 0 ? L10n.tr(root.titleKey) : ""
            font: Theme.inter(Theme.fontSizeTitleLarge, Font.Medium)
            color: Theme.text
        }
        RailLoadingBar { objectName: "liveRailLoading" }
    }

    SectionRow {
        id: row
        visible: root.kind !== "loading" && !root.sportsKind
        width: root.width
        title: root.titleKey.length > 0 ? L10n.tr(root.titleKey) : ""
        itemSpacing: 8
        stripHeight: root.tileHeight + 10
        model: root.kind === "loading" || root.sportsKind ? [] : root.entries
        list.currentIndex: 0
        list.highlightFollowsCurrentItem: false
        list.LayoutMirroring.enabled: L10n.mirrored
        delegate: Item {
            id: slot
            required property int index
            required property var modelData
            readonly property bool current: root.keyboardActive && row.list.currentIndex === index
            readonly property Item card: cardLoader.item
            width: root.tileWidth
            height: root.tileHeight + 10
            Loader {
                id: cardLoader
                anchors.centerIn: parent
                sourceComponent: slot.modelData.manage ? manage : root.nowCards ? onNowCard : tile
            }
            Component {
                id: tile
                LiveGlassTile {
                    width: root.tileWidth
                    height: root.tileHeight
                    streamId: slot.modelData.streamId
                    name: slot.modelData.name
                    logo: slot.modelData.logo
                    currentProgram: slot.modelData.currentProgram
                    hasCatchup: slot.modelData.hasCatchup
                    pinned: false
                    now: root.now
                    keyboardCurrent: slot.current
                    favorites: root.favorites
                    discovery: true
                    removable: root.removable
                    onOpened: root.cardOpened(slot.modelData)
                    onRemoveRequested: root.removeRequested(slot.modelData)
                }
            }
            Component {
                id: onNowCard
                LiveOnNowCard {
                    streamId: slot.modelData.streamId
                    name: slot.modelData.name
                    logo: slot.modelData.logo
                    programme: slot.modelData.programme
                    time: slot.modelData.time
                    progress: slot.modelData.progress
                    hasCatchup: slot.modelData.hasCatchup
                    keyboardCurrent: slot.current
                    onOpened: root.cardOpened(slot.modelData)
                    onCatchupRequested: root.catchupRequested(slot.modelData)
                }
            }
            Component {
                id: manage
                Item {
                    width: root.tileWidth
                    height: root.tileHeight
                    GlassCard {
                        objectName: "liveManageFavorites"
                        anchors.fill: parent
                        hoverScale: 1.045
                        tappable: true
                        onTapped: root.manageOpened()
                        Accessible.role: Accessible.Button
                        Accessible.name: L10n.tr("manageFavorites")
                        ShapeSurface {
                            anchors.fill: parent
                            radius: Theme.borderRadius
                            color: Theme.monoOverlay(parent.active || slot.current ? 0.12 : 0.06)
                            borderWidth: 1
                            borderColor: Theme.monoOverlay(parent.active || slot.current ? 0.24 : 0.1)
                        }
                        Column {
                            anchors.centerIn: parent
                            width: parent.width - 24
                            spacing: 4
                            MaterialIcon {
                                anchors.horizontalCenter: parent.horizontalCenter
                                name: "favorite"
                                size: 34
                                color: slot.current ? Theme.accent : Theme.textMuted
                            }
                            Text {
                                width: parent.width
                                topPadding: 6
                                text: L10n.tr("manageFavorites")
                                font: Theme.inter(Theme.fontSizeBodyLarge, Font.DemiBold)
                                color: Theme.text
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                            }
                            Text {
                                objectName: "manageSecondLine"
                                width: parent.width
                                text: L10n.tr(root.moreToShow ? "manageFavoritesShowAll" : "manageFavoritesLiveHint")
                                font: Theme.inter(Theme.fontSizeLabel)
                                color: Theme.textDim
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                            }
                        }
                    }
                    Rectangle {
                        anchors { fill: parent; margins: -4 }
                        radius: Theme.borderRadius + Theme.spacingXs
                        color: "transparent"
                        visible: slot.current
                        border.width: 2
                        border.color: Theme.accent
                    }
                }
            }
        }
    }
}
