import QtQuick
import TavoroTV.Shared
import TavoroTV.Detail

// The backdrop picture covering its box: top-aligned, or 35 % above the centre for a banner made
// from a poster. Nothing while it loads; on failure the fallback address, then nothing.
Item {
    id: root

    property string imageUrl
    property string fallbackUrl
    property bool posterFallback: false

    // only web addresses: provider data can carry other schemes
    function webUrl(url) { return /^https?:\/\//i.test(url || "") ? url : "" }
    readonly property string primary: webUrl(imageUrl)
    readonly property bool usingFallback: primary.length > 0 && image.status === Image.Error && webUrl(fallbackUrl).length > 0
    readonly property real alignY: usingFallback || posterFallback ? -0.35 : -1
    readonly property bool shown: image.status === Image.Ready

    clip: true

    Image {
        id: image
        objectName: "backdropImage"
        source: root.usingFallback ? root.webUrl(root.fallbackUrl) : root.primary
        asynchronous: true
        cache: true
        visible: status === Image.Ready
        readonly property real coverScale: implicitWidth > 0 && implicitHeight > 0
                                           ? Math.max(root.width / implicitWidth, root.height / implicitHeight) : 1
        width: implicitWidth * coverScale
        height: implicitHeight * coverScale
        x: (root.width - width) / 2
        y: (root.height - height) / 2 * (1 + root.alignY)
        fillMode: Image.Stretch
        opacity: visible ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Theme.durationFade } }
    }
}
