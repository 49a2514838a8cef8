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
    // the screen's kept tiles, laid out for the screen's width (the grid's own)
    property LibraryKeptTiles kept
    readonly property real innerWidth: kept ? kept.innerWidth : 1
    readonly property int columns: kept ? kept.columns : 1
    readonly property real tileWidth: kept ? kept.tileWidth : 1
    readonly property real tileHeight: kept ? kept.tileHeight : 1
    property bool headerCurrent: false
    // the tile the keyboard is on (-1: none), and the row whose coming on screen asks for more
    readonly property int keyboardIndex: grid.activeFocus && !headerCurrent ? grid.currentIndex : -1
    readonly property int watchedRow: Math.max(0, grid.count - 12)
    // the grid moves under the pointer, or did a moment ago: its tiles stop following a still one
    readonly property bool scrolling: scrollRest.scrolling

    signal leaveUp()
    signal openTile(var model, int row)

    objectName: prefix + "Grid"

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

    ScrollRest { id: scrollRest; view: grid }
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
            pool: root.kept ? root.kept.pool : null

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
