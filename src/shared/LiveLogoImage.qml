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
        source: root.url.length > 0 && root.width > 0 && root.height > 0
                ? "image://poster/" + encodeURIComponent(root.url) : ""
        Accessible.ignored: true
    }
    Loader {
        anchors.fill: parent
        active: root.failed && root.fallback !== null
        sourceComponent: root.fallback
    }
}
