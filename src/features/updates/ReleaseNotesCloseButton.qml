import QtQuick
import TavoroTV.Shared

// The dialogs' filled close button; it takes the focus when the dialog opens, so Enter closes.
// A plain rectangle, like the dialog's card: the particles' snapshot leaves custom-geometry
// shapes undrawn.
Rectangle {
    id: button

    property string text
    signal activated()

    width: label.implicitWidth + 36
    height: 40
    radius: Theme.borderRadiusXs
    color: Theme.selectedFill
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    Keys.onPressed: event => {
        if (!event.isAutoRepeat && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)) {
            button.activated()
            event.accepted = true
        }
    }
    Text {
        id: label
        anchors.centerIn: parent
        text: button.text
        color: Theme.contentOnSelectedFill
        font.family: Theme.fontFamily; font.pixelSize: Theme.fontSizeBody; font.weight: Font.DemiBold
    }
    Rectangle {
        anchors { fill: parent; margins: -3 }
        radius: Theme.borderRadiusControlPlus
        color: "transparent"
        border.width: 2
        border.color: Theme.text
        visible: button.activeFocus
    }
    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: button.activated() }
}
