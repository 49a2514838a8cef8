import QtQuick
import TavoroTV.Auth
import TavoroTV.Shared

// A flat text button of the sign-in forms (links, mode switch, legal documents).
Text {
    id: link

    property bool underlined: false
    signal clicked()

    color: enabled ? Theme.text : Theme.textDim
    font.family: Theme.fontFamily
    font.pixelSize: Theme.fontSizeBody
    font.weight: Font.DemiBold
    font.underline: underlined || area.containsMouse || activeFocus
    activeFocusOnTab: enabled
    padding: 4
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (enabled) clicked()
    Keys.onPressed: function(event) {
        if (!event.isAutoRepeat && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)) {
            link.clicked()
            event.accepted = true
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: Theme.borderRadiusTag
        color: "transparent"
        border.width: 2
        border.color: Theme.text
        visible: link.activeFocus
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        enabled: link.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: link.clicked()
    }
}
