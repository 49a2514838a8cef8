import QtQuick
import TavoroTV.Shared

// A row that turns a setting on or off: the whole row is the control.
SettingsRowFrame {
    id: tile

    property string title
    property string subtitle
    property bool synced: false
    property bool checked: false
    signal toggled(bool on)

    contentHeight: rowLabel.implicitHeight
    Accessible.name: title
    Accessible.role: Accessible.CheckBox
    Accessible.checked: checked
    onActivated: tile.toggled(!tile.checked)

    SettingsRowLabel {
        id: rowLabel
        anchors.left: parent.left
        anchors.right: toggle.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        title: tile.title
        subtitle: tile.subtitle
        synced: tile.synced
        titleColor: tile.primaryColor
        subtitleColor: tile.secondaryColor
    }
    SettingsSwitch {
        id: toggle
        objectName: "switch"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        checked: tile.checked
        onToggled: tile.toggled(!tile.checked)
    }
}
