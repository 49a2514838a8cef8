import QtQuick
import TavoroTV.Framework
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Library

// A library screen ("/vod", "/series"): the sticky header (title and the mode and category pills)
// over one body: the discovery page, a category's grid, a genre's grid, a full list, or search
// results. The kind's screen sets the view model and opens what a card asks for (openTile).
// Keyboard: Tab moves between the pills and the body; arrows move inside them (mirrored in
// right-to-left languages); Down from the pills enters the body and Up from its top returns.
FocusScope {
    id: screen

    property Router router
    property LibraryScreenViewModel vm
    readonly property var look: vm ? vm.look : ({})

    signal openTile(var model, int row)
    // {request}: a detail page to open (a continue-watching card's title)
    signal openDetail(var detail)

    focus: true

    readonly property real headerTop: CatalogControls.stickyHeaderTopGap + 8
    readonly property real bodyTop: CatalogControls.stickyScrollTopInset

    function focusPills() { pillsZone.forceActiveFocus() }
    function focusBody() {
        if (bodyLoader.item && bodyLoader.item.takeFocus)
            bodyLoader.item.takeFocus()
    }
    Loader {
        id: bodyLoader
        objectName: screen.look.prefix + "Body"
        anchors.fill: parent
        focus: true
        activeFocusOnTab: true
        onActiveFocusChanged: if (activeFocus && item && item.takeFocus) item.takeFocus()
        sourceComponent: {
            switch (screen.vm.body) {
            case "discovery": return discoveryBody
            default: return gridBody
            }
        }
    }

    LibraryKeptTiles {
        id: keptTiles
        viewWidth: bodyLoader.width
        viewHeight: bodyLoader.height
        vm: screen.vm
        grid: bodyLoader.item && bodyLoader.item.kept === keptTiles ? bodyLoader.item : null
    }

    // the shell brings the page back to its top through this
    BranchScrollRegistration {
        branch: screen.look.cardKind === "series" ? 3 : screen.look.cardKind === "movie" ? 2 : -1
        list: bodyLoader.item ? bodyLoader.item.mainList : null
    }

    Component {
        id: discoveryBody
        LibraryDiscoveryPage {
            vm: screen.vm
            router: screen.router
            topInset: screen.bodyTop + 22
            onLeaveUp: screen.focusPills()
            onOpenTile: function(model, row) { screen.openTile(model, row) }
            onOpenDetail: function(detail) { screen.openDetail(detail) }
        }
    }

    Component {
        id: gridBody
        LibraryGrid {
            vm: screen.vm
            kept: keptTiles
            topInset: screen.bodyTop + 14
            onLeaveUp: screen.focusPills()
            onOpenTile: function(model, row) { screen.openTile(model, row) }
        }
    }

    // ---- the sticky header
    Item {
        id: header
        objectName: screen.look.prefix + "Header"
        width: parent.width
        height: screen.headerTop + pills.height + 18

        CatalogStickyHeaderSurface { anchors.fill: parent }

        Row {
            id: headerRow
            anchors.left: parent.left
            anchors.leftMargin: 28
            anchors.right: parent.right
            y: screen.headerTop
            spacing: 24

            Text {
                id: titleText
                objectName: screen.look.prefix + "Title"
                anchors.verticalCenter: parent.verticalCenter
                text: L10n.tr(screen.look.titleKey || "")
                color: Theme.text
                font: Theme.inter(28, Font.Medium)
            }

            FocusScope {
                id: pillsZone
                objectName: screen.look.prefix + "Pills"
                width: headerRow.width - titleText.width - headerRow.spacing
                height: pills.height
                activeFocusOnTab: true

                CatalogCategoryPillsRow {
                    id: pills
                    anchors.fill: parent
                    leadingInset: 0
                    categories: screen.vm.categories
                    selectedCategoryId: screen.vm.selectedCategoryId
                    discoveryActive: screen.vm.body === "discovery" || screen.vm.mode === "discovery"
                    recentIds: screen.vm.recentCategoryIds()
                    currentIndex: 0
                    highlightFollowsCurrentItem: false
                    onDiscoveryChosen: screen.vm.showDiscovery()
                    onCategoryChosen: function(id) { screen.vm.selectCategory(id) }
                    onRecordRecent: function(id) { screen.vm.recordRecentCategory(id) }
                }

                // where the keyboard is among the pills
                Rectangle {
                    objectName: screen.look.prefix + "PillFocus"
                    visible: pillsZone.activeFocus && pills.currentItem !== null
                    x: { pills.contentX; pills.currentIndex; return pills.currentItem ? pills.currentItem.mapToItem(pillsZone, 0, 0).x - 3 : 0 }
                    y: { pills.currentIndex; return pills.currentItem ? pills.currentItem.mapToItem(pillsZone, 0, 0).y - 3 : 0 }
                    width: pills.currentItem ? pills.currentItem.width + 6 : 0
                    height: pills.currentItem ? pills.currentItem.height + 6 : 0
                    radius: height / 2
                    color: "transparent"
                    border.width: 2
                    border.color: Theme.accent
                }

                Keys.onPressed: function(event) {
                    const forward = L10n.mirrored ? Qt.Key_Left : Qt.Key_Right
                    const backward = L10n.mirrored ? Qt.Key_Right : Qt.Key_Left
                    if (event.key === forward) {
                        if (pills.currentIndex < pills.count - 1)
                            pills.currentIndex += 1
                    } else if (event.key === backward) {
                        if (pills.currentIndex > 0)
                            pills.currentIndex -= 1
                    } else if (event.key === Qt.Key_Down) {
                        screen.focusBody()
                    } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                        if (pills.currentItem && pills.currentItem.item)
                            pills.currentItem.item.tapped()
                    } else {
                        return
                    }
                    event.accepted = true
                }
            }
        }
    }
}
