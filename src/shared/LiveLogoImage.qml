import QtQuick
import TavoroTV.Shared

// A channel logo, whole (contain) in the box it is given, decoded no larger than that box on
// this screen; the caller's fallback while it fails.
Item {
    id: root

    property alias url: logoSource.url
    // a tint whose address the logo follows, given once instead of binding the address (LiveLogoSource)
    property alias follows: logoSource.follows
    // read instead of the address's length: each read of it in a binding is a string for the collector
    readonly property alias hasUrl: logoSource.hasUrl
    property Component fallback: null

    readonly property bool failed: logoSource.failed
    readonly property bool loading: logoSource.loading

    // the address and decode size are given to the image by the source, made again only when
    // the logo or the box changes: in bindings each was an object for the collector, and a
    // scroll hands tiles new channels many times a second
    LiveLogoSource {
        id: logoSource
        box: root
        image: image
    }
    Image {
        id: image
        objectName: "liveLogo"
        anchors.fill: parent
        asynchronous: true
        cache: false
        smooth: true
        fillMode: Image.PreserveAspectFit
        Accessible.ignored: true
    }
    Loader {
        anchors.fill: parent
        active: root.failed && root.fallback !== null
        sourceComponent: root.fallback
    }
}
