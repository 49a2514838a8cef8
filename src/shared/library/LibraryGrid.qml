import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Library

// The grid of a library's bodies: a category (with its sort header), a genre (with the genre
// switch), a full list (with its back header) or search results. Tiles are at most 200 wide, 14
// apart, as wide as high by the kind's ratio (films 0.56, shows 0.52), rows 18 apart; delegates
// are reused, and a tile asks for its artwork after the kind's wait on screen (films 180 ms,
// shows at once) and drops a waiting lookup when it leaves. Arrows move through the tiles in the
// reading direction; Up from the top row goes to the header, then to the pills.
FocusScope {
    id: root

    property LibraryScreenViewModel vm
    readonly property var look: vm ? vm.look : ({})
    readonly property string prefix: look.prefix || ""
    property real topInset: 154
    readonly property LibraryTileModel tiles: vm ? vm.grid : null
    readonly property string body: vm ? vm.body : ""
    readonly property bool hasHeader: body === "catalog" || body === "genre" || body === "trending"
                                      || body === "newArrivals" || body === "mustWatch"
    // the page's scrolling list, which the shell brings back to its top
    readonly property Item mainList: grid
    readonly property real innerWidth: Math.max(1, width - 56)
    readonly property int columns: Math.max(1, Math.ceil(innerWidth / (200 + 14)))
    readonly property real tileWidth: (innerWidth - 14 * (columns - 1)) / columns
    readonly property real tileHeight: tileWidth / (look.tileAspect || 0.56)
    property bool headerCurrent: false

    signal leaveUp()
    signal openTile(var model, int row)

    objectName: prefix + "Grid"

    // the tiles' download badges and saved posters, following the profile's downloads
    LibraryDownloadBadges {
        id: downloadBadges
        kind: root.look.cardKind === "series" ? "series" : "movie"
    }

    function takeFocus() {
        headerCurrent = grid.count === 0 && hasHeader
        grid.forceActiveFocus()
    }

    function activateHeader() {
        if (!grid.headerItem)
            return
        if (body === "genre")
            grid.headerItem.item.open()
        else if (body === "trending" || body === "newArrivals" || body === "mustWatch")
            vm.closeList()
        else if (body === "catalog")
            grid.headerItem.item.openPicker()
    }

    GridView {
        id: grid
        objectName: root.prefix + "GridView"
        // each cell carries the 14 of space after its tile, the last one too
        x: root.LayoutMirroring.enabled ? 28 - 14 : 28
        width: root.innerWidth + 14
        height: parent.height
        topMargin: root.topInset
        bottomMargin: 28
        cellWidth: root.tileWidth + 14
        cellHeight: root.tileHeight + 18
        model: root.vm && root.vm.gridState === "ready" ? root.tiles : null
        reuseItems: true
        cacheBuffer: 0
        keyNavigationEnabled: true
        boundsBehavior: Flickable.StopAtBounds
        focus: true
        currentIndex: 0
        highlightFollowsCurrentItem: false
        // keep the current tile in view as the keyboard moves
        onCurrentIndexChanged: if (activeFocus && !root.headerCurrent) positionViewAtIndex(currentIndex, GridView.Contain)

        header: Loader {
            width: root.innerWidth
            // the sort pill brings its own 14 of space below; the other headers are 48 high, 18 above the tiles
            height: !root.hasHeader ? 0 : root.body === "catalog" ? (item ? item.implicitHeight : 0) : 48 + 18
            active: root.hasHeader
            sourceComponent: root.body === "genre" ? genreHeader
                           : root.body === "catalog" ? sortHeader : listHeader
        }

        footer: Item {
            width: grid.width
            height: root.vm && root.vm.gridLoadingMore ? 24 + loadingMore.implicitHeight : 0
            GridLoadingMore {
                id: loadingMore
                objectName: root.prefix + "GridLoadingMore"
                y: 24
                visible: root.vm && root.vm.gridLoadingMore
            }
        }

        // a light cell per row: its tile comes from the grid's kept tiles, and the row goes to it
        delegate: TileCell {
            required property int index
            required property var tileId
            required property string title
            required property string posterUrl
            required property string subtitle
            // a delegate parked in its view's reuse pool shows no row
            property bool pooled: false
            width: grid.cellWidth
            height: grid.cellHeight
            pool: keptTiles

            GridView.onPooled: pooled = true
            GridView.onReused: pooled = false
        }

        Keys.onPressed: function(event) {
            if (event.key === Qt.Key_Up) {
                if (root.headerCurrent) {
                    root.headerCurrent = false
                    root.leaveUp()
                } else if (grid.currentIndex < root.columns) {
                    if (root.hasHeader) {
                        root.headerCurrent = true
                        grid.positionViewAtBeginning()
                    } else {
                        root.leaveUp()
                    }
                } else {
                    return
                }
            } else if (event.key === Qt.Key_Down && root.headerCurrent) {
                root.headerCurrent = false
            } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                if (root.headerCurrent)
                    root.activateHeader()
                else if (grid.count > 0)
                    root.openTile(root.tiles, grid.currentIndex)
            } else if (root.headerCurrent && (event.key === Qt.Key_Left || event.key === Qt.Key_Right)) {
                // the header is one control
            } else {
                return
            }
            event.accepted = true
        }
    }

    // the tile twelve places before the end (the tiles' watched row) asks for the next page,
    // after this frame
    function askMoreNearEnd(row) {
        if (row !== Math.max(0, grid.count - 12))
            return
        // the tile may be gone after this frame: hold the view model itself
        const vm = root.vm
        Qt.callLater(function() { if (vm) vm.loadMore() })
    }
    TilePool {
        id: keptTiles
        tile: gridTile
        // written in this order: the poster's address before the id, so a tile changing rows asks
        // for the new row's poster once, not first for its old address under the new key
        carried: ["index", "posterUrl", "subtitle", "title", "tileId"]
    }
    // what two screens hold (the view makes a page's tiles before it lets the last page's go),
    // made one an idle pass before a list comes: its first frame then only hands them out
    readonly property int keptTileCount: grid.cellHeight > 0 ? 2 * root.columns * (Math.ceil(grid.height / grid.cellHeight) + 1) : 0
    SpareTileMaker {
        running: keptTiles.made < root.keptTileCount
        onMakeOne: keptTiles.makeSpare()
    }
    Component {
        id: gridTile
        LibraryGridTile {
            tiles: root.tiles
            tileWidth: root.tileWidth
            tileHeight: root.tileHeight
            cardKind: root.look.cardKind || ""
            settleMs: root.look.settleMs || 0
            keyboardCurrent: cell !== null && grid.activeFocus && !root.headerCurrent && grid.currentIndex === index
            downloads: downloadBadges
            watchedRow: Math.max(0, grid.count - 12)
            onTapped: function(row) { root.openTile(root.tiles, row) }
            onShown: function(row) { root.askMoreNearEnd(row) }
        }
    }

    Component {
        id: genreHeader
        Item {
            function open() { header.open() }
            TmdbGenreGridHeader {
                id: header
                objectName: root.prefix + "GenreHeader"
                genres: root.vm.browseGenres
                genreId: root.vm.genreId
                current: grid.activeFocus && root.headerCurrent
                onGenreChosen: function(id) { root.vm.openGenre(id) }
            }
        }
    }
    Component {
        id: listHeader
        Item {
            TrendingGridHeader {
                objectName: root.prefix + "ListHeader"
                title: root.vm.listTitle.key ? L10n.tr(root.vm.listTitle.key, { title: root.vm.listTitle.title || "" }) : ""
                current: grid.activeFocus && root.headerCurrent
                onBack: root.vm.closeList()
            }
        }
    }
    Component {
        id: sortHeader
        Item {
            implicitHeight: sort.implicitHeight
            function openPicker() {
                for (let i = 0; i < sort.children.length; ++i)
                    if (sort.children[i].objectName === "sortHeader")
                        sort.children[i].open()
            }
            CatalogSortHeader {
                id: sort
                objectName: root.prefix + "SortHeader"
                kind: root.look.sortKind
                currentMode: root.vm.sortMode
                onModeChosen: function(mode) { root.vm.chooseSortMode(mode) }
            }
            Rectangle {
                anchors.fill: sort
                anchors.margins: -4
                radius: Theme.borderRadiusSm
                color: "transparent"
                visible: grid.activeFocus && root.headerCurrent
                border.width: 2
                border.color: Theme.accent
            }
        }
    }

    // ---- states other than a filled grid
    SpinnerArc {
        objectName: root.prefix + "GridSpinner"
        visible: root.vm && root.vm.gridState === "loading"
        x: (root.width - width) / 2
        y: root.topInset + 60
        width: 32
        height: 32
        strokeWidth: 2
        color: Theme.accent
    }
    AppStatusMessage {
        objectName: root.prefix + "GridFailed"
        visible: root.vm && root.vm.gridState === "failed"
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.topInset + 40
        readonly property var failure: root.vm ? root.vm.failure : ({})
        icon: failure.icon || "cloud_off"
        title: failure.titleText || (failure.titleKey ? L10n.tr(failure.titleKey) : "")
        message: failure.messageText || (failure.messageKey ? L10n.tr(failure.messageKey) : "")
        actionLabel: L10n.tr("catalogRetry")
        hasAction: failure.retry === true
        onActionTriggered: root.vm.retry()
    }
    AppStatusMessage {
        objectName: root.prefix + "GridEmpty"
        visible: root.vm && root.vm.gridState === "ready" && root.tiles && root.tiles.count === 0 && !root.vm.gridLoadingMore
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.topInset + (root.hasHeader ? 80 : 40)
        compact: true
        icon: "search_off"
        title: root.body === "genre" ? L10n.tr("genreBrowseEmpty") : L10n.tr(root.look.emptyKey)
        message: root.body === "genre" ? "" : L10n.tr("noResultsHint")
    }
}
