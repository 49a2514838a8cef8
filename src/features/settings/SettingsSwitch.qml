import QtQuick
import TavoroTV.Shared

// The switch of a switch row: it shows the value its owner passes and never takes focus.
Item {
    id: control

    property bool checked: false
    // off while a list hands the row to another entry: the new value shows at once
    property bool animated: true
    signal toggled()

    implicitWidth: 46
    implicitHeight: 26
    Accessible.role: Accessible.CheckBox
    Accessible.checked: checked

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: control.checked ? Theme.selectedFill : Theme.monoOverlay(0.12)
        Behavior on color { enabled: control.animated; ColorAnimation { duration: Theme.durationSnap } }
    }
    Rectangle {
        width: 20
        height: 20
        radius: Theme.borderRadiusTile
        y: 3
        x: control.checked ? control.width - width - 3 : 3
        color: control.checked ? Theme.contentOnSelectedFill : Theme.monoOverlay(0.55)
        Behavior on x { enabled: control.animated; NumberAnimation { duration: Theme.durationSnap; easing.type: Easing.OutCubic } }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: control.toggled()
    }
}
