import QtQuick
import TavoroTV.Shared
import TavoroTV.Library

// A kept tile of a library grid (TilePool), showing the row of the cell that holds it: the card,
// the keyboard's ring, and the artwork lookup asked once the tile has stayed on screen the kind's
// wait and dropped when it leaves before the answer (LibraryTileVisit: no script runs as the
// tile changes rows).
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
    // its grid moves under a still pointer (GlassCard.hoverPaused)
    property bool hoverPaused: false
    // the grid's download badges
    property LibraryDownloadBadges downloads: null
    // the row whose coming on screen is told (shown)
    property int watchedRow: -1
    // the tile's download: {progress, poster}, or undefined
    readonly property var badge: visit.badge

    // the row, written by the cell that holds the tile (TilePool) and kept while none does
    property int index: -1
    property var tileId: 0
    property string title
    property string posterUrl
    property string subtitle
    readonly property bool onScreen: cell !== null && !cell.pooled

    signal tapped(int row)
    // the tile came on screen for the watched row
    signal shown(int row)

    width: cell ? cell.width : 0
    height: cell ? cell.height : 0

    LibraryTileVisit {
        id: visit
        tiles: tile.tiles
        row: tile.index
        tileId: tile.tileId
        kind: tile.cardKind
        title: tile.title
        settleMs: tile.settleMs
        downloads: tile.downloads
        watchedRow: tile.watchedRow
        // the row and id are bound above, so they are the new ones when the tile comes
        onScreen: tile.onScreen
        onWatchedRowShown: function(row) { tile.shown(row) }
    }

    ContentCard {
        id: card
        x: tile.LayoutMirroring.enabled ? 14 : 0
        cardWidth: tile.tileWidth
        compactHeight: tile.tileHeight
        // a library tile's title and its year and rating line
        compactTitleSize: Theme.fontSizeLabel
        compactSubtitleSize: Theme.fontSizeTiny
        hoverPaused: tile.hoverPaused
        // a page or a jump shows the tile another row each frame: a row's poster is asked for
        // once the tile has kept it longer than two frames
        posterSettleMs: 40
        posterUrl: tile.posterUrl
        title: tile.title
        subtitle: tile.subtitle
        downloadProgress: tile.badge ? tile.badge.progress : undefined
        localPosterUrl: tile.badge && tile.badge.poster ? tile.badge.poster : ""
        // made in C++ once the tile is on screen, not as a script object at each of the row's values
        target: visit.target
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
}
