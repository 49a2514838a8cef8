import QtQuick
import TavoroTV.Shared
import TavoroTV.Live

// The guide: one row per channel with its logo, name and the programmes on now and next. The
// rows are kept and go to the channels scrolling into view; Up and Down move the keyboard's row, Enter
// opens it, Up from the first row or Escape goes back to the pills; F toggles the row's
// favourite and the menu key (or Shift+F10) opens its channel menu.
FocusScope {
    id: root

    required property LiveScreenViewModel vm
    property LiveFavoritesViewModel favorites: null
    property real topInset: 140
    readonly property int count: view.count
    readonly property alias view: view
    readonly property Item mainList: view

    signal opened(int row)
    signal leaveUp()

    ScrollRest { id: scrollRest; view: view }
    ListView {
        id: view
        objectName: "liveGuide"
        anchors.fill: parent
        focus: true
        model: root.vm.channels
        cacheBuffer: 0
        reuseItems: true
        keyNavigationEnabled: true
        highlightFollowsCurrentItem: false
        boundsBehavior: Flickable.StopAtBounds
        spacing: 10
        topMargin: root.topInset + 28
        bottomMargin: 28
        header: root.vm.sortable ? sortHeader : null

        // the rows' surfaces, under every row's words (LiveGuideRow.underlay): beside the rows,
        // so they move with them
        Item {
            id: rowSurfaces
            parent: view.contentItem
            z: -1
        }

        Keys.onPressed: function(event) {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                if (view.currentIndex >= 0)
                    root.opened(view.currentIndex)
                event.accepted = true
            } else if (view.currentItem && (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)))) {
                view.currentItem.openMenu()
                event.accepted = true
            } else if (view.currentItem && event.key === Qt.Key_F && event.modifiers === Qt.NoModifier) {
                view.currentItem.toggleFavorite()
                event.accepted = true
            } else if (event.key === Qt.Key_Escape || (event.key === Qt.Key_Up && view.currentIndex <= 0)) {
                root.leaveUp()
                event.accepted = true
            }
        }
        onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0

        // a light cell per channel, never drawn: the row over it is one of the guide's kept rows
        // (each a child of the view's content, placed where its cell is, the cell's channel
        // written to it), so rows coming and going move and rebind kept rows instead of hiding,
        // showing or culling them, and the scene keeps its structure while the guide scrolls
        delegate: TileCell {
            required property int index
            required property var streamId
            required property string name
            required property string logo
            required property string currentProgram
            required property bool hasCatchup
            required property bool pinned
            // a delegate parked in its view's reuse pool holds no row
            property bool pooled: false
            x: 28
            width: Math.max(0, view.width - 56)
            height: 108
            visible: false
            pool: keptRows
            // the current cell outlives its place on screen (the view keeps it): its row goes
            // back meanwhile, as a row scrolled out does, rather than being drawn off screen
            holding: !pooled && (!ListView.isCurrentItem || (y + height > view.contentY && y < view.contentY + view.height))

            function openMenu() { if (tile) tile.openMenu() }
            function toggleFavorite() { if (tile) tile.toggleFavorite() }

            ListView.onPooled: pooled = true
            ListView.onReused: pooled = false
            // a delegate whose row left the list can outlive it in the view (culled, its index
            // -1) and come back for a row inserted later: it shows no channel meanwhile
            onIndexChanged: pooled = index < 0
        }
    }
    // a kept row (TilePool kept in the view's content): the cell that holds it writes
    // its channel to it; one no cell holds waits off the content's edge and answers to no name
    component GuideRow: LiveGuideRow {
        property Item cell: null
        streamId: 0
        name: ""
        logo: ""
        currentProgram: ""
        hasCatchup: false
        pinned: false
        pooled: cell === null
        clock: root.vm.clock
        favorites: root.favorites
        underlay: rowSurfaces
        keyboardCurrent: cell !== null && view.activeFocus && view.currentIndex === cell.index
        hoverPaused: scrollRest.scrolling
        onOpened: if (cell) root.opened(cell.index)
    }
    Component { id: guideRow; GuideRow {} }
    // the rows a scrolled screen holds at most: every cell it cuts and the one a step hands the
    // coming cell before the leaving one gives its row back
    readonly property int scrolledScreenRows: Math.min(view.count, Math.ceil(view.height / (108 + view.spacing)) + 1)
    // made at rest once the first screen is on: made by the step that first showed their cell,
    // a row held the GUI thread for a frame and had the renderer build its whole list again. Each
    // shows the first channel while it waits, so that it is drawn as whole as the rows it will show
    SpareTileMaker {
        running: view.count > 0 && !root.vm.loading && keptRows.made < root.scrolledScreenRows
        onMakeOne: {
            keptRows.makeSpare()
            const channels = root.vm.channels
            keptRows.dressSpares({ streamId: channels.valueAt(0, "streamId"), name: channels.valueAt(0, "name"),
                                   logo: channels.valueAt(0, "logo"), currentProgram: channels.valueAt(0, "currentProgram"),
                                   hasCatchup: channels.valueAt(0, "hasCatchup"), pinned: channels.valueAt(0, "pinned") })
        }
    }
    TilePool {
        id: keptRows
        keptIn: view.contentItem
        tile: guideRow
        carried: ["streamId", "name", "logo", "currentProgram", "hasCatchup", "pinned"]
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
            width: view.width
            height: 48
            // beneath the rows and cells (the view lays a header over them otherwise): a cell or
            // row made later then comes after it in the drawing order, rather than before it,
            // which had the renderer take the header out, put it back and build its list again
            z: -1
            CatalogSortHeader {
                objectName: "liveSortHeader"
                x: 38
                kind: "live"
                currentMode: root.vm.sortMode
                onModeChosen: function(mode) { root.vm.chooseSortMode(mode) }
            }
        }
    }
}
