import QtQuick
import TavoroTV.Library
import TavoroTV.Shared
import TavoroTV.Vod

// The movie library ("/vod"): the shared library screen over the films; a card opens the film's
// detail page.
LibraryScreen {
    id: screen

    objectName: "vodScreen"
    vm: VodScreenViewModel {}

    // the film of a row, with the list it stands in, in its detail dialog (or the sheet of a small
    // window)
    function showDetail(detail) {
        if (detail && detail.request !== undefined)
            VodDetail.show(screen.router, detail.request, screen)
    }

    onOpenTile: function(model, row) { screen.showDetail(model.detailOf(row)) }
    onOpenDetail: function(detail) { screen.showDetail(detail) }
}
