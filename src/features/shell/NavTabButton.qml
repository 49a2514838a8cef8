import QtQuick
import TavoroTV.Shared

// One branch tab of the top bar: icon and (wide) label; the selected one is filled. Tab reaches
// it, Enter or Space switches to it.
Rectangle {
    id: tab

    property string text
    property string icon
    property bool showLabel: true
    property bool selected: false
    signal clicked()

    readonly property color contentColor: selected ? Theme.contentOnSelectedFill
                                                   : (mouse.containsMouse ? Theme.text : Theme.textMuted)

    implicitWidth: Math.max(38, row.implicitWidth + (showLabel ? 28 : 22))
    implicitHeight: Math.max(38, row.implicitHeight + 18)
    radius: Theme.borderRadius
    color: selected ? Theme.monoOverlay(0.94)
                    : (mouse.containsMouse ? Theme.monoOverlay(0.14) : "transparent")
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.checked: selected
    activeFocusOnTab: true
    Keys.onPressed: function(event) {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            tab.clicked()
            event.accepted = true
        }
    }

    Behavior on color { ColorAnimation { duration: Theme.durationShort; easing.type: Easing.OutCubic } }
    Behavior on implicitWidth { NumberAnimation { duration: Theme.durationShort; easing.type: Easing.OutCubic } }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 7

        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: tab.icon
            size: 18
            color: tab.contentColor
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: tab.showLabel
            text: tab.text
            color: tab.contentColor
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSizeBodySmall
            font.weight: Font.Medium
        }
    }

    DialogActionFocusRing { ringRadius: tab.radius }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: tab.clicked()
    }
    ToolTipArea {
        text: tab.showLabel ? "" : tab.text
        hovered: mouse.containsMouse
    }
}
