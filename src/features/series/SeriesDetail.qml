pragma Singleton
import QtQuick
import TavoroTV.Shared
import TavoroTV.Detail

// The one way into a show's detail: a dialog over the current screen holding the detail pages in
// the television-style view, scaled to the window. Play closes it; the player location is pushed
// on the caller's router once it has gone, so the dialog never stays above the player. A film
// picked inside (a cast member's page) opens in the same dialog.
QtObject {
    id: opener

    // the request the next host starts with (read once, when it is built)
    property var pendingRequest
    // made on first use: the pages import this module, so they are not named here
    property Component seriesPage: null
    property Component moviePage: null

    readonly property Component hostPage: Component {
        DetailDialogHost {
            seriesPage: opener.seriesPage
            moviePage: opener.moviePage
            firstPage: opener.seriesPage
            Component.onCompleted: initialRequest = opener.pendingRequest
        }
    }

    // request: a show's detail request, as a tile model's detailOf(row).request gives it
    function show(router, request, context) {
        if (!request)
            return
        if (!opener.seriesPage)
            opener.seriesPage = Qt.createComponent("SeriesDetailPage.qml")
        if (!opener.moviePage)
            opener.moviePage = Qt.createComponent("qrc:/TavoroTV/Vod/VodMovieDetailPage.qml")
        opener.pendingRequest = request
        Dialogs.open("Detail/TvDetailDialog.qml", { page: opener.hostPage }, function(result) {
            // after the dialog host has let the dialog go
            if (result && result.location && router)
                Qt.callLater(function() { router.push(result.location, result.extra) })
        })
    }
}
