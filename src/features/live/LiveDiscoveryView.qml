import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Library
import TavoroTV.Live

// The live page while no category is selected: the profile's sections in the order of its layout
// (the sports row and the "For you" rail, favourites with the manage card, on now, popular,
// themes; recently watched when shown) and a hint when none has anything.
// Keyboard: Up and Down move between rails (skipping a sports section with nothing to show),
// Left and Right along one (mirrored right to left), Enter opens the channel, card or match,
// C opens the catch-up of a recorded channel, the menu key opens a tile's channel menu, Delete
// (or that menu's entry) takes a channel off the recent rail, and Up
// from the first rail or Escape goes back to the pills.
FocusScope {
    id: root

    property real topInset: 140
    property LiveDiscoveryViewModel vm: LiveDiscoveryViewModel {}
    // the channel menu of the tiles
    property LiveFavoritesViewModel favorites: null
    // the rails plus the hint, so the page always takes focus
    readonly property int count: rails.count + 1
    // the page's scrolling list, which the shell brings back to its top
    readonly property Item mainList: flick
    property int currentRail: 0

    signal opened(string location)
    signal leaveUp()

    objectName: "liveDiscovery"

    function railAt(i) { return rails.itemAt(i) }
    function navigableAt(i) {
        const rail = rails.itemAt(i)
        return rail !== null && rail.navigable
    }
    // the next rail the keys can reach from `from` in direction `step`, or -1
    function nextRail(from, step) {
        for (let i = from + step; i >= 0 && i < rails.count; i += step)
            if (navigableAt(i))
                return i
        return -1
    }
    function openCard(card) {
        const location = root.vm.openLocation(card.streamId)
        if (location.length > 0)
            root.opened(location)
    }
    function openCatchup(card) {
        Dialogs.open("Live/LiveCatchupDialog.qml",
                     { streamId: card.streamId, channelName: card.name, logo: card.logo }, function() {})
    }
    function showCurrent() {
        const rail = railAt(root.currentRail)
        if (!rail)
            return
        // the whole rail below the sticky header, its title first when both do not fit
        const top = rail.y + column.y
        const highest = top - root.topInset - 22
        const lowest = top + rail.height + 24 - flick.height
        let y = Math.max(flick.contentY, lowest)
        y = Math.min(y, highest)
        flick.contentY = Math.max(0, Math.min(y, flick.contentHeight - flick.height))
        rail.showCurrent()
    }
    onActiveFocusChanged: if (activeFocus) {
        root.currentRail = Math.min(root.currentRail, Math.max(0, rails.count - 1))
        if (!navigableAt(root.currentRail)) {
            const next = nextRail(root.currentRail, 1)
            root.currentRail = next >= 0 ? next : Math.max(0, nextRail(root.currentRail, -1))
        }
        showCurrent()
    }
    Keys.onPressed: function(event) {
        const rail = railAt(root.currentRail)
        const forward = L10n.mirrored ? Qt.Key_Left : Qt.Key_Right
        const back = L10n.mirrored ? Qt.Key_Right : Qt.Key_Left
        if (event.key === Qt.Key_Escape || (event.key === Qt.Key_Up && nextRail(root.currentRail, -1) < 0)) {
            root.leaveUp()
        } else if (event.key === Qt.Key_Up) {
            root.currentRail = nextRail(root.currentRail, -1)
            showCurrent()
        } else if (event.key === Qt.Key_Down) {
            const below = nextRail(root.currentRail, 1)
            if (below >= 0) {
                root.currentRail = below
                showCurrent()
            }
        } else if (rail && event.key === forward) {
            rail.move(1)
        } else if (rail && event.key === back) {
            rail.move(-1)
        } else if (rail && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)) {
            rail.activate()
        } else if (rail && event.key === Qt.Key_C) {
            const card = rail.currentCard()
            if (card && card.hasCatchup)
                root.openCatchup(card)
        } else if (rail && (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)))) {
            rail.openCurrentMenu()
        } else if (rail && rail.removable && event.key === Qt.Key_Delete) {
            const card = rail.currentCard()
            if (card)
                root.vm.removeRecent(card.streamId)
        } else {
            return
        }
        event.accepted = true
    }

    FocusAnchoredScrollView {
        id: flick
        anchors.fill: parent
        contentHeight: column.y + column.height + 56
        // outside the television layout the live discovery page clips to its bounds
        clip: true

        Column {
            id: column
            y: root.topInset + 22
            width: flick.width
            spacing: 32

            Repeater {
                id: rails
                model: root.vm.rails
                delegate: LiveDiscoveryRail {
                    required property int index
                    width: column.width
                    now: root.vm.now
                    sportsSectionsPage: root.vm.sportsSectionsPage
                    keyboardActive: root.activeFocus && root.currentRail === index
                    onCardOpened: card => root.openCard(card)
                    onCatchupRequested: card => root.openCatchup(card)
                    onManageOpened: root.vm.openFavorites()
                    favorites: root.favorites
                    onRemoveRequested: card => root.vm.removeRecent(card.streamId)
                    onLocationOpened: location => root.opened(location)
                }
            }
            Item {
                visible: root.vm.emptyHint
                width: column.width
                height: hint.height + 24
                // nothing to discover: why, and the refresh that may fill it
                PlaylistRefreshCallout {
                    id: hint
                    objectName: "liveDiscoveryEmpty"
                    x: L10n.mirrored ? parent.width - width - 28 : 28
                    y: 12
                    width: Math.min(520, parent.width - 56)
                    kind: "live"
                    pageTitle: L10n.tr("liveDiscoveryEmpty")
                }
            }
        }
    }
}
