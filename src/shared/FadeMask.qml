import QtQuick
import TavoroTV.Shared

// Draws its content through an alpha ramp along one axis: startAlpha at the start rising to 1
// at rampStart, 1 until rampEnd, then to endAlpha at the end. Without a ramp the content is
// drawn directly, with no offscreen pass.
Item {
    id: root

    property bool vertical: false
    property real rampStart: 0
    property real rampEnd: 1
    property real startAlpha: 1
    property real endAlpha: 1
    default property alias content: holder.data

    readonly property bool masking: (rampStart > 0 && startAlpha < 1) || (rampEnd < 1 && endAlpha < 1)

    Item {
        id: holder
        anchors.fill: parent
        layer.enabled: root.masking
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
