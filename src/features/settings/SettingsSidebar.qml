import QtQuick
import TavoroTV.Settings

// The wide settings page's categories, its version line and the platforms banner below them.
Item {
    id: sidebar

    property SettingsScreenViewModel screen
    property InformationPanelViewModel information
    property var router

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
    PlatformsBanner {
        id: banner
        objectName: "platformsBanner"
        model: sidebar.information
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 12 }
    }
}
