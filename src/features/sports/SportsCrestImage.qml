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
    // no address, no picture: the many crests of lines without one ask nothing
    readonly property string source: url.length > 0 ? SportsMarks.crestSource(url) : ""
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
        // the screen is read only for a picture to decode (reading it makes an object for it)
        sourceSize.width: crest.source.length > 0 ? Math.max(64, Math.round(Screen.devicePixelRatio * crest.size * 2)) : 64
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
