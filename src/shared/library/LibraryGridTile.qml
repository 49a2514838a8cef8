import QtQuick
import TavoroTV.Shared
import TavoroTV.Library

// A kept tile of a library grid (TilePool), showing the row of the cell that holds it: the card,
// the keyboard's ring, and the artwork lookup asked once the tile has stayed on screen the kind's
// wait and dropped when it leaves before the answer.
Item {
    id: tile

    // the TileCell holding the tile (its pooled flag), null while the tile is spare
    property Item cell: null
    property LibraryTileModel tiles
    property real tileWidth: 0
    property real tileHeight: 0
    property string cardKind
    property int settleMs: 0
    property bool keyboardCurrent: false
    // the tile's download: {progress, poster}, or undefined
    property var badge

    // the row, written by the cell that holds the tile (TilePool) and kept while none does
    property int index: -1
    property var tileId: 0
    property string title
    property string posterUrl
    property string subtitle
    readonly property bool onScreen: cell !== null && !cell.pooled

    signal tapped(int row)
    // the tile came on screen for a row
    signal shown(int row)

    width: cell ? cell.width : 0
    height: cell ? cell.height : 0

    onOnScreenChanged: {
        if (onScreen) {
            settle.restart()
            tile.shown(tile.index)
        } else {
            settle.stop()
            // a list put in the model's place meanwhile has another title at the row
            if (tiles && Number(tiles.idAt(tile.index)) === Number(tile.tileId))
                tiles.releaseArtwork(tile.index)
        }
    }

    ContentCard {
        id: card
        x: tile.LayoutMirroring.enabled ? 14 : 0
        cardWidth: tile.tileWidth
        compactHeight: tile.tileHeight
        // a library tile's title and its year and rating line
        compactTitleSize: Theme.fontSizeLabel
        compactSubtitleSize: Theme.fontSizeTiny
        posterUrl: tile.posterUrl
        title: tile.title
        subtitle: tile.subtitle
        downloadProgress: tile.badge ? tile.badge.progress : undefined
        localPosterUrl: tile.badge && tile.badge.poster ? tile.badge.poster : ""
        target: ({ kind: tile.cardKind, id: tile.tileId, name: tile.title })
        onTapped: tile.tapped(tile.index)
        // the shell's ambient colour follows the poster under the pointer
        onHoverEntered: ShellAmbient.activateFromPoster(tile.posterUrl)
        onHoverExited: ShellAmbient.scheduleClear()
        onPosterFailed: if (tile.tiles) tile.tiles.posterFailed(tile.index, tile.posterUrl)
    }
    LazyItem {
        width: tile.tileWidth + 8
        height: tile.tileHeight + 8
        x: card.x - 4
        y: -4
        active: tile.keyboardCurrent
        sourceComponent: Rectangle {
            radius: Theme.borderRadius + 4
            color: "transparent"
            border.width: 2
            border.color: Theme.accent
        }
    }
    // the lookup waits until the tile has stayed on screen a moment (the kind's wait)
    Timer {
        id: settle
        interval: Math.max(1, tile.settleMs)
        onTriggered: if (tile.tiles) tile.tiles.requestArtwork(tile.index)
    }
}
