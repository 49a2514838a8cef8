import QtQuick
import TavoroTV.Shared

// A Gaussian blur of the backdrop behind this item, clipped to the item's outline. The backdrop
// is the page's ambient layer (GlassBackdrop.layer); the pane samples the part under it every
// frame. Not drawn in the lightest performance mode. Children are drawn over the blur.
Item {
    id: root

    property real sigma: 16
    property real radius: 0
    property bool squircle: true
    property real topLeftRadius: -1
    property real topRightRadius: -1
    property real bottomRightRadius: -1
    property real bottomLeftRadius: -1
    property Item backdrop: GlassBackdrop.layer

    readonly property bool blurring: VisualEffects.blurEnabled && backdrop !== null && width > 0 && height > 0
    // a smaller copy keeps the kernel short for wide blurs
    readonly property real downscale: Math.max(1, Math.min(8, sigma / 3))
    readonly property real margin: Math.ceil(sigma * 2.5)
    readonly property rect sampled: Qt.rect(tracker.mappedRect.x - margin, tracker.mappedRect.y - margin,
                                            tracker.mappedRect.width + 2 * margin,
                                            tracker.mappedRect.height + 2 * margin)

    BackdropTracker {
        id: tracker
        anchors.fill: parent
        target: root.blurring ? root.backdrop : null
    }

    Loader {
        id: blurLoader
        anchors.fill: parent
        active: root.blurring
        z: -1
        sourceComponent: Item {
            ShaderEffectSource {
                id: grab
                visible: false
                sourceItem: root.backdrop
                sourceRect: root.sampled
                textureSize: Qt.size(Math.max(1, Math.ceil(root.sampled.width / root.downscale)),
                                     Math.max(1, Math.ceil(root.sampled.height / root.downscale)))
                smooth: true
            }
            ShaderEffect {
                id: horizontal
                visible: false
                width: grab.textureSize.width
                height: grab.textureSize.height
                property variant source: grab
                property point texelStep: Qt.point(1 / Math.max(1, width), 0)
                property real sigma: root.sigma / root.downscale
                fragmentShader: "qrc:/TavoroTV/Shared/shaders/blur.frag.qsb"
                layer.enabled: true
                layer.smooth: true
            }
            ShaderEffect {
                id: vertical
                visible: false
                width: grab.textureSize.width
                height: grab.textureSize.height
                property variant source: horizontal
                property point texelStep: Qt.point(0, 1 / Math.max(1, height))
                property real sigma: root.sigma / root.downscale
                fragmentShader: "qrc:/TavoroTV/Shared/shaders/blur.frag.qsb"
                layer.enabled: true
                layer.smooth: true
            }
            ShapeImage {
                anchors.fill: parent
                source: vertical
                radius: root.radius
                squircle: root.squircle
                topLeftRadius: root.topLeftRadius
                topRightRadius: root.topRightRadius
                bottomRightRadius: root.bottomRightRadius
                bottomLeftRadius: root.bottomLeftRadius
                sourceRect: Qt.rect(root.margin / root.sampled.width, root.margin / root.sampled.height,
                                    root.width / root.sampled.width, root.height / root.sampled.height)
            }
        }
    }
}
