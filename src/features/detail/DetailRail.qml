import QtQuick
import TavoroTV.Shared
import TavoroTV.L10n

// A titled horizontal row of a detail page (cast, recommendations, other sources): arrows move
// along it (mirrored in right-to-left languages), select or a click opens a card, up and down go
// to the handlers the page gives. The focused card is kept in view. Takes no space when empty.
// Each card sits in a FocusableCard that lifts it while focused (hovered on the desktop layout);
// the card says how: `focusScale`, `focusRadius` and `focusRing` (the card's own ring; poster and
// photo cards mark focus with the poster ring inside them instead). A card whose row carries a `menuTarget` opens the card menu on a
// secondary click or the menu key, and the TV options menu when select or enter is held for
// 500 ms; a shorter press opens the card on its release.
FocusScope {
    id: rail

    property string title
    property var model: []
    property real cardWidth: 120
    property real cardHeight: 176
    property real spacing: 14
    property Component card
    // optional header content after the title (a count badge)
    property string badge
    // function() returning true when it moved focus
    property var upHandler: null
    property var downHandler: null
    // the cards have buttons of their own: a click on one stays with it
    property bool cardsTakeClicks: false
    // inside the television-style detail page; read once, the page does not move between layouts
    readonly property bool tvLayout: TvDetailScope.contains(rail)
    readonly property bool mounted: visible && list.count > 0
    readonly property alias list: list

    signal activated(int index)

    width: parent ? parent.width : 0
    height: mounted ? column.height : 0
    visible: model && model.length > 0
    activeFocusOnTab: mounted

    onActiveFocusChanged: if (activeFocus) TvFocus.ensureVisible(rail)

    Column {
        id: column
        width: rail.width
        topPadding: 24
        spacing: 12

        Row {
            // the start of the line: the right when mirrored
            anchors.left: parent.left
            spacing: 8
            Text {
                objectName: "railTitle"
                text: rail.title
                color: Theme.mediaTextBright
                font: Theme.inter(Theme.fontSizeBody, Font.Medium)
            }
            Rectangle {
                visible: rail.badge.length > 0
                anchors.verticalCenter: parent.verticalCenter
                width: badgeText.implicitWidth + 16
                height: badgeText.implicitHeight + 4
                radius: Theme.borderRadiusTile
                color: Theme.mediaOverlay(0.06)
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: rail.badge
                    color: Theme.mediaTextMuted
                    font: Theme.inter(Theme.fontSizeTiny, Font.Medium)
                }
            }
        }

        ListView {
            id: list
            objectName: "railList"
            width: rail.width
            height: rail.cardHeight
            orientation: ListView.Horizontal
            // mirroring turns the row itself: the first card stands at the right in Arabic
            spacing: rail.spacing
            clip: false
            focus: true
            keyNavigationEnabled: false
            highlightMoveDuration: 120
            highlightRangeMode: ListView.ApplyRange
            preferredHighlightBegin: width * 0.5 - rail.cardWidth * 0.5
            preferredHighlightEnd: width * 0.5 + rail.cardWidth * 0.5
            boundsBehavior: Flickable.StopAtBounds
            model: rail.model
            delegate: FocusableCard {
                id: slot
                required property var modelData
                required property int index
                readonly property bool current: ListView.isCurrentItem && list.activeFocus
                objectName: "railCard_" + index
                width: rail.cardWidth
                height: rail.cardHeight
                z: current ? 1 : 0
                // the row holds the keyboard: its current card is the focused one, in the sheet too
                tvLayout: rail.tvLayout || list.activeFocus
                activeFocusOnTab: false
                revealOnFocus: false
                readonly property Item cardItem: cardLoader.item
                activeScale: cardItem && "focusScale" in cardItem ? cardItem.focusScale : 1.055
                radius: cardItem && "focusRadius" in cardItem ? cardItem.focusRadius : Theme.borderRadiusSm
                ring: cardItem && "focusRing" in cardItem ? cardItem.focusRing : false
                tvRing: ring
                tappable: !rail.cardsTakeClicks
                hasLongPress: holdable
                onTapped: {
                    list.currentIndex = slot.index
                    rail.activated(slot.index)
                }
                onLongPressed: slot.openTvMenu()

                // the card gets its row as `cardData`, whether it is focused as `current` and the
                // layout as `tvLayout`
                Loader {
                    id: cardLoader
                    anchors.fill: parent
                    sourceComponent: rail.card
                    // read once: a binding on it would also read the property it sets
                    onLoaded: slot.cardTakesLayout = "tvLayout" in item
                }
                property bool cardTakesLayout: false
                Binding { target: cardLoader.item; property: "cardData"; value: slot.modelData; when: cardLoader.item !== null }
                Binding { target: cardLoader.item; property: "current"; value: slot.current; when: cardLoader.item !== null }
                Binding { target: slot.cardItem; property: "tvLayout"; value: slot.tvLayout; when: slot.cardTakesLayout }
                readonly property var menuTarget: slot.modelData && slot.modelData.menuTarget ? slot.modelData.menuTarget : null
                function openMenu() {
                    if (slot.menuTarget)
                        menuRegion.openMenuAt(slot.width / 2, slot.height / 2)
                    else if (slot.cardItem && typeof slot.cardItem.openStreamMenu === "function")
                        slot.cardItem.openStreamMenu()
                }
                readonly property bool holdable: slot.menuTarget !== null && tvMenu.available
                function openTvMenu() {
                    if (slot.holdable)
                        tvMenu.open()
                }
                TvMediaCardMenu {
                    id: tvMenu
                    target: slot.menuTarget || ({})
                    hasShowDetail: true
                    onShowDetailRequested: rail.activated(slot.index)
                }
                MediaCardMenuRegion {
                    id: menuRegion
                    anchors.fill: parent
                    enabled: slot.menuTarget !== null
                    target: slot.menuTarget || ({})
                }
            }

            Keys.onPressed: function(event) {
                if (event.isAutoRepeat && !TvFocus.isLeft(event.key) && !TvFocus.isRight(event.key))
                    return
                if (TvFocus.isActivate(event.key)) {
                    rail.activated(list.currentIndex)
                    event.accepted = true
                } else if (event.key === Qt.Key_Menu) {
                    if (list.currentItem)
                        list.currentItem.openMenu()
                    event.accepted = true
                } else if (TvFocus.isUp(event.key)) {
                    event.accepted = typeof rail.upHandler === "function" ? rail.upHandler() === true : false
                } else if (TvFocus.isDown(event.key)) {
                    event.accepted = typeof rail.downHandler === "function" ? rail.downHandler() === true : false
                } else if (TvFocus.isLeft(event.key) || TvFocus.isRight(event.key)) {
                    // the ends keep the focus in the row
                    event.accepted = true
                    const forward = rail.LayoutMirroring.enabled ? TvFocus.isLeft(event.key) : TvFocus.isRight(event.key)
                    if (forward && list.currentIndex < list.count - 1)
                        list.currentIndex += 1
                    else if (!forward && list.currentIndex > 0)
                        list.currentIndex -= 1
                }
            }
        }
    }
}
