import QtQuick
import TavoroTV.L10n
import TavoroTV.Profiles
import TavoroTV.Shared

// The window's snack bar for the profile flows: bottom centre, 14-point text; one with an action
// stays until the action is pressed or it is dismissed, one without hides itself.
Item {
    id: host

    property string text
    property string actionText
    property string actionLocation

    Connections {
        target: ProfileSnackHost
        function onSnackRequested(text, actionText, actionLocation, durationMs) {
            host.text = text
            host.actionText = actionText
            host.actionLocation = actionLocation
            bar.shown = true
            hideTimer.interval = durationMs > 0 ? durationMs : 4000
            if (actionText.length > 0)
                hideTimer.stop()
            else
                hideTimer.restart()
        }
    }
    Timer { id: hideTimer; onTriggered: bar.shown = false }

    Rectangle {
        id: bar
        objectName: "profileSnackBar"
        property bool shown: false
        anchors.horizontalCenter: parent.horizontalCenter
        y: shown ? parent.height - height - 24 : parent.height + 8
        Behavior on y { NumberAnimation { duration: Theme.durationMedium; easing.type: Easing.OutCubic } }
        visible: y < parent.height
        width: Math.min(parent.width - 48, content.implicitWidth + 32)
        height: content.implicitHeight + 24
        radius: Theme.borderRadiusXs
        color: Theme.snackBarSurface

        Row {
            id: content
            anchors.centerIn: parent
            spacing: 16
            Text {
                objectName: "profileSnackText"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, host.width - 48 - 32 - (action.visible ? action.width + 16 : 0) - (close.visible ? 40 : 0))
                text: host.text
                color: Theme.snackBarText
                font.family: "Inter"
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            Text {
                id: action
                objectName: "profileSnackAction"
                anchors.verticalCenter: parent.verticalCenter
                visible: host.actionText.length > 0
                text: host.actionText
                color: Theme.snackBarAction
                font.family: "Inter"
                font.pixelSize: 14
                font.weight: Font.DemiBold
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -8
                    cursorShape: Qt.PointingHandCursor
                    onClicked: { bar.shown = false; ProfileSnackHost.runAction(host.actionLocation) }
                }
            }
            MaterialIcon {
                id: close
                anchors.verticalCenter: parent.verticalCenter
                visible: host.actionText.length > 0
                name: "close"
                size: 18
                color: Theme.snackBarText
                MouseArea { anchors.fill: parent; anchors.margins: -8; onClicked: bar.shown = false }
            }
        }
    }
}
