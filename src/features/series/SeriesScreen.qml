import QtQuick
import TavoroTV.Library
import TavoroTV.Shared
import TavoroTV.Series

// The series library ("/series"): the shared library screen over the shows; a card opens the
// show's detail page.
LibraryScreen {
    id: screen

    objectName: "seriesScreen"
    vm: SeriesScreenViewModel {}

    // the show of a row, with the list it stands in, in its detail dialog
    function showDetail(detail) {
        if (detail && detail.request !== undefined)
            SeriesDetail.show(screen.router, detail.request, screen)
    }

    onOpenTile: function(model, row) { screen.showDetail(model.detailOf(row)) }
    onOpenDetail: function(detail) { screen.showDetail(detail) }
}
