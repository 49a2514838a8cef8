import QtQuick
import TavoroTV.Library
import TavoroTV.Shared
import TavoroTV.Series

// The series library ("/series"): the shared library screen over the shows; a card opens the
// show's page.
LibraryScreen {
    id: screen

    // what a card opened, for the show's page
    property var openedDetail: ({})

    objectName: "seriesScreen"
    vm: SeriesScreenViewModel {}

    onOpenTile: function(model, row) {
        const detail = model.detailOf(row)
        if (!detail || detail.id === undefined)
            return
        screen.openedDetail = detail
        Dialogs.open("Detail/TvDetailDialog.qml", { page: showPage }, function() {})
    }

    Component {
        id: showPage
        SeriesShowPage { detail: screen.openedDetail }
    }
}
