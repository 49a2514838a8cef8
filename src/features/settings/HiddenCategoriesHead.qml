import QtQuick
import TavoroTV.L10n
import TavoroTV.Settings
import TavoroTV.Shared

// The hidden categories page's head: hiding the adult-looking categories and the copy to the
// other profiles, the kinds' tabs, the hint, the search and hide/show all.
Column {
    id: head

    required property HiddenCategoriesViewModel vm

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
                onPressed: head.vm.hideAdult()
            }
            SettingsPillButton {
                objectName: "applyToProfilesButton"
                width: (parent.width - 10) / 2
                label: L10n.tr("hiddenCategoriesApplyToProfiles")
                icon: "groups"
                busy: head.vm.applying
                onPressed: head.vm.applyToOtherProfiles()
            }
        }
    }

    SettingsTabBar {
        width: parent.width
        labels: [L10n.tr("moviesTitle"), L10n.tr("seriesTitle"), L10n.tr("liveTvTitle")]
        current: head.vm.tab
        namePrefix: "hiddenCategoriesTab-"
        onChosen: index => head.vm.tab = index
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
            onEdited: function(text) { head.vm.search = text }
        }
        SettingsPillButton {
            id: toggleAll
            objectName: "toggleAllButton"
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            width: 160
            label: head.vm.allHidden ? L10n.tr("hiddenCategoriesShowAll") : L10n.tr("hiddenCategoriesHideAll")
            icon: head.vm.allHidden ? "visibility" : "visibility_off"
            onPressed: head.vm.toggleAll()
        }
    }
}
