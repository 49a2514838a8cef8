import QtQuick
import TavoroTV.Shared

// A plain pill button for the placeholder pages; Tab reaches it, Enter or Space presses it.
Rectangle {
    id: button

    property string text
    property bool primary: false
    signal clicked()

    implicitWidth: label.implicitWidth + 40
    implicitHeight: 40
    radius: height / 2
    color: primary ? Theme.withAlpha(Theme.selectedFill, mouse.containsMouse ? 1 : 0.92)
                   : (mouse.containsMouse ? Theme.monoOverlay(0.16) : Theme.monoOverlay(0.08))
    border.width: primary ? 0 : 1
    border.color: Theme.monoOverlay(0.12)

    Behavior on color { ColorAnimation { duration: 150 } }
    activeFocusOnTab: visible
    Accessible.role: Accessible.Button
    Accessible.name: text
    Keys.onPressed: function(event) {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            button.clicked()
            event.accepted = true
        }
    }
    DialogActionFocusRing { anchors.margins: -3; color: "transparent" }

    Text {
        id: label
        anchors.centerIn: parent
        text: button.text
        color: button.primary ? Theme.contentOnSelectedFill : Theme.text
        font.family: "Inter"
        font.pixelSize: 14
        font.weight: Font.Medium
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
