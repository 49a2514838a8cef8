import QtQuick
import QtQuick.Controls
import TavoroTV.Shared

// Gives focus back, when a dialog closes, to the item that held it when the dialog opened, or
// to the window when that item is gone: focus is never left nowhere.
QtObject {
    id: root

    property Popup popup
    property Item returnTo: null

    readonly property Connections watcher: Connections {
        target: root.popup
        function onAboutToShow() {
            const window = root.popup.parent ? root.popup.parent.Window.window : null
            root.returnTo = window ? window.activeFocusItem : null
        }
        function onClosed() {
            const window = root.popup.parent ? root.popup.parent.Window.window : null
            if (TvFocus.isMounted(root.returnTo))
                root.returnTo.forceActiveFocus()
            else if (window)
                window.contentItem.forceActiveFocus()
        }
    }
}
