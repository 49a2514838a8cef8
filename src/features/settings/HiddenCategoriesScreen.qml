import QtQuick
import TavoroTV.Framework
import TavoroTV.L10n
import TavoroTV.Settings
import TavoroTV.Shared

// The hidden categories page ("/settings/hidden-categories"): per kind the provider's categories
// with a switch each (on = hidden), the ones hidden on arrival on top; a search, hide/show all,
// hiding every adult-looking category, and dragging a row by its handle (or Ctrl+arrows on the
// handle) into a new order while nothing is searched.
Rectangle {
    id: page

    property Router router

    objectName: "hiddenCategoriesScreen"
    color: Theme.background
    LayoutMirroring.enabled: L10n.mirrored
    LayoutMirroring.childrenInherit: true

    HiddenCategoriesViewModel { id: vm }

    function leave() {
        if (!page.router)
            return
        if (page.router.canPop)
            page.router.pop()
        else
            page.router.go(Routes.settings)
    }

    Keys.onEscapePressed: page.leave()

    SettingsPageBar {
        id: bar
        title: L10n.tr("hiddenCategoriesTitle")
        backName: "hiddenCategoriesBack"
        onBack: page.leave()
    }

    Column {
        id: head
        anchors { top: bar.bottom; left: parent.left; right: parent.right; leftMargin: 16; rightMargin: 16 }
        spacing: 10

        // the actions row
        Item {
            width: parent.width
            height: 64
            Row {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                spacing: 10
                SettingsPillButton {
                    objectName: "hideAdultButton"
                    width: (parent.width - 10) / 2
                    label: L10n.tr("hiddenCategoriesHideAdult")
                    icon: "no_adult_content"
                    onPressed: vm.hideAdult()
                }
                SettingsPillButton {
                    objectName: "applyToProfilesButton"
                    width: (parent.width - 10) / 2
                    label: L10n.tr("hiddenCategoriesApplyToProfiles")
                    icon: "groups"
                    busy: vm.applying
                    onPressed: vm.applyToOtherProfiles()
                }
            }
        }

        SettingsTabBar {
            width: parent.width
            labels: [L10n.tr("moviesTitle"), L10n.tr("seriesTitle"), L10n.tr("liveTvTitle")]
            current: vm.tab
            namePrefix: "hiddenCategoriesTab-"
            onChosen: index => vm.tab = index
        }

        SettingsHintLine {
            width: parent.width
            text: L10n.tr("hiddenCategoriesProfileHint")
        }

        // the search and hide/show all
        Item {
            width: parent.width
            height: Math.max(search.implicitHeight, 44)
            SettingsTextField {
                id: search
                objectName: "hiddenCategoriesSearch"
                anchors { left: parent.left; right: toggleAll.left; rightMargin: 10 }
                hint: L10n.tr("searchCategoriesHint")
                accessibleName: L10n.tr("searchCategoriesHint")
                onEdited: function(text) { vm.search = text }
            }
            SettingsPillButton {
                id: toggleAll
                objectName: "toggleAllButton"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                width: 160
                label: vm.allHidden ? L10n.tr("hiddenCategoriesShowAll") : L10n.tr("hiddenCategoriesHideAll")
                icon: vm.allHidden ? "visibility" : "visibility_off"
                onPressed: vm.toggleAll()
            }
        }
    }

    Item {
        id: body
        anchors { top: head.bottom; topMargin: 8; left: parent.left; right: parent.right; bottom: parent.bottom }

        SpinnerArc {
            anchors.centerIn: parent
            width: 28
            height: 28
            visible: vm.state === "loading"
        }

        AppStatusMessage {
            anchors.centerIn: parent
            width: Math.min(parent.width - 44, 420)
            visible: vm.state === "failed" || vm.state === "empty" || vm.state === "noMatch"
            icon: vm.state === "failed" ? "cloud_off" : vm.state === "noMatch" ? "search_off"
                  : ["movie", "tv", "live_tv"][vm.tab]
            title: vm.state === "failed" ? L10n.tr(["movieCategoriesLoadFailed", "seriesCategoriesLoadFailed", "liveCategoriesLoadFailed"][vm.tab])
                 : vm.state === "noMatch" ? L10n.tr("noMatchingCategories")
                 : L10n.tr(["noMoviesFound", "noSeriesFound", "noChannelsFound"][vm.tab])
            message: vm.state === "failed" ? L10n.tr("tryReopeningHiddenCategories")
                   : vm.state === "noMatch" ? L10n.tr("tryAnotherCategoryName")
                   : L10n.tr(["movieCategoriesUnavailable", "seriesCategoriesUnavailable", "liveCategoriesUnavailable"][vm.tab])
        }

        SettingsReorderList {
            id: list
            objectName: "hiddenCategoriesList"
            anchors { fill: parent; leftMargin: 8; rightMargin: 8 }
            visible: vm.state === "ready"
            rows: vm.rows
            rowPrefix: "categoryRow-"
            switchPrefix: "categorySwitch-"
            onSwitched: (id, on) => vm.setHidden(id, on)
            onMoved: (from, to) => vm.moveRow(from, to)
        }
    }
}
