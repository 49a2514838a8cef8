import QtQuick
import TavoroTV.L10n
import TavoroTV.Settings
import TavoroTV.Shared

// The hidden categories page's body: a spinner, a centred message or the list of categories,
// whose rows it takes once rowsLet (its first screen of rows is made a frame after the list).
Item {
    id: body

    required property HiddenCategoriesViewModel vm
    property bool rowsLet: false

    SpinnerArc {
        anchors.centerIn: parent
        width: 28
        height: 28
        visible: body.vm.state === "loading"
    }

    AppStatusMessage {
        anchors.centerIn: parent
        width: Math.min(parent.width - 44, 420)
        visible: body.vm.state === "failed" || body.vm.state === "empty" || body.vm.state === "noMatch"
        icon: body.vm.state === "failed" ? "cloud_off" : body.vm.state === "noMatch" ? "search_off"
              : ["movie", "tv", "live_tv"][body.vm.tab]
        title: body.vm.state === "failed" ? L10n.tr(["movieCategoriesLoadFailed", "seriesCategoriesLoadFailed", "liveCategoriesLoadFailed"][body.vm.tab])
             : body.vm.state === "noMatch" ? L10n.tr("noMatchingCategories")
             : L10n.tr(["noMoviesFound", "noSeriesFound", "noChannelsFound"][body.vm.tab])
        message: body.vm.state === "failed" ? L10n.tr("tryReopeningHiddenCategories")
               : body.vm.state === "noMatch" ? L10n.tr("tryAnotherCategoryName")
               : L10n.tr(["movieCategoriesUnavailable", "seriesCategoriesUnavailable", "liveCategoriesUnavailable"][body.vm.tab])
    }

    SettingsReorderList {
        objectName: "hiddenCategoriesList"
        anchors { fill: parent; leftMargin: 8; rightMargin: 8 }
        visible: body.vm.state === "ready"
        rows: body.rowsLet ? body.vm.rows : null
        rowPrefix: "categoryRow-"
        switchPrefix: "categorySwitch-"
        onSwitched: (id, on) => body.vm.setHidden(id, on)
        onMoved: (from, to) => body.vm.moveRow(from, to)
    }
}
