import QtQuick
import TavoroTV.Settings

// A value row bound to one named row of a panel's view model.
SettingsValueRow {
    property SettingsPanelViewModel vm
    property string rowName

    objectName: "valueRow-" + rowName
    options: { vm.revision; return vm.options(rowName) }
    value: { vm.revision; return vm.value(rowName) }
    onChosen: v => vm.choose(rowName, v)
}
