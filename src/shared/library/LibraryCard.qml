import QtQuick
import TavoroTV.Shared

// A title card of a discovery rail: the content card at the rail's size, asking once for its
// official artwork when it first comes on screen (and dropping a waiting lookup when it leaves);
// a ring while the keyboard is on it.
Item {
    id: card

    required property int index
    required property var tileId
    required property string title
    required property string posterUrl
    required property string subtitle
    required property string pinKey
    property var tiles
    // the card menu's kind ("movie", "series")
    property string kind: "movie"
    property bool current: false

    signal activated()

    width: 220
    height: content.height

    ContentCard {
        id: content
        cardWidth: 220
        posterHeight: 320
        posterUrl: card.posterUrl
        title: card.title
        subtitle: card.subtitle
        target: ({ kind: card.kind, id: card.tileId, name: card.title })
        onTapped: card.activated()
        onHoverEntered: ShellAmbient.activateFromPoster(card.posterUrl)
        onHoverExited: ShellAmbient.scheduleClear()
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: -4
        radius: Theme.borderRadius + 4
        color: "transparent"
        visible: card.current
        border.width: 2
        border.color: Theme.accent
    }
    Component.onCompleted: if (tiles) tiles.requestArtwork(index)
    ListView.onReused: if (tiles) tiles.requestArtwork(index)
    ListView.onPooled: if (tiles) tiles.releaseArtwork(index)
    Component.onDestruction: if (tiles) tiles.releaseArtwork(index)
}
