import QtQuick
import TavoroTV.Shared

// A recommended title's card on a detail page's rail: poster and title. Focus lifts it a little
// and rings the poster (television layout only).
ContentCard {
    property var cardData: ({})
    property bool current: false
    readonly property real focusScale: tvLayout ? 1.035 : 1
    readonly property real focusRadius: radius
    cardWidth: 120
    posterHeight: 170
    tappable: false
    posterUrl: cardData.poster || ""
    title: cardData.title || ""
}
