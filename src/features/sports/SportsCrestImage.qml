import QtQuick
import QtQuick.Window
import TavoroTV.Shared
import TavoroTV.Sports

// A team crest, flag or portrait from an outside address, centred in a size × size box: web
// addresses only, through the poster source (which refuses SVG that reaches beyond its own
// bytes); a shield while it loads, when it fails and for an empty or refused address.
Item {
    id: crest
    property string url
    property real size: 24
    // a shield while there is no picture, or nothing: drawn in place, as a loader and a component
    // in every crest were a good part of a long programme's objects
    property bool shielded: true
    readonly property string source: SportsMarks.crestSource(url)
    readonly property bool ready: image.status === Image.Ready

    width: size
    height: size

    Image {
        id: image
        anchors.fill: parent
        visible: crest.ready
        source: crest.source
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        sourceSize.width: Math.max(64, Math.round(Screen.devicePixelRatio * crest.size * 2))
        Accessible.ignored: true
    }
    MaterialIcon {
        anchors.centerIn: parent
        visible: !crest.ready && crest.shielded
        name: visible ? "shield" : ""
        size: crest.size * 0.82
        color: Theme.textDim
    }
}
