import QtQuick
import TavoroTV.Shared

// Catalogue artwork through the poster source: the pinned URL of the item (or the caller's),
// the placeholder until a frame has rendered and after a failure. A view keeps the URL it has
// shown while its pin key stays the same; a pinned URL that fails is released.
Item {
    id: root

    property string url
    property string pinKey
    property int fillMode: Image.PreserveAspectCrop
    property int decodeWidth: 0
    property real radius: 0
    property bool squircle: true
    property Component placeholder: AppArtworkFallback {}

    // the URL this view has shown; dropped when the pin key changes
    property string heldUrl
    property bool rendered: false
    readonly property string shownUrl: heldUrl.length > 0 ? heldUrl : PosterPins.urlFor(pinKey, url)
    readonly property bool ready: image.status === Image.Ready

    signal failed(string error)

    onPinKeyChanged: heldUrl = ""
    onUrlChanged: if (url.length === 0) rendered = false

    Loader {
        anchors.fill: parent
        active: !root.ready && (!root.rendered || root.shownUrl.length === 0 || image.status === Image.Error)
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
        source: root.shownUrl.length > 0 ? "image://poster/" + encodeURIComponent(root.shownUrl) : ""
        Accessible.ignored: true
        onStatusChanged: {
            if (status === Image.Ready) {
                if (root.pinKey.length > 0) {
                    if (root.heldUrl.length === 0)
                        root.heldUrl = root.shownUrl
                    PosterPins.pin(root.pinKey, root.shownUrl)
                }
                // the card may be gone by then (a rail that was rebuilt)
                Qt.callLater(function() { if (root) root.rendered = true })
            } else if (status === Image.Error) {
                const failedUrl = root.shownUrl
                if (root.pinKey.length > 0) {
                    if (root.heldUrl === failedUrl)
                        root.heldUrl = ""
                    PosterPins.unpin(root.pinKey, failedUrl)
                }
                // the card may be gone by then too
                const why = image.errorString || ""
                Qt.callLater(function() { if (root) root.failed(why) })
            }
        }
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
