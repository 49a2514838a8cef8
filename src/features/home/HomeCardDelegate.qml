import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// One card of a home rail or search row: the shared poster card, a ring while the keyboard is on
// it, and the shell's ambient colour while it is pointed at or focused.
Item {
    id: card

    required property int index
    required property string cardKey
    required property string kind
    required property var cardId
    required property string title
    required property string posterUrl
    required property string subtitle
    required property real progress
    required property string location
    required property bool cut
    property var cards: null
    // what a see-more card without its own label is labelled by
    property string railTitle
    property real cardWidth: 220
    property real posterHeight: 320
    property bool removable: false
    property bool keyboardCurrent: false
    // the page or its rail scrolls under a still pointer
    property bool hoverPaused: false

    signal open()
    signal remove()

    readonly property bool isLive: kind === "live"
    readonly property bool isSeeMore: kind === "seeMore"
    readonly property bool isManage: kind === "manage"

    width: cardWidth
    height: isSeeMore || isManage ? posterHeight : content.height
    objectName: "homeCard_" + cardKey

    function ambientOn() {
        if (isLive)
            ShellAmbient.activateFromLiveLogo(posterUrl, title)
        else
            ShellAmbient.activateFromPoster(posterUrl)
    }
    onKeyboardCurrentChanged: if (!isSeeMore && !isManage) keyboardCurrent ? ambientOn() : ShellAmbient.scheduleClear()

    // the official artwork once the card has been on screen a moment
    Timer {
        interval: 250
        running: card.cards !== null && (card.kind === "movie" || card.kind === "series")
        onTriggered: card.cards.requestArtwork(card.index)
    }

    // a rail's closing card instead of a poster
    Loader {
        active: card.isSeeMore || card.isManage
        width: card.cardWidth
        height: card.posterHeight
        sourceComponent: card.isSeeMore ? seeMoreCard : manageCard
    }
    Component {
        id: seeMoreCard
        GenreSeeMoreCard {
            objectName: "homeSeeMore_" + card.cardKey
            label: card.title.length > 0 ? card.title : card.railTitle
            current: card.keyboardCurrent
            onTapped: card.open()
        }
    }
    Component {
        id: manageCard
        FavoritesManageCard {
            objectName: "homeManage_" + card.cardKey
            moreToShow: card.cut
            hint: L10n.tr("manageFavoritesLiveHint")
            onTapped: card.open()
        }
    }

    ContentCard {
        id: content
        visible: !card.isSeeMore && !card.isManage
        cardWidth: card.cardWidth
        posterHeight: card.posterHeight
        posterUrl: card.posterUrl
        title: card.title
        subtitle: card.subtitle
        progress: card.progress >= 0 ? card.progress : undefined
        live: card.isLive
        logoFit: card.isLive
        logoGlow: card.isLive
        // a show is pinned by its series id, so its poster never changes under a drawn card
        target: card.kind === "series" ? ({ kind: "series", id: 0, seriesId: card.cardId, name: card.title, poster: card.posterUrl })
                                       : ({ kind: card.kind === "history" ? "movie" : card.kind, id: card.cardId, name: card.title, poster: card.posterUrl })
        hoverPaused: card.hoverPaused
        hasRemove: card.removable
        removeLabel: L10n.tr("removeFromContinueWatching")
        onTapped: card.open()
        onRemoveRequested: card.remove()
        onHoverEntered: card.ambientOn()
        onHoverExited: ShellAmbient.scheduleClear()
    }

    Rectangle {
        objectName: "homeCardRing"
        visible: card.keyboardCurrent && !card.isSeeMore
        x: -4
        y: -4
        width: card.cardWidth + 8
        height: card.posterHeight + 8
        radius: Theme.borderRadius + Theme.spacingXs
        color: "transparent"
        border.width: 2
        border.color: Theme.accent
    }
}
