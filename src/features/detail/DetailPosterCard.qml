import QtQuick
import TavoroTV.Shared

// A recommended title's card on a detail page's rail: poster and title.
ContentCard {
    property var cardData: ({})
    property bool current: false
    cardWidth: 120
    posterHeight: 170
    tappable: false
    posterUrl: cardData.poster || ""
    title: cardData.title || ""
}
