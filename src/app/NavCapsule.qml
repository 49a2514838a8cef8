import QtQuick

// The rounded glass-like holder of the top bar's controls.
Rectangle {
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width + 10
    implicitHeight: 56
    radius: 28
    color: Qt.rgba(0.11, 0.12, 0.15, 0.72)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.12)

    Item {
        id: holder
        anchors.fill: parent
        anchors.margins: 5
    }
}
