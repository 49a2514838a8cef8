import QtQuick
import TavoroTV.Framework

// Shown for a location no route matches, or a redirect that never settles.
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
            text: qsTr("Page not found")
            color: "#f2f3f5"
            font.pixelSize: 24
            font.weight: Font.DemiBold
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: page.location
            color: "#8a8f98"
            font.pixelSize: 14
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: page.router !== null && page.router.canPop
            text: qsTr("Back")
            color: "#f2f3f5"
            font.pixelSize: 14
            font.underline: true

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: page.router.pop()
            }
        }
    }
}
