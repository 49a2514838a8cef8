import QtQuick
import TavoroTV.Shared
import TavoroTV.Framework
import TavoroTV.L10n

// Shown for a location no route matches, or a redirect that never settles.
Rectangle {
    id: page

    property Router router
    property string location
    property string message

    objectName: "routeNotFound"
    color: Theme.background

    Column {
        anchors.centerIn: parent
        spacing: 12

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: L10n.tr("routeNotFound")
            color: Theme.text
            font.family: "Inter"
            font.pixelSize: 24
            font.weight: Font.DemiBold
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: page.location
            color: Theme.textMuted
            font.family: "Inter"
            font.pixelSize: 14
        }
        PlaceholderButton {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: page.router !== null && page.router.canPop
            objectName: "routeNotFoundBack"
            text: L10n.tr("backAction")
            onClicked: page.router.pop()
        }
    }
}
