import QtQuick
import TavoroTV.Framework

// Stands in for a screen that is not built yet: its name, its location and the way on.
Rectangle {
    id: page

    property Router router
    property string title
    property string location
    property string nextLocation
    property string nextLabel

    objectName: "placeholder:" + location
    color: "#0b0d12"

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#161a24" }
            GradientStop { position: 0.55; color: "#0b0d12" }
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 14

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: page.title
            color: "#f2f3f5"
            font.family: "Inter Display"
            font.pixelSize: 44
            font.weight: Font.DemiBold
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: page.location
            color: "#7d838f"
            font.family: "Inter"
            font.pixelSize: 15
        }

        Item { width: 1; height: 10 }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12

            PlaceholderButton {
                visible: page.router !== null && page.router.canPop
                objectName: "placeholderBack"
                text: qsTr("Back")
                onClicked: page.router.pop()
            }
            PlaceholderButton {
                visible: page.nextLocation.length > 0
                objectName: "placeholderNext"
                primary: true
                text: page.nextLabel
                onClicked: page.router.go(page.nextLocation)
            }
        }
    }
}
