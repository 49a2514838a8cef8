import QtQuick
import TavoroTV.Shared

// Draws its content through an alpha ramp along one axis: startAlpha at the start rising to 1
// at rampStart, 1 until rampEnd, then to endAlpha at the end. Without a ramp the content is
// drawn directly, with no offscreen pass.
// With rampOnlyOffscreen and only the end ramp, the content before the ramp is drawn directly
// and only the ramp's stretch goes through an offscreen pass: a layer of a large item (the home
// hero) held several MB for pixels it drew unchanged. The direct part is a clip, and a clip
// keeps presses from the content past it, so such content takes none: keep handlers outside.
Item {
    id: root

    property bool vertical: false
    property real rampStart: 0
    property real rampEnd: 1
    property real startAlpha: 1
    property real endAlpha: 1
    property bool rampOnlyOffscreen: false
    default property alias content: holder.data

    readonly property bool masking: (rampStart > 0 && startAlpha < 1) || (rampEnd < 1 && endAlpha < 1)
    readonly property bool endRampOnly: rampOnlyOffscreen && masking && !(rampStart > 0 && startAlpha < 1)
    readonly property real extent: vertical ? height : width
    // at a whole pixel, so the two parts meet without a seam
    readonly property real split: endRampOnly ? Math.max(0, Math.min(Math.floor(rampEnd * extent), extent)) : 0

    Item {
        id: direct
        width: root.endRampOnly && !root.vertical ? root.split : root.width
        height: root.endRampOnly && root.vertical ? root.split : root.height
        clip: root.endRampOnly

        Item {
            id: holder
            width: root.width
            height: root.height
            layer.enabled: root.masking && !root.endRampOnly
            layer.effect: ShaderEffect {
                property real vertical: root.vertical ? 1 : 0
                property real rampStart: root.rampStart
                property real rampEnd: root.rampEnd
                property real startAlpha: root.startAlpha
                property real endAlpha: root.endAlpha
                fragmentShader: "qrc:/TavoroTV/Shared/shaders/fademask.frag.qsb"
            }
        }
    }

    Loader {
        active: root.endRampOnly
        x: root.vertical ? 0 : root.split
        y: root.vertical ? root.split : 0
        width: root.vertical ? root.width : root.width - root.split
        height: root.vertical ? root.height - root.split : root.height
        sourceComponent: Item {
            ShaderEffectSource {
                id: stretchSource
                visible: false
                // as the whole layer did: drawn at its own size, so no filtering
                smooth: false
                sourceItem: holder
                sourceRect: root.vertical ? Qt.rect(0, root.split, root.width, root.height - root.split)
                                          : Qt.rect(root.split, 0, root.width - root.split, root.height)
            }
            ShaderEffect {
                anchors.fill: parent
                property variant source: stretchSource
                property real vertical: root.vertical ? 1 : 0
                property real rampStart: 0
                // the same ramp in the stretch's own coordinates
                property real rampEnd: Math.max(0, (root.rampEnd * root.extent - root.split) / Math.max(1, root.extent - root.split))
                property real startAlpha: 1
                property real endAlpha: root.endAlpha
                fragmentShader: "qrc:/TavoroTV/Shared/shaders/fademask.frag.qsb"
            }
        }
    }
}
