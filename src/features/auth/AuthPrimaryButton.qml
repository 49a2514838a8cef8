import QtQuick
import TavoroTV.Auth
import TavoroTV.Shared

// The page's main action: a dark squircle in the light appearance, a white one in the dark.
// Busy, it shows a spinner, and the cancel label when a cancel action exists; a tap then
// cancels, or does nothing.
ShapeSurface {
    id: button

    property string text
    property bool busy: false
    property string cancelText
    property bool cancellable: false

    signal activated()
    signal cancelRequested()

    readonly property color content: Theme.contentOnSelectedFill

    function press() {
        if (!busy)
            activated()
        else if (cancellable)
            cancelRequested()
    }

    implicitHeight: 48
    squircle: true
    radius: Theme.borderRadiusControl
    color: Theme.selectedFill
    activeFocusOnTab: true
    scale: area.pressed ? 0.98 : 1
    Behavior on scale {
        enabled: !VisualEffects.reducedMotion
        NumberAnimation { duration: Theme.durationSnap; easing.type: Easing.OutCubic }
    }
    Accessible.role: Accessible.Button
    Accessible.name: busy ? (cancellable ? cancelText : "") : text
    Accessible.onPressAction: press()
    Keys.onPressed: function(event) {
        if (!event.isAutoRepeat && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)) {
            button.press()
            event.accepted = true
        }
    }

    // hover, pressed and focus overlays in the content colour
    ShapeSurface {
        anchors.fill: parent
        squircle: true
        radius: Theme.borderRadiusControl
        color: Qt.rgba(button.content.r, button.content.g, button.content.b,
                       area.pressed ? 0.08 : (area.containsMouse ? 0.06 : 0))
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        radius: Theme.borderRadiusPill
        color: "transparent"
        border.width: 2
        border.color: Theme.text
        visible: button.activeFocus
    }

    Item {
        anchors.centerIn: parent
        width: Math.max(label.implicitWidth, busyRow.implicitWidth)
        height: 24

        Text {
            id: label
            anchors.centerIn: parent
            text: button.text
            color: button.content
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSizeBodyLarge
            font.weight: Font.DemiBold
            opacity: button.busy ? 0 : 1
            Behavior on opacity {
                enabled: !VisualEffects.reducedMotion
                NumberAnimation { duration: Theme.durationFade; easing.type: Easing.OutCubic }
            }
        }
        Row {
            id: busyRow
            anchors.centerIn: parent
            spacing: 12
            opacity: button.busy ? 1 : 0
            visible: opacity > 0
            Behavior on opacity {
                enabled: !VisualEffects.reducedMotion
                NumberAnimation { duration: Theme.durationFade; easing.type: Easing.OutCubic }
            }

            SpinnerArc {
                objectName: "primarySpinner"
                width: 18
                height: 18
                anchors.verticalCenter: parent.verticalCenter
                color: button.content
                strokeWidth: 2
            }
            Text {
                visible: button.cancellable
                anchors.verticalCenter: parent.verticalCenter
                text: button.cancelText
                color: button.content
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSizeBodyLarge
                font.weight: Font.DemiBold
            }
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.press()
    }
}
