import QtQuick

// A plain pill button for the placeholder pages.
Rectangle {
    id: button

    property string text
    property bool primary: false
    signal clicked()

    implicitWidth: label.implicitWidth + 40
    implicitHeight: 40
    radius: height / 2
    color: primary ? (mouse.containsMouse ? "#ffffff" : "#e9eaee")
                   : (mouse.containsMouse ? Qt.rgba(1, 1, 1, 0.16) : Qt.rgba(1, 1, 1, 0.08))
    border.width: primary ? 0 : 1
    border.color: Qt.rgba(1, 1, 1, 0.12)

    Behavior on color { ColorAnimation { duration: 150 } }

    Text {
        id: label
        anchors.centerIn: parent
        text: button.text
        color: button.primary ? "#0b0d12" : "#f2f3f5"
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
