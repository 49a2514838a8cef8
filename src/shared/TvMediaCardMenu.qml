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
        menu = menuComponent.createObject(root.Window.window.contentItem, { title: root.target.name || "", rows: rows })
        menu.chosen.connect(function(index) {
            const action = rows[index].action
            if (action === "showDetail")
                root.showDetailRequested()
            else
                MediaCardMenu.perform(action, root.target, root)
        })
        menu.closed.connect(function() {
            const closing = menu
            menu = null
            closing.destroy()
        })
        menu.open()
    }

    Component {
        id: menuComponent
        TvOptionsMenu {
            id: created
            readonly property DialogFocusReturn focusReturn: DialogFocusReturn { popup: created }
        }
    }
}
