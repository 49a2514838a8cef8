import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// One home rail: its title, then its cards sideways (or the loading bar while it loads). Left and
// right move along it (mirrored in right-to-left languages); Enter opens the current card.
FocusScope {
    id: rail

    property string railKey
    property string titleText
    property bool loading: false
    property string shape: "catalog"
    property var cards: null
    // the page scrolls under a still pointer: the cards passing under it stay at rest
    property bool pageScrolling: false

    signal openCard(var model, int row)
    signal removeCard(int row)

    readonly property real cardWidth: shape === "poster" ? 170 : 220
    readonly property real posterHeight: shape === "poster" ? 240 : 320
    readonly property real stripHeight: shape === "poster" ? 298 : 378

    objectName: "homeRail_" + railKey
    width: parent ? parent.width : 0
    implicitHeight: 32 + (loading && (!cards || cards.count === 0) ? 60 : row.implicitHeight)
    activeFocusOnTab: !loading

    ScrollRest {
        id: railRest
        view: row.list
    }

    RailLoadingBar {
        visible: rail.loading && (!rail.cards || rail.cards.count === 0)
        x: 28
        y: 32 + 20
        width: Math.min(rail.width - 56, 420)
    }

    SectionRow {
        id: row
        y: 32
        width: rail.width
        visible: rail.cards && rail.cards.count > 0
        title: rail.titleText
        stripHeight: rail.stripHeight
        model: rail.cards
        focus: true
        list.focus: true
        list.keyNavigationEnabled: true
        list.highlightMoveDuration: Theme.durationShort
        list.highlightRangeMode: ListView.ApplyRange
        list.preferredHighlightBegin: 28
        list.preferredHighlightEnd: rail.width - 28
        delegate: HomeCardDelegate {
            cards: rail.cards
            railTitle: rail.titleText
            cardWidth: rail.cardWidth
            posterHeight: rail.posterHeight
            removable: rail.railKey === "continueWatching"
            keyboardCurrent: rail.activeFocus && ListView.isCurrentItem
            hoverPaused: rail.pageScrolling || railRest.scrolling
            onOpen: rail.openCard(rail.cards, index)
            onRemove: rail.removeCard(index)
        }
    }
    Keys.onReturnPressed: rail.openCard(rail.cards, row.list.currentIndex)
    Keys.onEnterPressed: rail.openCard(rail.cards, row.list.currentIndex)
}
