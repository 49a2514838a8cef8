import QtQuick
import TavoroTV.Auth
import TavoroTV.Shared

// An outlined provider button: logo and a one-line label cut with an ellipsis.
ShapeSurface {
    id: button

    property string text
    property url logo
    property real logoSize: 18
    property bool tinted: false
    property bool compact: false

    signal clicked()

    implicitHeight: compact ? 42 : 46
    squircle: true
    radius: Theme.borderRadiusControl
    color: enabled && (area.containsMouse || activeFocus) ? Theme.monoOverlay(0.06) : "transparent"
    borderWidth: activeFocus ? 2 : 1
    borderColor: activeFocus ? Theme.text : Theme.monoOverlay(0.16)
    opacity: enabled ? 1 : 0.5
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (enabled) clicked()
    Keys.onPressed: function(event) {
        if (!event.isAutoRepeat && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)) {
            button.clicked()
            event.accepted = true
        }
    }

    Row {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, button.width - 32)
        spacing: 10

        Item {
            width: button.logoSize
            height: button.logoSize
            anchors.verticalCenter: parent.verticalCenter
            Image {
                anchors.fill: parent
                visible: !button.tinted
                source: button.tinted ? "" : button.logo
                sourceSize: Qt.size(button.logoSize * 2, button.logoSize * 2)
                fillMode: Image.PreserveAspectFit
            }
            TintedIcon {
                anchors.fill: parent
                visible: button.tinted
                source: button.tinted ? button.logo : ""
                color: Theme.text
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, button.width - 42 - button.logoSize)
            text: button.text
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSizeBodyLarge
            font.weight: Font.Medium
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        enabled: button.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
