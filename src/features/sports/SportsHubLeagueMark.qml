import QtQuick
import TavoroTV.Shared
import TavoroTV.Sports

// A competition's emblem in one colour: the app's own emblem when it has one (wide for a
// wordmark when allowed), else the backend's image, else nothing (no width, the line's height).
Item {
    id: mark
    property string competition
    property string emblem
    property real size: 16
    property color colour: Theme.text
    property bool wide: false
    readonly property var layout: SportsMarks.leagueMark(competition, emblem, size, wide)

    width: layout.width
    height: layout.height
    Accessible.ignored: true

    SportsInkImage {
        anchors.fill: parent
        visible: mark.layout.asset.length > 0
        source: mark.layout.asset
        ink: mark.colour
    }
    // the backend's image through the same ink, where the renderer runs fragment programs
    SportsCrestImage {
        objectName: "sportsLeagueMarkImage"
        anchors.centerIn: parent
        visible: mark.layout.asset.length === 0 && mark.layout.source.length > 0
        url: mark.layout.asset.length === 0 ? mark.emblem : ""
        size: mark.size
        // an empty box while it loads or when it fails
        shielded: false
        layer.enabled: visible && ready && GraphicsInfo.api !== GraphicsInfo.Software && GraphicsInfo.api !== GraphicsInfo.Unknown
        layer.effect: ShaderEffect {
            property color ink: mark.colour
            fragmentShader: "qrc:/TavoroTV/Sports/shaders/emblem_ink.frag.qsb"
        }
    }
}
