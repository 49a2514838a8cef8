pragma Singleton
import QtQuick
import QtQuick.Controls

// Opening a detail from a view already in the television layout as a covering route, and letting
// the screens below a covering detail show through while a see-through page stands on it.
QtObject {
    id: routes

    // by address: the dialog's module imports this singleton, so it cannot name the dialog's type
    property Component dialogComponent: null

    // Opens `page` (a Component of the page) over the window of `context`. The promise settles
    // with the dialog's result (closeWith) once it has closed.
    function showTvDetailDialog(context, page, barrierColor) {
        return new Promise(function(resolve) {
            if (!routes.dialogComponent)
                routes.dialogComponent = Qt.createComponent(Qt.resolvedUrl("TvDetailDialog.qml"))
            const props = { page: page, coveringRoute: true }
            if (barrierColor !== undefined)
                props.barrierColor = barrierColor
            const dialog = routes.dialogComponent.createObject(context, props)
            if (!dialog) {
                resolve(undefined)
                return
            }
            dialog.closed.connect(function() {
                const result = dialog.result
                dialog.destroy()
                resolve(result)
            })
            dialog.open()
        })
    }

    // The nearest detail route around `context`: when it covers, it lets the screens below show
    // until the returned callback is run; any other route is left as it is.
    function revealBelowTvDetail(context) {
        let route = null
        for (let item = context; item; item = item.parent) {
            if (item.tvDetailRoute !== undefined) {
                route = item.tvDetailRoute
                break
            }
        }
        if (!route || !route.coveringRoute)
            return function() {}
        route.coversBelow = false
        return function() {
            if (route)
                route.coversBelow = true
        }
    }
}
