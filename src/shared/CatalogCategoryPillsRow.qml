import QtQuick
import TavoroTV.Shared
import TavoroTV.L10n

// The mode and category pills above the movie and series grids: Discovery, Favorites,
// Downloads, and the pill that opens every category. Scrolls sideways when it does not fit.
ListView {
    id: root

    property var categories: []
    property string selectedCategoryId
    property bool discoveryActive: false
    property var recentIds: []
    property var countsSource: null
    property real leadingInset: 28

    signal discoveryChosen()
    signal categoryChosen(string id)
    signal recordRecent(string id)

    height: 38
    orientation: ListView.Horizontal
    leftMargin: leadingInset
    rightMargin: 28
    boundsBehavior: Flickable.StopAtBounds
    clip: false
    model: categories.length > 0 ? 4 : 3
    delegate: Loader {
        required property int index
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        sourceComponent: [discovery, favorites, downloaded, menu][index]
    }

    Component {
        id: discovery
        GlassPill {
            objectName: "pillDiscovery"
            label: L10n.tr("discoveryMode")
            selected: root.discoveryActive
            onTapped: root.discoveryChosen()
        }
    }
    Component {
        id: favorites
        GlassPill {
            objectName: "pillFavorites"
            label: L10n.tr("favorites")
            iconAsset: "qrc:/TavoroTV/Shared/assets/icons/category/heart.svg"
            selected: !root.discoveryActive && root.selectedCategoryId === CatalogControls.favoritesId
            onTapped: root.categoryChosen(CatalogControls.favoritesId)
        }
    }
    Component {
        id: downloaded
        GlassPill {
            objectName: "pillDownloaded"
            label: L10n.tr("settingsCategoryStorage")
            iconAsset: "qrc:/TavoroTV/Shared/assets/icons/category/download.svg"
            selected: !root.discoveryActive && root.selectedCategoryId === CatalogControls.downloadedId
            onTapped: root.categoryChosen(CatalogControls.downloadedId)
        }
    }
    Component {
        id: menu
        CatalogCategoriesMenuPill {
            objectName: "pillCategories"
            categories: root.categories
            selectedId: root.discoveryActive ? "" : root.selectedCategoryId
            recentIds: root.recentIds
            countsSource: root.countsSource
            onCategoryChosen: function(id) { root.categoryChosen(id) }
            onRecordRecent: function(id) { root.recordRecent(id) }
        }
    }
}
