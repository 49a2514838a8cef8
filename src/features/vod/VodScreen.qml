import QtQuick
import TavoroTV.Library
import TavoroTV.Shared
import TavoroTV.Vod

// The movie library ("/vod"): the shared library screen over the films; a card opens the film's
// detail page.
LibraryScreen {
    id: screen

    // what a card opened, for the detail page
    property var openedDetail: ({})

    objectName: "vodScreen"
    vm: VodScreenViewModel {}

    onOpenTile: function(model, row) {
        const detail = model.detailOf(row)
        if (!detail || detail.id === undefined)
            return
        screen.openedDetail = detail
        Dialogs.open("Detail/TvDetailDialog.qml", { page: detailPage }, function() {})
    }

    Component {
        id: detailPage
        VodMovieDetailPage { detail: screen.openedDetail }
    }
}
