import QtQuick
import TavoroTV.L10n
import TavoroTV.Shared

// Shows or hides the password; stays usable while the dialog is busy.
Item {
    id: eye

    property bool passwordVisible: false

    signal toggled()

    objectName: "providerPasswordEye"
    width: 40
    height: 40
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: L10n.tr("password")
    Keys.onPressed: function(event) {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            eye.toggled()
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.monoOverlay(area.containsMouse || eye.activeFocus ? 0.08 : 0)
    }
    MaterialIcon {
        anchors.centerIn: parent
        name: eye.passwordVisible ? "visibility_off" : "visibility"
        size: 20
        color: Theme.textMuted
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: eye.toggled()
    }
}
