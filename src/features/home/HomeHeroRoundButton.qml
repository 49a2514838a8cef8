import QtQuick
import TavoroTV.Shared

// A 40 x 40 round glass button of the hero's pager.
Rectangle {
    id: button

    property string icon

    signal activated()

    width: 40
    height: 40
    radius: Theme.borderRadiusDialog
    color: Theme.mediaOverlay(mouse.containsMouse ? 0.2 : 0.12)
    border.color: Theme.mediaOverlay(0.2)

    MaterialIcon {
        anchors.centerIn: parent
        name: button.icon
        size: 24
        color: Theme.mediaTextBright
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.activated()
    }
}
