import QtQuick
import TavoroTV.Shared

// The kinds of item the home page fills with first (a picture, the same picture rounded, a
// rail's title), drawn under a cover of the window's colour, never seen. A software rasteriser
// compiles a program for each kind at its first draw and the window's first picture makes its
// texture atlas: a few milliseconds each, which fell in the home page's first frames. A whole
// poster card here cost the first frame twice as much for no better filling.
Item {
    id: samples

    width: 128
    height: 64
    enabled: false
    Accessible.ignored: true

    Image {
        id: picture
        source: "qrc:/TavoroTV/Shared/assets/icons/category/download.svg"
        sourceSize.width: 24
    }
    ShapeImage {
        x: 28
        width: 24
        height: 36
        source: picture
        radius: Theme.borderRadius
        fillMode: ShapeImage.Cover
    }
    Text {
        y: 36
        text: "TavoroTV"
        font: Theme.inter(20, Font.Medium)
        color: Theme.text
    }
    // over them all, opaque: the frame shows the window's own colour here
    Rectangle {
        anchors.fill: parent
        color: Window.window ? Window.window.color : Theme.background
    }
}
