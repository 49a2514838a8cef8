import QtQuick
import TavoroTV.Settings

// A switch row bound to one named switch of a panel's view model.
SettingsSwitchTile {
    property SettingsPanelViewModel vm
    property string rowName

    objectName: "switchRow-" + rowName
    checked: { vm.revision; return vm.isOn(rowName) }
    onToggled: on => vm.setOn(rowName, on)
}
