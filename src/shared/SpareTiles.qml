import QtQuick

// The tiles a grid keeps. Qt 6.4's GridView makes a delegate for each tile coming into view and
// deletes the one leaving, whatever reuseItems says (a screen of them when it pages or jumps). A
// tile is tens of objects; its cell (a TileCell, the view's delegate) is one. So a cell takes a
// kept tile as it comes and hands it back as it goes, and the tile shows the cell's row as Qt's
// own reuse would. A tile has `property Item cell` and hold(), which keeps what it shows while
// no cell holds it. Spare tiles stay in the window, hidden, so their nodes and pictures are kept.
Item {
    id: spare

    property Component tile
    property var free: []
    // every tile made: they are kept, on a cell or spare, as long as this lives
    property int made: 0

    visible: false

    function make() {
        const tile = spare.tile.createObject(spare)
        made += 1
        return tile
    }
    function take(cell) {
        const tile = free.length > 0 ? free.pop() : make()
        tile.cell = cell
        tile.parent = cell
        return tile
    }
    // the tile keeps its row until another cell takes it, as a pooled delegate does
    function give(cell) {
        const tile = cell.tile
        if (!tile || tile.cell !== cell)
            return
        tile.hold()
        tile.cell = null
        tile.parent = spare
        cell.tile = null
        free.push(tile)
    }
}
