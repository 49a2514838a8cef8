import QtQuick
import TavoroTV.Shared
import TavoroTV.L10n

// The pill that opens the category picker of one catalogue: it reads the current category's
// name (or "Categories"), offers the recently used categories first with the item counts, and
// reports the choice after recording it as recent.
GlassPill {
    id: root

    // [{id, name}]
    property var categories: []
    property string selectedId
    // the recently chosen ids, most recent first
    property var recentIds: []
    // returns {id: count}, or undefined while the counts are not known
    property var countsSource: null

    readonly property string currentName: CatalogControls.menuPillLabel(categories, selectedId)

    signal categoryChosen(string id)
    // the picker's choice goes first to the recent list, then to the screen
    signal recordRecent(string id)

    label: currentName.length > 0 ? currentName : L10n.tr("catalogCategoriesPill")
    selected: currentName.length > 0
    dropdown: true
    // where the keyboard was when the picker opened, to go back there when it closes
    property Item focusBefore: null

    onTapped: {
        root.focusBefore = root.Window.activeFocusItem
        const request = CatalogControls.pickerEntries(categories, recentIds)
        picker.entries = request.entries
        picker.recentCount = request.recentCount
        picker.counts = countsSource ? (countsSource() || {}) : {}
        picker.selectedId = selectedId
        picker.show()
    }

    function giveFocusBack() {
        const back = root.focusBefore
        root.focusBefore = null
        if (back && back.visible)
            back.forceActiveFocus()
    }

    CatalogCategoryPicker {
        id: picker
        onDismissed: root.giveFocusBack()
        onPicked: function(id) {
            root.giveFocusBack()
            root.recordRecent(id)
            root.categoryChosen(id)
        }
    }
}
