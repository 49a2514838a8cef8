import QtQuick
import TavoroTV.Settings
import TavoroTV.Shared

// The wide settings page's categories, its version line and the platforms banner below them.
Item {
    id: sidebar

    property SettingsScreenViewModel screen
    property InformationPanelViewModel information
    property var router
    // the banner waits for this too (the page lets it once its first panel is made)
    property bool bannerLet: true

    Flickable {
        id: sideList
        anchors { top: parent.top; left: parent.left; right: parent.right; bottom: banner.top; bottomMargin: 12 }
        contentHeight: sideColumn.implicitHeight + 28
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: sideColumn
            y: 12
            width: sideList.width
            Repeater {
                model: sidebar.screen ? sidebar.screen.categories : []
                delegate: SettingsCategoryTile {
                    required property var modelData
                    objectName: "categoryTile-" + modelData.id
                    categoryId: modelData.id
                    title: modelData.title
                    icon: modelData.icon
                    active: sidebar.screen.activeCategory === modelData.id
                    onSelected: sidebar.screen.select(categoryId)
                }
            }
            SettingsVersionLine {
                width: sideColumn.width
                model: sidebar.information
                router: sidebar.router
            }
        }
    }
    // The banner is made a frame after the rest, once that is on screen, in a turn of its own:
    // made and first drawn with the categories (its title's gradient, the store logos), it held
    // the UI thread for most of a frame. Below the list, it moves none of the categories.
    property bool whole: false
    Component.onCompleted: whole = true
    FrameGate {
        visible: false
        ready: sidebar.whole && sidebar.bannerLet
        onOpenChanged: if (open) bannerTurn.start()
    }
    Timer {
        id: bannerTurn
        interval: 0
        onTriggered: banner.active = true
    }
    Loader {
        id: banner
        active: false
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 12 }
        sourceComponent: PlatformsBanner {
            objectName: "platformsBanner"
            model: sidebar.information
        }
    }
}
