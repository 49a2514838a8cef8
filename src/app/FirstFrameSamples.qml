import QtQuick
import TavoroTV.Shared

// One of each kind of item the home page fills with (a poster card with its title lines, a
// picture and the same picture rounded, a rail's title), drawn under a cover of the window's
// colour, never seen. A software rasteriser compiles a program for each kind at its first draw
// and the window's first picture makes its texture atlas: a few milliseconds each, which fell in
// the home page's first frames.
Item {
    id: samples

    width: 96
    height: 160
    enabled: false
    Accessible.ignored: true

    ContentCard {
        objectName: "firstFrameCard"
        cardWidth: 64
        posterHeight: 96
        title: "TavoroTV"
        subtitle: "2026"
        tappable: false
    }
    Image {
        id: picture
        x: 68
        source: "qrc:/TavoroTV/Shared/assets/icons/category/download.svg"
        sourceSize.width: 24
    }
    ShapeImage {
        x: 68
        y: 28
        width: 24
        height: 36
        source: picture
        radius: Theme.borderRadius
        fillMode: ShapeImage.Cover
    }
    Text {
        y: 136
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
