import QtQuick
import Qt5Compat.GraphicalEffects

// A monochrome vector asset drawn in one colour (every painted pixel takes it).
Item {
    id: root

    property url source
    property color color: "white"
    // decoded on Qt's image thread; shows a frame or more after the icon is made
    property bool asynchronous: false

    Image {
        id: image
        anchors.fill: parent
        source: root.source
        asynchronous: root.asynchronous
        sourceSize: Qt.size(Math.ceil(root.width * 2), Math.ceil(root.height * 2))
        fillMode: Image.PreserveAspectFit
        smooth: true
        visible: false
    }
    ColorOverlay {
        anchors.fill: parent
        source: image
        color: root.color
    }
}
