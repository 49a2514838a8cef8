pragma Singleton
import QtQuick
import TavoroTV.Shared
import TavoroTV.Detail

// The one way into a film's or a show's detail, whichever screen asks (the libraries, home,
// search): a window whose shortest side is under 700 gets the bottom sheet with the desktop
// layout, a larger one the dialog with the television-style pages, scaled to the window. Both
// host film and show pages, so a title of the other kind picked inside opens in the same place.
// Play closes it; the player location is pushed on the caller's router once it has gone, so the
// detail never stays above the player.
QtObject {
    id: opener

    // each read when first wanted, from the pages the film and show families serve
    // (DetailPages): read all at the first open, the four pages held its frame for their types
    property Component moviePage: null
    property Component seriesPage: null
    property Component movieSheetPage: null
    property Component seriesSheetPage: null
    // by its address: the host's pages import this module, so naming it here would be a cycle
    property Component hostPage: null

    // The page of a kind for the sheet or the dialog, read now if it was not yet.
    function page(sheet, series) {
        if (sheet && series)
            return opener.seriesSheetPage || (opener.seriesSheetPage = Qt.createComponent(DetailPages.seriesSheetPage))
        if (sheet)
            return opener.movieSheetPage || (opener.movieSheetPage = Qt.createComponent(DetailPages.movieSheetPage))
        if (series)
            return opener.seriesPage || (opener.seriesPage = Qt.createComponent(DetailPages.seriesPage))
        return opener.moviePage || (opener.moviePage = Qt.createComponent(DetailPages.moviePage))
    }

    // Whether a window this size gets the bottom sheet (a size that is not known gets the dialog).
    function usesSheet(context) {
        const window = context ? context.Window : null
        return !!window && window.width > 0 && DetailLayout.usesSheet(window.width, window.height)
    }

    // request: a film's detail request, as a tile model gives it; context: an item of the
    // calling screen, whose window decides between the sheet and the dialog
    function showMovie(router, request, context) { opener.open(router, request, context, false) }
    // request: a show's detail request
    function showSeries(router, request, context) { opener.open(router, request, context, true) }

    function open(router, request, context, series) {
        if (!request)
            return
        const done = function(result) {
            // after the dialog host has let the dialog go
            if (result && result.location && router)
                Qt.callLater(function() { router.push(result.location, result.extra) })
        }
        const sheet = opener.usesSheet(context)
        // the other kind's page is read once a title of that kind is picked inside
        const pageOf = function(otherSeries) { return opener.page(sheet, otherSeries) }
        const first = opener.page(sheet, series)
        if (sheet) {
            Dialogs.open("Detail/DetailSheet.qml", {
                moviePage: series ? null : first,
                seriesPage: series ? first : null,
                firstPage: first,
                pageOf: pageOf,
                request: request
            }, done)
            return
        }
        if (!opener.hostPage)
            opener.hostPage = Qt.createComponent("DetailDialogHost.qml")
        Dialogs.open("Detail/TvDetailDialog.qml", {
            page: opener.hostPage,
            pageProperties: {
                moviePage: series ? null : first,
                seriesPage: series ? first : null,
                firstPage: first,
                pageOf: pageOf,
                initialRequest: request
            }
        }, done)
    }
}
