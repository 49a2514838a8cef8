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

    signal opened(int row)
    signal leaveUp()

    // what the first frame of the grid does not show is made after it
    FrameGate { id: firstFrame; ready: view.count > 0 }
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
        header: root.vm.sortable ? sortHeader : null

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
            } else if (event.key === Qt.Key_Escape || (event.key === Qt.Key_Up && view.currentIndex < root.metrics.columns)) {
                root.leaveUp()
                event.accepted = true
            }
        }
        onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0

        delegate: LiveGlassTile {
            required property int index
            width: root.metrics.tileWidth
            height: root.metrics.tileHeight
            now: root.vm.now
            favorites: root.favorites
            frames: tileFrames
            handlesReady: firstFrame.open
            keyboardCurrent: view.activeFocus && view.currentIndex === index
            onOpened: root.opened(index)
            GridView.onPooled: pooled = true
            GridView.onReused: pooled = false
            // a delegate whose row left the list can outlive it in the view (culled, its index
            // -1) and come back for a row inserted later: it shows no channel meanwhile
            onIndexChanged: pooled = index < 0
        }
    }
    // another category keeps the delegates but starts at the top
    Connections {
        target: root.vm
        function onRowsStartingOver() {
            view.currentIndex = -1
            view.positionViewAtBeginning()
        }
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
