pragma Singleton
import QtQuick
import TavoroTV.Shared
import TavoroTV.Detail

// The one way into a film's detail: a dialog over the current screen holding the detail pages in
// the television-style view, scaled to the window. Play closes it; the player location is pushed
// on the caller's router once it has gone, so the dialog never stays above the player.
QtObject {
    id: opener

    // the request the next host starts with (read once, when it is built)
    property var pendingRequest
    // made on first use: the pages import this module, so they are not named here
    property Component moviePage: null
    property Component sheetPage: null

    readonly property Component hostPage: Component {
        DetailDialogHost {
            moviePage: opener.moviePage
            Component.onCompleted: initialRequest = opener.pendingRequest
        }
    }

    // request: a film's detail request, as a tile model's detailOf(row).request gives it;
    // context: an item of the calling screen (a window whose shortest side is under 700 gets the
    // bottom sheet with the desktop layout)
    function show(router, request, context) {
        if (!request)
            return
        const done = function(result) {
            // after the dialog host has let the dialog go
            if (result && result.location && router)
                Qt.callLater(function() { router.push(result.location, result.extra) })
        }
        const window = context ? context.Window : null
        if (window && window.width > 0 && Math.min(window.width, window.height) < 700) {
            if (!opener.sheetPage)
                opener.sheetPage = Qt.createComponent("VodMovieDetailSheetPage.qml")
            Dialogs.open("Vod/VodDetailSheet.qml", { moviePage: opener.sheetPage, request: request }, done)
            return
        }
        if (!opener.moviePage)
            opener.moviePage = Qt.createComponent("VodMovieDetailPage.qml")
        opener.pendingRequest = request
        Dialogs.open("Detail/TvDetailDialog.qml", { page: opener.hostPage }, done)
    }
}
