import QtQuick
import TavoroTV.Auth
import TavoroTV.Shared

// Transient messages at the bottom of the page, one after the other.
Rectangle {
    id: toast

    property var queue: []

    function show(message) {
        queue.push(message)
        if (!visible)
            next()
    }
    function next() {
        if (queue.length === 0) {
            visible = false
            return
        }
        label.text = queue.shift()
        visible = true
        hideTimer.restart()
    }

    objectName: "toast"
    visible: false
    z: 100
    anchors.horizontalCenter: parent.horizontalCenter
    anchors.bottom: parent.bottom
    anchors.bottomMargin: 24
    width: Math.min(parent.width - 32, label.implicitWidth + 32)
    height: label.implicitHeight + 24
    radius: Theme.borderRadiusXs
    color: Theme.toastSurface

    Text {
        id: label
        objectName: "toastText"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, toast.parent.width - 64)
        color: Theme.toastText
        font.family: Theme.fontFamily
        font.pixelSize: 14
        wrapMode: Text.Wrap
    }
    Timer {
        id: hideTimer
        interval: 4000
        onTriggered: toast.next()
    }
}
