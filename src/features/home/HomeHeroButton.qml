import QtQuick
import TavoroTV.Shared

// The hero's stadium buttons: Watch (white, or glass while the catalogue is being prepared) and
// Details (glass with a light border).
Rectangle {
    id: button

    property bool primary: false
    property string icon
    property string label
    readonly property bool hovered: mouse.containsMouse

    signal activated()

    implicitWidth: row.implicitWidth + 52
    implicitHeight: 48
    radius: Theme.borderRadiusMdPlus
    color: primary ? (hovered ? Theme.mediaOverlay(0.88) : Theme.mediaOverlay(1)) : Theme.mediaOverlay(hovered ? 0.24 : 0.16)
    border.width: primary ? 0 : 1
    border.color: Theme.mediaOverlay(0.24)
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: label
    Keys.onReturnPressed: button.activated()
    Keys.onEnterPressed: button.activated()
    Keys.onSpacePressed: button.activated()

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: button.icon
            size: button.primary ? 26 : 21
            color: button.primary ? Theme.scrim(1) : Theme.mediaTextBright
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.label
            color: button.primary ? Theme.scrim(1) : Theme.mediaTextBright
            font: Theme.inter(Theme.fontSizeBodyLarge, button.primary ? Font.Bold : Font.DemiBold)
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.activated()
    }
    DialogActionFocusRing { ringRadius: button.radius }
}
