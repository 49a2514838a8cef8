import QtQuick
import QtQuick.Controls
import TavoroTV.Shared

// The reduced card menu of the TV layout (details and favourite) in the TV options menu, opened
// by a card's long press. `available` is false when there is nothing to offer: no long press.
Item {
    id: root

    // {kind, id, seriesId, containerExtension, name, poster, lastPositionMs}
    property var target: ({})
    property bool hasShowDetail: false
    readonly property bool available: MediaCardMenu.tvRows(target, hasShowDetail).length > 0
    property TvOptionsMenu menu: null

    signal showDetailRequested()

    function open() {
        const rows = MediaCardMenu.tvRows(root.target, root.hasShowDetail)
        if (rows.length === 0 || !root.Window.window)
            return
        // owned by this item, shown over the window: it goes when this item goes, and its
        // handlers hold it themselves
        const created = menuComponent.createObject(root, { parent: root.Window.window.contentItem, title: root.target.name || "", rows: rows })
        menu = created
        created.chosen.connect(function(index) {
            const action = rows[index].action
            if (action === "showDetail")
                root.showDetailRequested()
            else
                MediaCardMenu.perform(action, root.target, root)
        })
        // `menu` turns null by itself once the menu is deleted; a menu closed as it is being
        // deleted (with this item) has nothing left to do
        created.closed.connect(function() {
            if (typeof created.destroy === "function")
                created.destroy()
        })
        created.open()
    }

    Component {
        id: menuComponent
        TvOptionsMenu {
            id: created
            readonly property DialogFocusReturn focusReturn: DialogFocusReturn { popup: created }
        }
    }
}
