import QtQuick
import TavoroTV.Sports

// The hub's standings card bound to its hub: a file of its own, so its types are read in a turn
// after the hub's first frame.
SportsHubTableCard {
    id: part

    // the hub (SportsHubPage); typed as an item, as the hub names this file only by its address
    required property Item page

    table: part.page.vm.table
    contentScale: part.page.contentScale
    onFullRequested: part.page.openTable()
}
