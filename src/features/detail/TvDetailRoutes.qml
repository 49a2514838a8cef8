pragma Singleton
import QtQuick
import QtQuick.Controls
import TavoroTV.Shared

// Opening a detail from a view already in the television layout as a covering route, and letting
// the screens below a covering detail show through while a see-through page stands on it.
QtObject {
    id: routes

    // Opens `page` (a Component of the page) through the app's dialog host. The promise settles
    // with the dialog's result (closeWith) once it has closed; undefined when it was cancelled.
    function showTvDetailDialog(context, page, barrierColor) {
        return new Promise(function(resolve) {
            const props = { page: page, coveringRoute: true }
            if (barrierColor !== undefined)
                props.barrierColor = barrierColor
            Dialogs.open("Detail/TvDetailDialog.qml", props, resolve)
        })
    }

    // The nearest detail dialog around `context` lets the screens below show until the returned
    // callback is run (a covering route, or a dialog whose opaque page hides them).
    function revealBelowTvDetail(context) {
        let route = null
        for (let item = context; item; item = item.parent) {
            if (item.tvDetailRoute !== undefined) {
                route = item.tvDetailRoute
                break
            }
        }
        if (!route)
            return function() {}
        route.coversBelow = false
        return function() {
            if (route)
                route.coversBelow = true
        }
    }
}
