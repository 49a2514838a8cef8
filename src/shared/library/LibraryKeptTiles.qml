import QtQuick
import TavoroTV.Shared
import TavoroTV.Library

// The tiles a library screen's grids take (TilePool), kept by the screen rather than by a grid:
// they are made one an idle pass while the screen stands, before a grid opens (its first frame
// then only hands them out), and they stay as the screen goes to its discovery page and back.
// Laid out as the screen's grids lay their tiles out (at most 200 a tile, 14 apart). Sizeless and
// shown: the tiles a page gives back wait in it, still shown, for the cells that come.
Item {
    id: root

    // the size of the screen's grids
    property real viewWidth: 0
    property real viewHeight: 0
    property LibraryScreenViewModel vm
    readonly property var look: vm ? vm.look : ({})
    // the grid on the screen now, or null
    property Item grid: null
    readonly property alias pool: keptTiles

    readonly property real innerWidth: Math.max(1, viewWidth - 56)
    readonly property int columns: Math.max(1, Math.ceil(innerWidth / (200 + 14)))
    readonly property real tileWidth: (innerWidth - 14 * (columns - 1)) / columns
    readonly property real tileHeight: tileWidth / (look.tileAspect || 0.56)
    readonly property real cellHeight: tileHeight + 18

    // the tiles' download badges and saved posters, following the profile's downloads
    LibraryDownloadBadges {
        id: downloadBadges
        kind: root.look.cardKind === "series" ? "series" : "movie"
    }
    TilePool {
        id: keptTiles
        tile: gridTile
        // written in this order: the poster's address before the id, so a tile changing rows asks
        // for the new row's poster once, not first for its old address under the new key
        carried: ["index", "posterUrl", "subtitle", "title", "tileId"]
    }
    // what two screens hold (a view makes a page's tiles before it lets the last page's go)
    SpareTileMaker {
        running: root.vm !== null && root.viewHeight > 0 && keptTiles.made < 2 * root.columns * (Math.ceil(root.viewHeight / root.cellHeight) + 1)
        onMakeOne: keptTiles.makeSpare()
    }
    Component {
        id: gridTile
        LibraryGridTile {
            tiles: root.vm ? root.vm.grid : null
            tileWidth: root.tileWidth
            tileHeight: root.tileHeight
            cardKind: root.look.cardKind || ""
            settleMs: root.look.settleMs || 0
            keyboardCurrent: cell !== null && root.grid !== null && root.grid.keyboardIndex === index
            downloads: downloadBadges
            watchedRow: root.grid ? root.grid.watchedRow : -1
            hoverPaused: root.grid !== null && root.grid.scrolling
            onTapped: function(row) { if (root.grid) root.grid.openTile(root.grid.tiles, row) }
            onShown: function(row) { if (root.grid) root.grid.askMoreNearEnd(row) }
        }
    }
}
