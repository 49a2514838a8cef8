import QtQuick
import QtQuick.Controls as C
import TavoroTV.OfflineLibrary

// The rows of an offline library page: a file of its own, so its types (the rows' too) are read
// in a turn after the page's first frame.
ListView {
    id: list

    // the page (OfflineLibraryPage); typed as an item, as the page names this file only by its
    // address
    required property Item page

    objectName: "offlineList"
    clip: true
    spacing: 4
    bottomMargin: 24
    // the rows are made in a turn after the list (its page lets them in)
    property bool rowsLet: false
    model: list.rowsLet ? list.page.vm.rows : null
    // a row scrolled out is given to the next one coming in rather than made again
    reuseItems: true
    keyNavigationEnabled: true
    activeFocusOnTab: true
    boundsBehavior: Flickable.StopAtBounds
    C.ScrollBar.vertical: C.ScrollBar {}
    delegate: OfflineLibraryRowView {
        width: list.width
        selecting: list.page.vm.selecting
        current: ListView.isCurrentItem && list.activeFocus
        onActivated: list.page.vm.activate(rowId)
        onLongPressed: list.page.vm.longPress(rowId)
        onCancelRequested: list.page.vm.cancelTransfer(rowId)
    }
    Keys.onReturnPressed: if (currentItem) list.page.vm.activate(currentItem.rowId)
    Keys.onSpacePressed: if (currentItem) list.page.vm.activate(currentItem.rowId)
}
