import QtQuick

// A monochrome vector asset drawn in one colour (every painted pixel takes it). The tint is a
// shader of our own: the logo shows on the first frame, and Qt's graphical effects would load
// their plugins and Qt's shader compiler before it.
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
    // the picture as the image lays it out, drawn offscreen at the item's size
    ShaderEffectSource {
        id: picture
        anchors.fill: parent
        sourceItem: image
        smooth: image.smooth
        visible: false
    }
    ShaderEffect {
        anchors.fill: parent
        property var source: picture
        property color color: root.color
        fragmentShader: "qrc:/TavoroTV/Shared/shaders/tint.frag.qsb"
    }
}
