import QtQuick
import TavoroTV.Shared

// The AI orb, the AI search's face (the top bar's AI button, the AI search page): a dark glass
// ball with three halo-coloured blobs circling, an inner glow and a turning rim, at the wall
// clock's phase so that every orb on screen swirls together. It ticks
// about 30 times a second while shown, and stands still under reduced motion and the lighter
// performance modes. Without shaders (the software renderer) a plain halo disc stands in.
Item {
    id: orb
    objectName: "aiSearchOrb"

    property real size: 96
    property bool highlighted: false
    readonly property bool moving: visible && VisualEffects.particlesEnabled
    property real phase: orb.wallClockPhase()
    property real highlight: highlighted ? 1 : 0
    Behavior on highlight { NumberAnimation { duration: Theme.durationBase; easing.type: Easing.OutCubic } }

    // a full swirl every 9 s of the wall clock
    function wallClockPhase() { return (Date.now() % Theme.durationAiOrbCycle) / Theme.durationAiOrbCycle }

    width: size
    height: size

    Timer {
        interval: Theme.intervalAiOrbTick
        repeat: true
        running: orb.moving
        triggeredOnStart: true
        onTriggered: orb.phase = orb.wallClockPhase()
    }

    ShaderEffect {
        anchors.fill: parent
        visible: orb.size > 0 && GraphicsInfo.api !== GraphicsInfo.Software
        property real side: width
        property real t: orb.phase
        property real c: orb.highlight
        property color base: Theme.aiOrbBase
        property color core: Theme.aiOrbCore
        property color h0: Theme.aiPeach
        property color h1: Theme.aiPink
        property color h2: Theme.aiOrchid
        property color h3: Theme.aiPeriwinkle
        property color h4: Theme.aiSky
        property color h5: Theme.aiLavender
        property color h6: Theme.aiRose
        property color h7: Theme.aiPeach
        fragmentShader: "qrc:/TavoroTV/Shared/shaders/aiorb.frag.qsb"
    }
    Rectangle {
        anchors.fill: parent
        visible: GraphicsInfo.api === GraphicsInfo.Software
        radius: width / 2
        rotation: orb.phase * 360
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: Theme.aiPeach }
            GradientStop { position: 0.33; color: Theme.aiOrchid }
            GradientStop { position: 0.66; color: Theme.aiSky }
            GradientStop { position: 1.0; color: Theme.aiRose }
        }
    }
    MaterialIcon {
        anchors.centerIn: parent
        name: "auto_awesome"
        size: orb.size * 0.46
        color: Theme.mediaTextBright
        visible: orb.size > 0
    }
}
