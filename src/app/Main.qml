import QtQuick
import QtQuick.Window

Window {
    id: root
    width: 1280
    height: 800
    visible: true
    title: "TavoroTV"
    color: "#0b0d12"

    Text {
        anchors.centerIn: parent
        text: "TavoroTV"
        color: "white"
        font.pixelSize: 32
    }
}
