import QtQuick
import TavoroTV.Shared

// Catalogue artwork through the poster source: the pinned URL of the item (or the caller's),
// the placeholder until a frame has rendered and after a failure. A view keeps the URL it has
// shown while its pin key stays the same; a pinned URL that fails is released.
Item {
    id: root

    property alias url: pins.url
    property alias pinKey: pins.pinKey
    // how long a new URL stays before its picture is asked for (PinnedPoster.settleMs)
    property alias settleMs: pins.settleMs
    property int fillMode: Image.PreserveAspectCrop
    property int decodeWidth: 0
    property real radius: 0
    property bool squircle: true
    property Component placeholder: AppArtworkFallback {}

    // a picture has been on screen since the URL was last empty
    readonly property alias rendered: pins.imageRendered
    // the pinned URL of the key (or the caller's), before what this view has shown
    readonly property alias pinnedUrl: pins.pinnedUrl
    readonly property alias shownUrl: pins.shownUrl
    readonly property alias ready: pins.imageReady

    signal failed(string error)

    // the URLs and the image's states are kept in C++: a grid binds its cells to other rows a
    // screen at a time, and each string or call a script makes counts towards the next garbage
    // collection
    PinnedPoster {
        id: pins
        image: image
        onImageError: function(error) { root.failed(error) }
    }

    Loader {
        anchors.fill: parent
        active: !root.ready && (!root.rendered || !pins.showing || pins.imageFailed)
        sourceComponent: root.placeholder
    }
    Image {
        id: image
        anchors.fill: parent
        visible: false
        asynchronous: true
        cache: false
        smooth: true
        fillMode: root.fillMode
        sourceSize.width: root.decodeWidth > 0 ? root.decodeWidth : undefined
        source: pins.source
        Accessible.ignored: true
    }
    ShapeImage {
        anchors.fill: parent
        visible: root.ready
        source: image
        radius: root.radius
        squircle: root.squircle
        fillMode: root.fillMode === Image.PreserveAspectFit ? ShapeImage.Contain : ShapeImage.Cover
    }
}
