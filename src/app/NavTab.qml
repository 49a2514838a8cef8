import QtQuick

// One tab of the top bar: filled when selected, tinted on hover.
Rectangle {
    id: tab

    property string text
    property bool selected: false
    signal clicked()

    implicitWidth: label.implicitWidth + 28
    implicitHeight: 46
    radius: 22
    color: selected ? Qt.rgba(1, 1, 1, 0.94) : (mouse.containsMouse ? Qt.rgba(1, 1, 1, 0.14) : "transparent")

    Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }

    Text {
        id: label
        anchors.centerIn: parent
        text: tab.text
        color: tab.selected ? "#000000" : (mouse.containsMouse ? "#f2f3f5" : "#a3a8b3")
        font.family: "Inter"
        font.pixelSize: 13
        font.weight: Font.Medium
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: tab.clicked()
    }
}
