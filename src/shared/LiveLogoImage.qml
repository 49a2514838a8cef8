import QtQuick
import TavoroTV.Shared

// A channel logo, whole (contain) in the box it is given, decoded no larger than that box on
// this screen; the caller's fallback while it fails.
Item {
    id: root

    property string url
    property Component fallback: null

    readonly property size decodeSize: LiveTiles.logoDecodeSize(width, height, Screen.devicePixelRatio)
    readonly property bool failed: image.status === Image.Error
    readonly property bool loading: image.status === Image.Loading
    // the address is made again only when the logo or this changes: each making is a string
    // for the collector, and the box's size moves several times as a tile's words lay out
    readonly property bool sized: width > 0 && height > 0

    Image {
        id: image
        objectName: "liveLogo"
        anchors.fill: parent
        asynchronous: true
        cache: false
        smooth: true
        fillMode: Image.PreserveAspectFit
        sourceSize.width: root.decodeSize.width > 0 ? root.decodeSize.width : undefined
        sourceSize.height: root.decodeSize.height > 0 ? root.decodeSize.height : undefined
        source: root.sized && root.url.length > 0 ? "image://poster/" + encodeURIComponent(root.url) : ""
        Accessible.ignored: true
    }
    Loader {
        anchors.fill: parent
        active: root.failed && root.fallback !== null
        sourceComponent: root.fallback
    }
}
