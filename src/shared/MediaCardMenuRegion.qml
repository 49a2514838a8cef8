import QtQuick
import TavoroTV.Shared

// Wraps a card: a secondary click opens the card menu at the pointer. The entries are decided
// when it opens, from the target, the caller's options and the app's favourites, folders and
// provider account. Built-in entries run here; details, remove and extras go to the caller.
Item {
    id: root

    // {kind, id, seriesId, containerExtension, name, poster, lastPositionMs}
    property var target: ({})
    property bool hasShowDetail: false
    property bool hasRemove: false
    property string removeLabel
    // [{icon, label}], read each time the menu opens
    property var extraActions: []
    // overrides of the menu's state (tests, gallery): {isFavorite, hasFavoriteFolders, providerActive}
    property var menuContext: ({})
    default property alias content: holder.data
    // made on the first secondary click: a grid makes a screen of cards at once
    readonly property var menu: menuMaker.item

    signal actionChosen(string action, int extraIndex)
    signal showDetailRequested()
    signal removeRequested()
    signal extraChosen(int index)

    function openMenuAt(x, y) {
        const context = Object.assign({}, MediaCardMenu.contextFor(root.target), {
            hasShowDetail: root.hasShowDetail,
            hasRemove: root.hasRemove,
            removeLabel: root.removeLabel,
            extraLabels: root.extraActions.map(function(e) { return e.label }),
            extraIcons: root.extraActions.map(function(e) { return e.icon || "" })
        }, root.menuContext)
        menuMaker.active = true
        const menu = menuMaker.item
        menu.entries = MediaCardMenu.entries(root.target, context)
        menu.openAt(root.mapToItem(menu.parent, x, y))
    }

    Item {
        id: holder
        anchors.fill: parent
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: function(eventPoint) { root.openMenuAt(eventPoint.position.x, eventPoint.position.y) }
    }
    LazyItem {
        id: menuMaker
        active: false
        sourceComponent: CardContextMenu {
            parent: root.Window.contentItem
            onChosen: function(index) {
                const entry = entries[index]
                root.actionChosen(entry.action, entry.extraIndex)
                if (entry.action === "showDetail")
                    root.showDetailRequested()
                else if (entry.action === "remove")
                    root.removeRequested()
                else if (entry.action === "extra")
                    root.extraChosen(entry.extraIndex)
                else
                    MediaCardMenu.perform(entry.action, root.target, root)
            }
        }
    }
}
