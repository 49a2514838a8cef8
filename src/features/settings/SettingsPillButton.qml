import QtQuick
import TavoroTV.Shared

// The button of the settings dialogs and pages: a 44 px stadium, filled dark (light appearance)
// or white (dark appearance) when primary, a faint fill otherwise. While busy it shows a spinner
// in place of its icon and ignores presses and the activation keys.
Item {
    id: pill

    property string label
    property string icon
    property bool primary: false
    property bool expand: false
    property bool busy: false
    // the caption while busy (the provider dialog shows only its spinner there)
    property bool labelWhileBusy: true
    property real spinnerSize: 16

    signal pressed()

    readonly property color contentColor: primary ? Theme.contentOnSelectedFill : Theme.text
    readonly property color fillColor: primary ? Theme.selectedFill : Theme.monoOverlay(0.08)

    implicitWidth: content.implicitWidth + 44
    implicitHeight: 44
    width: expand && parent ? parent.width : implicitWidth
    height: 44
    activeFocusOnTab: true
    scale: press.pressed ? 0.97 : 1
    Behavior on scale { NumberAnimation { duration: Theme.durationSnap; easing.type: Easing.OutCubic } }
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: activate()

    function activate() {
        if (!busy)
            pressed()
    }

    Keys.onPressed: function(event) {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            pill.activate()
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: pill.fillColor
        Behavior on color { ColorAnimation { duration: Theme.durationSnap; easing.type: Easing.OutCubic } }
    }
    Rectangle {
        // keyboard focus ring just outside the stadium
        anchors.fill: parent
        anchors.margins: -3
        radius: height / 2
        color: "transparent"
        border.width: 2
        border.color: Theme.monoOverlay(0.5)
        visible: pill.activeFocus
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 0

        SpinnerArc {
            objectName: "pillSpinner"
            visible: pill.busy
            anchors.verticalCenter: parent.verticalCenter
            width: pill.spinnerSize
            height: pill.spinnerSize
            strokeWidth: 2
            color: pill.contentColor
        }
        Item { visible: pill.busy && caption.visible; width: 10; height: 1 }
        MaterialIcon {
            visible: !pill.busy && pill.icon.length > 0
            anchors.verticalCenter: parent.verticalCenter
            name: pill.icon
            size: 18
            color: pill.contentColor
        }
        Item { visible: !pill.busy && pill.icon.length > 0; width: 8; height: 1 }
        Text {
            id: caption
            visible: !pill.busy || pill.labelWhileBusy
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, pill.width - 44
                            - (pill.busy ? pill.spinnerSize + 10 : (pill.icon.length > 0 ? 26 : 0)))
            text: pill.label
            color: pill.contentColor
            font: Theme.inter(Theme.fontSizeBodyPlus, 600)
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    MouseArea {
        id: press
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: pill.activate()
    }
}
