import QtQuick
import QtQuick.Controls
import TavoroTV.Shared

// The window's one dialog host, placed once over every route: builds each dialog Dialogs asks
// for (a Popup, usually a HostedDialog) over the window, reports its result once it has closed
// and gives focus back to the item that held it at the open, when that item is still there.
// A dialog belongs to the page it was opened over: once another page takes the screen (pushed,
// gone to or switched to under it), the dialog closes with no result.
Item {
    id: host

    // the app's router; without one dialogs stay until they are answered
    property var router: null
    // where the keys go when the item that held them at the open is gone or hidden (the pages)
    property Item fallbackFocus: null
    // each open dialog with the key of the page it was opened over
    property var shown: []

    function closeLeftBehind() {
        const page = host.router ? host.router.topPageKey : 0
        const left = host.shown.filter(entry => entry.page !== page)
        for (const entry of left)
            entry.dialog.close()
    }

    function show(id, url, args) {
        const component = Qt.createComponent(url)
        if (component.status !== Component.Ready) {
            console.warn("dialogs:", component.errorString())
            Dialogs.finish(id, undefined)
            return
        }
        const opener = host.Window.activeFocusItem
        // where the keys were, from the item out: an opener taken down while the dialog was open
        // (a row rebuilt under it) gives them to the nearest of its holders still there, so that
        // a sheet or page it was on keeps its keys (Escape among them)
        const holders = []
        for (let item = opener ? opener.parent : null; item; item = item.parent)
            holders.push(item)
        const dialog = component.createObject(host, args)
        if (!dialog) {
            Dialogs.finish(id, undefined)
            return
        }
        const entry = { dialog: dialog, page: host.router ? host.router.topPageKey : 0 }
        host.shown = host.shown.concat([entry])
        let ended = false
        dialog.closed.connect(function() {
            if (ended)
                return
            ended = true
            // a dialog still fading out when the window goes (the app closing) is closed as it
            // and the host are taken down: it only answers, and there is no focus to give back
            const alive = dialog && typeof dialog.destroy === "function"
            if (host)
                host.shown = host.shown.filter(e => e !== entry)
            Dialogs.finish(id, alive ? dialog.result : undefined)
            if (!host)
                return
            if (alive)
                dialog.destroy()
            // a destroyed opener reads as null
            const holder = holders.find(item => item && TvFocus.isMounted(item) && item.visible && item.enabled)
            if (opener && TvFocus.isMounted(opener))
                opener.forceActiveFocus()
            else if (holder && holder !== host.Window.contentItem)
                holder.forceActiveFocus()
            else if (host.fallbackFocus)
                host.fallbackFocus.forceActiveFocus()
            else if (host.Window.window)
                host.Window.window.contentItem.forceActiveFocus()
        })
        dialog.open()
    }

    Connections {
        target: Dialogs
        function onOpenRequested(id, url, args) { host.show(id, url, args) }
    }
    Connections {
        target: host.router
        function onTopPageChanged() { host.closeLeftBehind() }
    }
    Component.onCompleted: Dialogs.attachHost(host)
}
