import QtQuick
import TavoroTV.Shared
import TavoroTV.L10n

// A titled horizontal row of a detail page (cast, recommendations, other sources): arrows move
// along it (mirrored in right-to-left languages), select or a click opens a card, up and down go
// to the handlers the page gives. The focused card is kept in view. Takes no space when empty.
// A card whose row carries a `menuTarget` opens the card menu on a secondary click or the menu key,
// and the TV options menu when select or enter is held for 500 ms; a shorter press opens the card
// on its release.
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
    readonly property bool mounted: visible && list.count > 0
    readonly property alias list: list

    signal activated(int index)

    // a select or enter press on a card with a menu, until it is released or held long enough
    property bool armed: false
    function isHoldKey(key) {
        return key === Qt.Key_Select || key === Qt.Key_Return || key === Qt.Key_Enter
    }
    function disarm() {
        armed = false
        holdTimer.stop()
    }
    function fireHold() {
        holdTimer.stop()
        if (!armed || !list.currentItem)
            return
        armed = false
        list.currentItem.openTvMenu()
    }
    Timer {
        id: holdTimer
        interval: 500
        onTriggered: rail.fireHold()
    }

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
            delegate: Item {
                id: slot
                required property var modelData
                required property int index
                readonly property bool current: ListView.isCurrentItem && list.activeFocus
                objectName: "railCard_" + index
                width: rail.cardWidth
                height: rail.cardHeight
                scale: current ? 1.055 : 1.0
                z: current ? 1 : 0
                Behavior on scale { NumberAnimation { duration: Theme.durationQuick } }

                // the card gets its row as `cardData` and whether it is focused as `current`
                Loader {
                    id: cardLoader
                    anchors.fill: parent
                    sourceComponent: rail.card
                }
                Binding { target: cardLoader.item; property: "cardData"; value: slot.modelData; when: cardLoader.item !== null }
                Binding { target: cardLoader.item; property: "current"; value: slot.current; when: cardLoader.item !== null }
                readonly property var menuTarget: slot.modelData && slot.modelData.menuTarget ? slot.modelData.menuTarget : null
                function openMenu() {
                    if (slot.menuTarget)
                        menuRegion.openMenuAt(slot.width / 2, slot.height / 2)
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
                Rectangle {
                    objectName: "railFocusRing"
                    anchors.fill: parent
                    anchors.margins: -4
                    radius: Theme.borderRadiusControl
                    color: "transparent"
                    border.width: 2
                    border.color: Theme.mediaTextBright
                    visible: slot.current
                }
                // cards with buttons of their own take their clicks themselves: under them this
                // would answer a button's click as well (a tap handler keeps no click to itself)
                MouseArea {
                    anchors.fill: parent
                    enabled: !rail.cardsTakeClicks
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        list.currentIndex = slot.index
                        rail.activated(slot.index)
                    }
                }
            }

            onActiveFocusChanged: if (!activeFocus) rail.disarm()
            onCurrentIndexChanged: rail.disarm()
            Keys.onPressed: function(event) {
                if (rail.isHoldKey(event.key) && list.currentItem && list.currentItem.holdable) {
                    if (!event.isAutoRepeat) {
                        rail.armed = true
                        holdTimer.restart()
                    } else if (rail.armed) {
                        rail.fireHold()
                    }
                    event.accepted = true
                    return
                }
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
            // a short press on a card with a menu opens the card when it is let go
            Keys.onReleased: function(event) {
                if (!rail.isHoldKey(event.key) || event.isAutoRepeat || !rail.armed)
                    return
                rail.disarm()
                rail.activated(list.currentIndex)
                event.accepted = true
            }
        }
    }
}
