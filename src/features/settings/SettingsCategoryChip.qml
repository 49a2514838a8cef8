import QtQuick
import TavoroTV.Shared

// A category of the narrow strip: icon and title in a rounded chip, outlined while shown.
Item {
    id: chip

    property string categoryId
    property string title
    property string icon
    property bool active: false
    signal selected()

    width: content.implicitWidth + 24
    height: 42
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: title
    Keys.onReturnPressed: chip.selected()
    Keys.onEnterPressed: chip.selected()
    Keys.onSpacePressed: chip.selected()

    Rectangle {
        anchors.fill: parent
        radius: Theme.borderRadiusXs
        color: Theme.monoOverlay(chip.active ? 0.12 : 0.04)
        border.width: chip.activeFocus ? 2 : 1
        border.color: chip.activeFocus ? Theme.accent : (chip.active ? Theme.withAlpha(Theme.selectedFill, 0.55) : Theme.monoOverlay(0.08))
    }
    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6
        SettingsOutlineIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: chip.icon
            size: 18
            color: chip.active ? Theme.text : Theme.textDim
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.title
            color: chip.active ? Theme.text : Theme.textMuted
            font: Theme.inter(Theme.fontSizeLabelPlus, chip.active ? 600 : 500)
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: chip.selected()
    }
}
