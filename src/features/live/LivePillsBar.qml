import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared
import TavoroTV.Live

// The live header's controls in one keyboard row: Discovery, Favorites, the categories pill
// (when any category is visible), then the view-mode segments at the end. Left and Right move
// (mirrored in right-to-left), Enter or Space chooses, Down goes to the channels.
FocusScope {
    id: bar

    required property LiveScreenViewModel vm
    property int current: 0
    readonly property var keys: vm.categories.length > 0 ? ["discovery", "favorites", "categories", "logos", "guide"]
                                                         : ["discovery", "favorites", "logos", "guide"]
    readonly property string currentKey: keys[Math.min(current, keys.length - 1)]

    signal leaveDown()

    activeFocusOnTab: true

    function itemOf(key) {
        return key === "discovery" ? discoveryPill : key === "favorites" ? favoritesPill
             : key === "categories" ? categoriesPill : key === "logos" ? modes.logosSegment : modes.guideSegment
    }
    function activate(key) {
        if (key === "discovery") vm.selectDiscovery()
        else if (key === "favorites") vm.selectFavorites()
        else if (key === "categories") categoriesPill.tapped()
        else vm.viewMode = key
    }
    function move(step) {
        current = Math.max(0, Math.min(keys.length - 1, current + step))
        const item = itemOf(currentKey)
        if (item && item.parent === row) {
            const left = row.x + item.x - 8
            const right = row.x + item.x + item.width + 8
            if (left < flick.contentX) flick.contentX = Math.max(0, left)
            else if (right > flick.contentX + flick.width) flick.contentX = right - flick.width
        }
    }

    Keys.onPressed: function(event) {
        const forward = LayoutMirroring.enabled ? Qt.Key_Left : Qt.Key_Right
        const backward = LayoutMirroring.enabled ? Qt.Key_Right : Qt.Key_Left
        if (event.key === forward) { move(1); event.accepted = true }
        else if (event.key === backward) { move(-1); event.accepted = true }
        else if (event.key === Qt.Key_Down) { bar.leaveDown(); event.accepted = true }
        else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            activate(currentKey); event.accepted = true
        }
    }

    Flickable {
        id: flick
        anchors { left: parent.left; right: modes.left; rightMargin: 12; top: parent.top; bottom: parent.bottom }
        contentWidth: row.implicitWidth
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Row {
            id: row
            // the flickable's content is not mirrored: right-to-left starts the row at its right end
            x: LayoutMirroring.enabled ? Math.max(0, flick.width - implicitWidth) : 0
            height: parent.height
            GlassPill {
                id: discoveryPill
                objectName: "pillDiscovery"
                anchors.verticalCenter: parent.verticalCenter
                label: L10n.tr("discoveryMode")
                selected: bar.vm.selectedId.length === 0
                onTapped: { bar.current = bar.keys.indexOf("discovery"); bar.vm.selectDiscovery() }
            }
            GlassPill {
                id: favoritesPill
                objectName: "pillFavorites"
                anchors.verticalCenter: parent.verticalCenter
                label: L10n.tr("favorites")
                iconAsset: "qrc:/TavoroTV/Shared/assets/icons/category/heart.svg"
                selected: bar.vm.favoritesSelected
                onTapped: { bar.current = bar.keys.indexOf("favorites"); bar.vm.selectFavorites() }
            }
            CatalogCategoriesMenuPill {
                id: categoriesPill
                objectName: "pillCategories"
                visible: bar.vm.categories.length > 0
                anchors.verticalCenter: parent.verticalCenter
                categories: bar.vm.categories
                selectedId: bar.vm.favoritesSelected ? "" : bar.vm.selectedId
                recentIds: bar.vm.recentIds
                countsSource: function() { return bar.vm.categoryCounts() }
                onCategoryChosen: function(id) {
                    bar.current = bar.keys.indexOf("categories")
                    bar.vm.selectCategory(id)
                    // the keyboard goes on from the pill that opened the picker
                    Qt.callLater(bar.forceActiveFocus)
                }
                onRecordRecent: function(id) { bar.vm.recordRecent(id) }
            }
        }
    }
    AppInlineStatus {
        objectName: "liveCategoriesFailed"
        visible: bar.vm.categoriesFailed
        anchors { left: flick.left; verticalCenter: parent.verticalCenter; leftMargin: row.implicitWidth }
        icon: "tune"
        text: "Categories unavailable"
    }

    LiveModeSelector {
        id: modes
        objectName: "liveModes"
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        mode: bar.vm.viewMode
        onChosen: function(mode) { bar.current = bar.keys.indexOf(mode); bar.vm.viewMode = mode }
    }

    // the keyboard's place in the row
    ShapeSurface {
        objectName: "livePillsFocus"
        readonly property Item target: bar.itemOf(bar.currentKey)
        readonly property point origin: target ? target.mapToItem(bar, 0, 0) : Qt.point(0, 0)
        visible: bar.activeFocus && target !== null && target.visible
        x: origin.x - 3
        y: origin.y - 3
        width: target ? (target.parent === row ? target.width - 8 : target.width) + 6 : 0
        height: target ? Math.max(36, target.height) + 6 : 0
        squircle: false
        radius: height / 2
        color: "transparent"
        borderWidth: 2
        borderColor: Theme.accent
    }
}
