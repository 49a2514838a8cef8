import QtQuick
import TavoroTV.Shared

// The AI gradient (top-left to bottom-right) through the shape of the item it is the layer
// effect of: the emblem's sparkles, the submit button's disc.
ShaderEffect {
    property color g0: Theme.aiPeach
    property color g1: Theme.aiPink
    property color g2: Theme.aiOrchid
    property color g3: Theme.aiPeriwinkle
    fragmentShader: "qrc:/TavoroTV/AiSearch/shaders/aigradient.frag.qsb"
}
