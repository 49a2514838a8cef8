import QtQuick
import TavoroTV.Shared
import TavoroTV.Live

// The logo grid: one glass tile per channel, columns after the width (2 to 9), tiles made only
// as they scroll into view and reused. Arrows move the keyboard's tile, Enter opens it, Up from
// the first row or Escape goes back to the pills; F toggles the tile's favourite and the menu
// key (or Shift+F10) opens its channel menu.
FocusScope {
    id: root

    required property LiveScreenViewModel vm
    property LiveFavoritesViewModel favorites: null
    property real topInset: 140
    readonly property var metrics: LiveLayout.grid(width)
    readonly property int count: view.count
    readonly property alias view: view
    readonly property Item mainList: view
    // the tiles made so far, on cells or spare (for tests)
    readonly property int tilesMade: keptTiles.made

    signal opened(int row)
    signal leaveUp()

    // what the first frame of the grid does not show is made after it
    FrameGate { id: firstFrame; ready: view.count > 0 }
    LiveHeaderTurn {
        id: headerTurn
        wanted: root.vm.sortable
        selection: root.vm.selectedId
        onTurned: root.toTop()
    }
    ScrollRest { id: scrollRest; view: view }
    LiveTileFrames {
        id: tileFrames
        tileWidth: root.metrics.tileWidth
        tileHeight: root.metrics.tileHeight
        allLayouts: firstFrame.open
    }
    GridView {
        id: view
        objectName: "liveGrid"
        anchors.fill: parent
        focus: true
        model: root.vm.channels
        // only tiles on screen exist, so only channels on screen ask for their guide
        cacheBuffer: 0
        reuseItems: true
        keyNavigationEnabled: true
        highlightFollowsCurrentItem: false
        boundsBehavior: Flickable.StopAtBounds
        cellWidth: root.metrics.tileWidth + root.metrics.spacing
        cellHeight: root.metrics.tileHeight + root.metrics.spacing
        topMargin: root.topInset + root.metrics.margin
        bottomMargin: root.metrics.margin
        leftMargin: root.metrics.margin
        rightMargin: root.metrics.margin - root.metrics.spacing
        header: headerTurn.shown ? sortHeader : null

        // the tiles' pictures and resting surfaces, under every tile's words (LiveGlassTile.underlay):
        // beside the tiles, so they move with them
        Item {
            id: tilePictures
            parent: view.contentItem
            z: -1
            // the tiles' glass, drawn first, is the frame's costliest layer: a software renderer
            // is handed it before the logos and words are sent
            RenderFlushPoint { z: 0.75 }
        }

        Keys.onPressed: function(event) {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                if (view.currentIndex >= 0)
                    root.opened(view.currentIndex)
                event.accepted = true
            } else if (view.currentItem && view.currentItem.tile && (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)))) {
                view.currentItem.tile.openMenu()
                event.accepted = true
            } else if (view.currentItem && view.currentItem.tile && event.key === Qt.Key_F && event.modifiers === Qt.NoModifier) {
                view.currentItem.tile.toggleFavorite()
                event.accepted = true
            } else if (event.key === Qt.Key_Escape || (event.key === Qt.Key_Up && view.currentIndex < root.metrics.columns)) {
                root.leaveUp()
                event.accepted = true
            }
        }
        onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0

        // a light cell per channel, never drawn (in C++: a scroll makes one for each tile it
        // brings): the tile over it is one of the grid's kept tiles (each a child of the view's
        // content, placed where its cell is, the cell's channel written to it), so tiles coming
        // and going move and rebind kept tiles instead of hiding, showing or culling them, and
        // the scene keeps its structure while the grid scrolls
        TilePool.pool: keptTiles
        TilePool.cellSize: Qt.size(root.metrics.tileWidth, root.metrics.tileHeight)
        delegate: LiveTileCell {}
    }
    // a kept tile (TilePool kept in the view's content): the cell that holds it writes its
    // channel and its name to it; one no cell holds waits off the content's edge, showing what
    // it showed, and answers to no name
    component GridTile: LiveGlassTile {
        property Item cell: null
        // the tile's place in the order the grid made its tiles (set as it is made)
        property int ordinal: 0
        Component.onCompleted: ordinal = keptTiles.made
        streamId: 0
        name: ""
        logo: ""
        currentProgram: ""
        hasCatchup: false
        pinned: false
        objectName: ""
        width: root.metrics.tileWidth
        height: root.metrics.tileHeight
        clock: root.vm.clock
        favorites: root.favorites
        frames: tileFrames
        underlay: tilePictures
        handlesReady: firstFrame.open && ordinal < root.tilesWithHandles
        hoverPaused: scrollRest.scrolling
        keyboardCurrent: cell !== null && view.activeFocus && view.currentIndex === cell.index
        onOpened: if (cell) root.opened(cell.index)
    }
    Component {
        id: gridTile
        GridTile {}
    }
    // the tiles the view makes for the top of a list: every row that starts within it, and the
    // first columns of the row after as far as they start within a share of a row below it
    // (Qt's GridView fills so), no more than the category's channels
    readonly property int firstScreenTiles: {
        const columns = root.metrics.columns
        const room = view.height - view.topMargin - (view.headerItem ? view.headerItem.height : 0)
        if (room < 0 || view.cellHeight <= 0)
            return 0
        const rows = Math.floor(room / view.cellHeight) + 1
        const below = rows * view.cellHeight - room
        const tiles = rows * columns + Math.max(0, Math.min(columns, Math.floor(columns - below * (columns + 1) / view.cellHeight) + 1))
        return root.listedChannels < 0 ? tiles : Math.min(tiles, root.listedChannels)
    }
    // read once a selection, not at each change of the view's size
    readonly property int listedChannels: root.vm.discovery ? -1 : root.vm.categoryCount(root.vm.selectedId)
    // while a category is read into the empty grid (grouped on a worker) the GUI thread mostly
    // waits: the first screen's tiles are made meanwhile, and the polish after the rows only hands
    // them out; rows that come first stop it
    SpareTileMaker {
        running: view.count === 0 && root.vm.loading && keptTiles.made < root.firstScreenTiles
        onMakeOne: keptTiles.makeSpare()
    }
    // the tiles a scrolled screen holds at most: every row it cuts, the row past each edge whose
    // cells take theirs ahead, and a row's more while a step hands the new row its tiles before
    // the row leaving gives its own
    readonly property int scrolledScreenTiles: {
        if (view.cellHeight <= 0)
            return 0
        const tiles = (Math.ceil(view.height / view.cellHeight) + 4) * root.metrics.columns
        return root.listedChannels < 0 ? tiles : Math.min(tiles, root.listedChannels)
    }
    // once the first screen is on it, the tiles the first steps of a scroll take are made ahead:
    // made by the step that first shows their row, a row of them held the GUI thread for a frame
    SpareTileMaker {
        running: firstFrame.open && view.count > 0 && !root.vm.loading && keptTiles.made < root.scrolledScreenTiles
        onMakeOne: keptTiles.makeSpare()
    }
    // a tile first handed a channel with a logo makes its layered surfaces and its logo then: the
    // spare tiles a scroll takes, made for channels without one or left by them, held the GUI
    // thread a few ms each in the step that showed them. Once the grid shows a logo, they take it ahead.
    readonly property string spareLogo: firstFrame.open && view.count > 0 && !root.vm.loading
                                        ? String(root.vm.channels.valueAt(0, "logo") || "") : ""
    property bool sparesDressed: false
    onSpareLogoChanged: sparesDressed = false
    Connections {
        target: keptTiles
        function onMadeChanged() { root.sparesDressed = false }
    }
    SpareTileMaker {
        running: root.spareLogo.length > 0 && !root.sparesDressed
        onMakeOne: if (!keptTiles.dressSpare("logo", root.spareLogo)) root.sparesDressed = true
    }
    TilePool {
        id: keptTiles
        keptIn: view.contentItem
        // a row crossing an edge gives its tiles back a few steps before the next row takes as many
        shownWaiting: root.metrics.columns
        tile: gridTile
        carried: ["streamId", "name", "logo", "currentProgram", "hasCatchup", "pinned"]
    }
    // the tiles' pointer handles come after the first frame a few tiles a pass of the event
    // loop, in the order the tiles were made: a screen of them at once held the GUI thread for
    // a frame's time
    property int tilesWithHandles: 0
    SpareTileMaker {
        running: firstFrame.open && root.tilesWithHandles < keptTiles.made
        onMakeOne: root.tilesWithHandles += 4
    }
    // the top with the margin above the first row: positionViewAtBeginning puts the header at
    // the view's edge, under the screen's top inset
    function toTop() {
        const top = view.originY - view.topMargin
        if (view.contentY !== top)
            view.contentY = top
    }
    // another category keeps the delegates but starts at the top
    Connections {
        target: root.vm
        function onRowsStartingOver() {
            view.currentIndex = -1
            root.toTop()
        }
        // a search's matches take the places of the rows shown, best first: the view goes to its
        // top, where they start
        function onSearchStartingOver() { root.toTop() }
    }
    Component {
        id: sortHeader
        Item {
            width: view.width - view.leftMargin - view.rightMargin
            height: 48
            CatalogSortHeader {
                objectName: "liveSortHeader"
                x: 10
                kind: "live"
                currentMode: root.vm.sortMode
                onModeChosen: function(mode) { root.vm.chooseSortMode(mode) }
            }
        }
    }
}
