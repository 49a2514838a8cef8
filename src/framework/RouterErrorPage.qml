import QtQuick
import TavoroTV.Framework

// Shown for a location no route matches when the table names no error page of its own. It
// carries no words (the framework has no message catalogue): the location and a way back.
Rectangle {
    id: page

    property Router router
    property string location
    property string message

    color: "#0b0d12"

    Column {
        anchors.centerIn: parent
        spacing: 12

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: page.location
            color: "#8a8f98"
            font.pixelSize: 14
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: page.router !== null && page.router.canPop
            objectName: "routerErrorBack"
            text: "\u2190"
            color: "#f2f3f5"
            font.pixelSize: 24

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: page.router.pop()
            }
        }
    }
}
