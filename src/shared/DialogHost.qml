import QtQuick
import QtQuick.Controls
import TavoroTV.Shared

// The window's one dialog host, placed once over every route: builds each dialog Dialogs asks
// for (a Popup, usually a HostedDialog) over the window, reports its result once it has closed
// and gives focus back to the item that held it at the open, when that item is still there.
Item {
    id: host

    function show(id, url, args) {
        const component = Qt.createComponent(url)
        if (component.status !== Component.Ready) {
            console.warn("dialogs:", component.errorString())
            Dialogs.finish(id, undefined)
            return
        }
        const opener = host.Window.activeFocusItem
        const dialog = component.createObject(host, args)
        if (!dialog) {
            Dialogs.finish(id, undefined)
            return
        }
        let ended = false
        dialog.closed.connect(function() {
            if (ended)
                return
            ended = true
            Dialogs.finish(id, dialog.result)
            dialog.destroy()
            // a destroyed opener reads as null
            if (opener && TvFocus.isMounted(opener))
                opener.forceActiveFocus()
            else if (host.Window.window)
                host.Window.window.contentItem.forceActiveFocus()
        })
        dialog.open()
    }

    Connections {
        target: Dialogs
        function onOpenRequested(id, url, args) { host.show(id, url, args) }
    }
    Component.onCompleted: Dialogs.attachHost(host)
}
