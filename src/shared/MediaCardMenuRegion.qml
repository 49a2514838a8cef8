import QtQuick
import TavoroTV.Shared

// Wraps a card: a secondary click opens the card menu at the pointer. The menu's entries are
// decided from the target and the context when it opens; the chosen action is reported.
Item {
    id: root

    // {kind, id, seriesId, containerExtension, name, poster, lastPositionMs}
    property var target: ({})
    // {hasShowDetail, isFavorite, hasFavoriteFolders, providerActive, hasRemove, removeLabel, extraLabels, extraIcons}
    property var menuContext: ({})
    default property alias content: holder.data
    readonly property alias menu: menu

    signal actionChosen(string action, int extraIndex)

    Item {
        id: holder
        anchors.fill: parent
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: function(eventPoint) {
            menu.entries = MediaCardMenu.entries(root.target, root.menuContext)
            const at = root.mapToItem(menu.parent, eventPoint.position.x, eventPoint.position.y)
            menu.openAt(at)
        }
    }
    CardContextMenu {
        id: menu
        parent: root.Window.contentItem
        onChosen: function(index) {
            const entry = entries[index]
            root.actionChosen(entry.action, entry.extraIndex)
        }
    }
}
